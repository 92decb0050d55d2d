#ifndef PICTUREDIFF_H
#define PICTUREDIFF_H

#include <QImage>

// Compares a drawn picture with a reference. A pixel counts as differing
// when no pixel of the other picture within one pixel of it comes within
// the noise tolerance in every colour channel, so that edges a software
// renderer places half a pixel apart do not count, while a changed colour
// or surface does. The share is taken of the award's pixels, those off the
// black background in either picture, so that a small award weighs as much
// as a large one.
class PictureDiff
{
public:
    static constexpr int kTolerance = 24;
    static constexpr int kBackground = 8;

    PictureDiff(const QImage &actual, const QImage &reference);

    // Share of the award's pixels that differ, 0..1; 1 for pictures of
    // different sizes.
    double differingShare() const { return m_differingShare; }
    // The reference dimmed to grey, differing pixels in red.
    const QImage &picture() const { return m_picture; }

private:
    double m_differingShare = 1.0;
    QImage m_picture;
};

#endif

/*
 * Measures how far two pictures of equal size differ and paints a map of where. The constructor
 * does all the work in one pass: for each position it searches the other picture's neighbourhood
 * in both directions, counts the pixel and colours the map. The accessors then only hand out the
 * stored results.
 */
#include "picturediff.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The largest single channel difference, alpha ignored: (10, 200, 30) against (20, 150, 30) gives
// 50.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The smallest distance from `pixel` to the pixels of `other` around (x, y).
int nearestDistance(QRgb pixel, const QImage &other, int x, int y)
{
    int nearest = 255;
    // The 3 x 3 window is cut off at the borders, so a corner pixel is compared with four pixels.
    for (int v = std::max(0, y - 1); v <= std::min(other.height() - 1, y + 1); ++v) {
        const auto *line = reinterpret_cast<const QRgb *>(other.constScanLine(v));
        for (int u = std::max(0, x - 1); u <= std::min(other.width() - 1, x + 1); ++u)
            nearest = std::min(nearest, channelDistance(pixel, line[u]));
    }
    return nearest;
}

} // namespace

PictureDiff::PictureDiff(const QImage &actual, const QImage &reference)
{
    // Leaving here keeps the member defaults: a share of 1 and a null picture.
    if (actual.size() != reference.size() || actual.isNull())
        return;
    // The scan lines are read as QRgb below, which needs 32 bits per pixel.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage r = reference.convertToFormat(QImage::Format_RGB32);
    m_picture = QImage(r.size(), QImage::Format_RGB32);
    qint64 differing = 0;
    qint64 drawn = 0;
    for (int y = 0; y < r.height(); ++y) {
        const auto *actualLine = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *referenceLine = reinterpret_cast<const QRgb *>(r.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(m_picture.scanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            // Both directions are needed: a lone bright dot in one picture finds no partner in the
            // other, while the black pixel facing it finds black all around.
            const int distance = std::max(nearestDistance(actualLine[x], r, x, y),
                                          nearestDistance(referenceLine[x], a, x, y));
            const int grey = qGray(referenceLine[x]) / 3;
            if (channelDistance(actualLine[x], qRgb(0, 0, 0)) > kBackground
                || channelDistance(referenceLine[x], qRgb(0, 0, 0)) > kBackground)
                ++drawn;
            if (distance > kTolerance) {
                ++differing;
                out[x] = qRgb(std::min(255, 128 + distance), grey, grey);
            } else {
                out[x] = qRgb(grey, grey, grey);
            }
        }
    }
    // With nothing drawn there is nothing to divide by. A differing pixel is also a drawn one, as
    // two pixels within 8 of black cannot be more than 24 apart, so the share stays within 1.
    m_differingShare = drawn > 0 ? double(differing) / double(drawn) : 0.0;
}

// trophex_icon <output.ico>
// Draws the executable's icon, a gold cup, so the Windows build needs no
// binary committed for its IDI_ICON1 resource.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything below is laid out on a 64 x 64 grid; at size 256 the factor is 4, so x = 14 lands
    // on pixel 56.
    painter.scale(size / 64.0, size / 64.0);

    QLinearGradient gold(12, 0, 52, 0);
    gold.setColorAt(0.0, QColor(120, 80, 10));
    gold.setColorAt(0.35, QColor(255, 225, 120));
    gold.setColorAt(0.6, QColor(215, 160, 40));
    gold.setColorAt(1.0, QColor(110, 70, 8));
    painter.setBrush(gold);
    painter.setPen(QPen(QColor(90, 55, 5), 1.2));

    // The outline mirrors about x = 32 (14 and 50, 29 and 35, 20 and 44); move points in pairs to
    // keep the cup symmetrical.
    QPainterPath cup;
    cup.moveTo(14, 8);
    cup.lineTo(50, 8);
    cup.cubicTo(50, 30, 42, 38, 35, 40);
    cup.lineTo(35, 48);
    cup.lineTo(44, 56);
    cup.lineTo(20, 56);
    cup.lineTo(29, 48);
    cup.lineTo(29, 40);
    cup.cubicTo(22, 38, 14, 30, 14, 8);
    painter.drawPath(cup);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(gold, 4));
    // Angles are in sixteenths of a degree, counterclockwise from three o'clock: from 90 through
    // 180 degrees draws the left half, and from -90 the right.
    painter.drawArc(QRectF(5, 11, 14, 16), 90 * 16, 180 * 16);
    painter.drawArc(QRectF(45, 11, 14, 16), -90 * 16, 180 * 16);
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: trophex_icon <output.ico>\n");
        return 2;
    }
    if (!drawIcon(256).save(QString::fromLocal8Bit(argv[1]), "ICO")) {
        std::fprintf(stderr, "trophex_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

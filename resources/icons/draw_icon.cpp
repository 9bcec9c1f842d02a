// Draws the program icon at every size into the folder given on the command line. The PNG files it
// writes are kept in resources/icons; run it again only to change the drawing:
//   cmake --build BUILD --target vantorel_draw_icon && BUILD/vantorel_draw_icon resources/icons
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The drawing on a 256-unit square: a mosaic of palette tiles (the GIF) passing into a smooth,
// many-coloured disc (the PNG), on a rounded blue plate.
void draw(QPainter &p, int size) {
    p.scale(size / 256.0, size / 256.0);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient plate(0, 8, 0, 248);
    plate.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
    plate.setColorAt(1, QColor(0x1c, 0x3f, 0x7a));
    p.setPen(Qt::NoPen);
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

    const QColor tiles[] = {QColor(0xe5, 0x3e, 0x3e), QColor(0xf6, 0xad, 0x1f), QColor(0x38, 0xa1, 0x69),
                            QColor(0xf6, 0xe0, 0x5e), QColor(0x8b, 0x5c, 0xf6), QColor(0xed, 0x64, 0xa6),
                            QColor(0x2c, 0xc4, 0xc4), QColor(0xf0, 0x8a, 0x3c), QColor(0xff, 0xff, 0xff)};
    // Left: the tiles; middle: the arrow; right: the disc.
    bool small = size < 32;
    int count = small ? 2 : 3;
    double cell = small ? 40 : 26, gap = small ? 8 : 5;
    double span = count * cell + (count - 1) * gap, left = small ? 22 : 24, top = 128 - span / 2;
    for (int row = 0; row < count; ++row)
        for (int col = 0; col < count; ++col) {
            p.setBrush(tiles[(row * 3 + col) % 9]);
            p.drawRoundedRect(QRectF(left + col * (cell + gap), top + row * (cell + gap), cell, cell), 4, 4);
        }

    QPointF centre(small ? 178 : 188, 128);
    double radius = small ? 54 : 44;
    QRadialGradient disc(centre, radius, centre - QPointF(radius / 3, radius / 3));
    disc.setColorAt(0, QColor(0xff, 0xff, 0xff));
    disc.setColorAt(0.35, QColor(0x9a, 0xe6, 0xb4));
    disc.setColorAt(0.7, QColor(0x38, 0xb2, 0xac));
    disc.setColorAt(1, QColor(0x23, 0x4e, 0x9a));
    p.setBrush(disc);
    p.setPen(QPen(QColor(255, 255, 255), small ? 10 : 6));
    p.drawEllipse(centre, radius, radius);

    if (small) return;
    QPainterPath arrow;
    arrow.moveTo(120, 118);
    arrow.lineTo(130, 118);
    arrow.lineTo(130, 106);
    arrow.lineTo(146, 128);
    arrow.lineTo(130, 150);
    arrow.lineTo(130, 138);
    arrow.lineTo(120, 138);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(arrow);
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        draw(painter, size);
        painter.end();
        image.save(folder + QStringLiteral("/vantorel-%1.png").arg(size));
        if (size == 256) image.save(folder + QStringLiteral("/org.vantorel.Vantorel.png"));
    }
    return 0;
}

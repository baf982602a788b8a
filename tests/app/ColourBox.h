#pragma once
// The bounds of the pixels of one colour in a picture, for tests of where something is drawn.

#include <QImage>
#include <QRect>

// The box of the pixels of the colour (0xFFrrggbb); empty when there are none.
inline QRect BoxOf(const QImage& image, QRgb colour) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (line[x] == colour) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

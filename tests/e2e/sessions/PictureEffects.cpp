/*
 * Each effect is a source-place rule handed to Moved or a colour rule handed to Mapped, and those
 * two do the pixel loops. Both first convert the picture to RGB32 and write into an image of their
 * own, so the caller's picture stays as it was.
 */
#include "PictureEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace pictures {

namespace {

QImage Opaque(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Every pixel of the result taken from the pixel of the source the place gives.
QImage Moved(const QImage& image, QSize size, const std::function<QPoint(int, int)>& from) {
    // The rule runs from result to source, so every result pixel is filled exactly once; it must
    // give a place inside the source.
    const QImage source = Opaque(image);
    QImage result(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            result.setPixel(x, y, source.pixel(from(x, y)));
        }
    }
    return result;
}

QImage Mapped(const QImage& image, const std::function<QRgb(QRgb)>& colour) {
    QImage result = Opaque(image);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            result.setPixel(x, y, colour(result.pixel(x, y)) | 0xFF000000u);
        }
    }
    return result;
}

} // namespace

QSize TurnedSize(QSize size, int quartersLeft) {
    return quartersLeft % 2 == 0 ? size : size.transposed();
}

QImage Turned(const QImage& image, int quartersLeft) {
    const int w = image.width();
    const int h = image.height();
    switch (quartersLeft % 4) {
    case 1: // the right column becomes the top row
        // For a picture 3 wide and 2 high, the result's (0, 0) comes from (2, 0) and its (1, 0)
        // from (2, 1).
        return Moved(image, TurnedSize(image.size(), 1),
                     [w](int x, int y) { return QPoint(w - 1 - y, x); });
    case 2:
        return Moved(image, image.size(),
                     [w, h](int x, int y) { return QPoint(w - 1 - x, h - 1 - y); });
    case 3: // the left column becomes the top row, read upwards
        return Moved(image, TurnedSize(image.size(), 3),
                     [h](int x, int y) { return QPoint(y, h - 1 - x); });
    default:
        return Opaque(image);
    }
}

QImage Flipped(const QImage& image, bool mirror) {
    const int w = image.width();
    const int h = image.height();
    return Moved(image, image.size(), [=](int x, int y) {
        return mirror ? QPoint(w - 1 - x, y) : QPoint(x, h - 1 - y);
    });
}

QImage Negative(const QImage& image) {
    return Mapped(image,
                  [](QRgb c) { return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)); });
}

QImage GrayScale(const QImage& image) {
    return Mapped(image, [](QRgb c) {
        // Pure red gives 7650 * 0.01 = 76.5, so 76.
        const int g = int((30 * qRed(c) + 59 * qGreen(c) + 11 * qBlue(c)) * 0.01);
        return qRgb(g, g, g);
    });
}

QImage BrightnessContrast(const QImage& image, int brightness, int contrast) {
    // Truncation is towards zero: 7 gives 35 and -7 gives -35.
    const int b = int(brightness * 5.1);
    double f = (2 * contrast + 100) * 0.01;
    // Contrast 25 gives 1.5 cubed, 3.375; -25 stays at 0.5, and -50 gives 0, which turns every
    // byte into 127.
    if (contrast >= 0) {
        f = f * f * f;
    }
    const auto byte = [b, f](int v) {
        // With brightness 0 and contrast 25, byte 100 becomes floor(-91.125) + 127 = 35.
        return int(std::clamp(std::floor((v - 127 + b) * f) + 127, 0.0, 255.0));
    };
    return Mapped(image,
                  [&byte](QRgb c) { return qRgb(byte(qRed(c)), byte(qGreen(c)), byte(qBlue(c))); });
}

} // namespace pictures

#include "platform/imagekit/ImageLimits.h"

#include "platform/imagekit/ImageKitError.h"

namespace platform::imagekit {

bool IsAcceptableSize(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

QImage AllocateImage(qint64 width, qint64 height, QImage::Format format, const char* formatName) {
    if (width <= 0 || height <= 0) {
        throw ImageKitError(QStringLiteral("The %1 file is damaged: the picture has no pixels.")
                                .arg(QLatin1String(formatName)));
    }
    if (!IsAcceptableSize(width, height)) {
        throw ImageKitError(
            QStringLiteral("The %1 picture is too large (%2 x %3 pixels); at most %4 pixels a "
                           "side and %5 pixels in all can be read.")
                .arg(QLatin1String(formatName))
                .arg(width)
                .arg(height)
                .arg(kMaxImageSide)
                .arg(kMaxImagePixels));
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), format);
    if (image.isNull()) {
        throw ImageKitError(QStringLiteral("There is not enough memory to read the %1 picture.")
                                .arg(QLatin1String(formatName)));
    }
    return image;
}

} // namespace platform::imagekit

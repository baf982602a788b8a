#include "platform/imagekit/ImageBudget.h"

#include "platform/HugePages.h"
#include "platform/imagekit/ImageKitError.h"

#include <algorithm>

namespace platform::imagekit {

namespace {

[[noreturn]] void OutOfMemory(const char* formatName) {
    throw ImageKitError(QStringLiteral("There is not enough memory to read the %1 picture.")
                            .arg(QLatin1String(formatName)),
                        ImageKitError::Cause::Limit);
}

// The indexed picture in the format (RGB32 or ARGB32), each pixel the colour that Qt's own
// conversion gives its index (asked of a row of the 256 indices), in a new picture whose
// memory is advised for huge pages before it is written.
QImage ConvertIndexed(const QImage& image, QImage::Format format, const char* formatName) {
    QImage indices(256, 1, QImage::Format_Indexed8);
    indices.setColorTable(image.colorTable());
    uchar* const row = indices.scanLine(0);
    for (int i = 0; i < 256; ++i) {
        row[i] = uchar(i);
    }
    const QImage colours = indices.convertToFormat(format);
    QImage converted(image.width(), image.height(), format);
    if (colours.isNull() || converted.isNull()) {
        OutOfMemory(formatName);
    }
    AdviseHugePages(converted);
    const auto* table = reinterpret_cast<const QRgb*>(colours.constScanLine(0));
    for (int y = 0; y < image.height(); ++y) {
        const uchar* from = image.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(converted.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            to[x] = table[from[x]];
        }
    }
    return converted;
}

} // namespace

ImageBudget::ImageBudget(const ImageLimits& limits) : m_limits(limits) {}

void ImageBudget::CheckSize(qint64 width, qint64 height, const char* formatName) const {
    if (width <= 0 || height <= 0) {
        throw ImageKitError(QStringLiteral("The %1 file is damaged: the picture has no pixels.")
                                .arg(QLatin1String(formatName)));
    }
    if (!m_limits.AcceptsSize(width, height)) {
        throw ImageKitError(
            QStringLiteral("The %1 picture is too large (%2 x %3 pixels); at most %4 pixels a "
                           "side and %5 pixels in all can be read.")
                .arg(QLatin1String(formatName))
                .arg(width)
                .arg(height)
                .arg(m_limits.maxSide)
                .arg(m_limits.maxPixels),
            ImageKitError::Cause::Limit);
    }
}

QImage ImageBudget::AllocateImage(qint64 width, qint64 height, QImage::Format format,
                                  const char* formatName) {
    CheckSize(width, height, formatName);
    ChargeWork(width * height, formatName);
    QImage image(static_cast<int>(width), static_cast<int>(height), format);
    if (image.isNull()) {
        OutOfMemory(formatName);
    }
    AdviseHugePages(image);
    return image;
}

QImage ImageBudget::ConvertImage(const QImage& image, QImage::Format format,
                                 const char* formatName) {
    ChargeWork(qint64(image.width()) * image.height(), formatName);
    // A picture smaller than a huge page gains nothing from its own conversion.
    if (image.format() == QImage::Format_Indexed8 &&
        (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) &&
        qint64(image.width()) * image.height() * 4 >= qint64(kHugePageBytes)) {
        return ConvertIndexed(image, format, formatName);
    }
    QImage converted = image.convertToFormat(format);
    if (converted.isNull() && !image.isNull()) {
        OutOfMemory(formatName);
    }
    return converted;
}

bool ImageBudget::TryChargeWork(qint64 units) {
    units = std::max<qint64>(units, 0);
    if (units > m_limits.maxWork - m_work) {
        return false;
    }
    m_work += units;
    return true;
}

void ImageBudget::ChargeWork(qint64 units, const char* formatName) {
    if (!TryChargeWork(units)) {
        throw ImageKitError(
            QStringLiteral("The %1 file asks for too much work to be read (more than %2 pixel "
                           "operations).")
                .arg(QLatin1String(formatName))
                .arg(m_limits.maxWork),
            ImageKitError::Cause::Limit);
    }
}

void ImageBudget::ChargeRecord(const char* formatName) {
    if (m_records >= m_limits.maxRecords) {
        throw ImageKitError(QStringLiteral("The %1 file holds more than %2 drawing records.")
                                .arg(QLatin1String(formatName))
                                .arg(m_limits.maxRecords),
                            ImageKitError::Cause::Limit);
    }
    ++m_records;
}

} // namespace platform::imagekit

/*
 * Keeps the account of reading one file: work and metafile records are added up and never given
 * back, while each picture's size is checked on its own against fixed limits. An allocation checks
 * the size, then charges its pixels, and only then takes memory; a conversion also charges before
 * it allocates. The throwing charge is built on the one that returns false, so both kinds of
 * caller draw on the same total.
 */
#include "platform/imagekit/ImageBudget.h"

#include "platform/PictureHeap.h"
#include "platform/imagekit/ImageKitError.h"

#include <algorithm>
#include <cstring>

namespace platform::imagekit {

namespace {

// Failed memory is reported with the cause Limit, so it is not taken for damage to the file.
[[noreturn]] void OutOfMemory(const char* formatName) {
    throw ImageKitError(QStringLiteral("There is not enough memory to read the %1 picture.")
                            .arg(QLatin1String(formatName)),
                        ImageKitError::Cause::Limit);
}

// The rows ConvertImage converts at a time: well within what the heap keeps.
constexpr size_t kConvertBandBytes = size_t(1) << 20;

} // namespace

ImageBudget::ImageBudget(const ImageLimits& limits) : m_limits(limits) {}

void ImageBudget::CheckSize(qint64 width, qint64 height, const char* formatName) const {
    // An empty size counts as damage and keeps the default cause Unreadable; only a size past the
    // limits is a Limit.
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
    // The product cannot overflow, because CheckSize has already bounded it by maxPixels.
    ChargeWork(width * height, formatName);
    QImage image(static_cast<int>(width), static_cast<int>(height), format);
    if (image.isNull()) {
        OutOfMemory(formatName);
    }
    // The decoder writes every pixel.
    MakePicturePages(image.bits(), size_t(image.sizeInBytes()));
    return image;
}

QImage ImageBudget::ConvertImage(const QImage& image, QImage::Format format,
                                 const char* formatName) {
    // The pass is charged even when the format already matches and the image comes back as it is;
    // a null image charges 0.
    ChargeWork(qint64(image.width()) * image.height(), formatName);
    if (image.isNull() || image.format() == format) {
        return image;
    }
    QImage converted(image.size(), format);
    if (converted.isNull()) {
        OutOfMemory(formatName);
    }
    converted.setDotsPerMeterX(image.dotsPerMeterX());
    converted.setDotsPerMeterY(image.dotsPerMeterY());
    // The conversion writes every pixel: its pages are made in one call. It goes a band of
    // rows at a time through a buffer the heap keeps, so the fresh pages are not faulted
    // in one by one as the library's own conversion would.
    MakePicturePages(converted.bits(), size_t(converted.sizeInBytes()));
    // An 8192-pixel row of four bytes a pixel takes 32768 bytes, giving 32 rows a band; a row
    // longer than the band would give 0, hence the minimum of 1.
    const int rowsPerBand = std::max(
        1, int(kConvertBandBytes / size_t(std::max<qsizetype>(1, converted.bytesPerLine()))));
    const QList<QRgb> colours = image.colorTable();
    for (int top = 0; top < image.height(); top += rowsPerBand) {
        const int rows = std::min(rowsPerBand, image.height() - top);
        // The band borrows the source's rows without copying them, so it needs the source's own
        // stride and, for indexed formats, its colour table set separately.
        QImage band(image.constScanLine(top), image.width(), rows, image.bytesPerLine(),
                    image.format());
        band.setColorTable(colours);
        const QImage part = band.convertToFormat(format);
        if (part.isNull()) {
            OutOfMemory(formatName);
        }
        for (int y = 0; y < rows; ++y) {
            std::memcpy(converted.scanLine(top + y), part.constScanLine(y),
                        size_t(std::min(part.bytesPerLine(), converted.bytesPerLine())));
        }
    }
    return converted;
}

bool ImageBudget::TryChargeWork(qint64 units) {
    units = std::max<qint64>(units, 0);
    // Comparing with what is left avoids overflow in m_work + units. With a limit of 100 and 90
    // spent, 10 is accepted and 11 refused, leaving 90.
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
    // Tested before counting: exactly maxRecords records pass, and the next one throws.
    if (m_records >= m_limits.maxRecords) {
        throw ImageKitError(QStringLiteral("The %1 file holds more than %2 drawing records.")
                                .arg(QLatin1String(formatName))
                                .arg(m_limits.maxRecords),
                            ImageKitError::Cause::Limit);
    }
    ++m_records;
}

} // namespace platform::imagekit

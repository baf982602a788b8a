#pragma once
// The account of reading one picture file against its limits. A decoder takes the
// budget of the file it reads and hands the same budget to the decoders it calls for
// pictures inside the file (a PNG in an icon, the bitmaps of a metafile), so the whole
// file stays within one set of limits. Work is charged before it is done: a decoder
// charges each pass over the picture, a metafile player each record and the area it
// draws, and a reader each conversion or copy of a picture it makes.

#include "platform/imagekit/ImageLimits.h"

#include <QImage>

namespace platform::imagekit {

class ImageBudget {
public:
    explicit ImageBudget(const ImageLimits& limits = ImageLimits());

    const ImageLimits& Limits() const { return m_limits; }

    // ImageKitError naming the format when the size is zero or beyond the limits.
    void CheckSize(qint64 width, qint64 height, const char* formatName) const;
    // A new image of the size, its pixels charged as work; ImageKitError naming the
    // format when the size is zero or beyond the limits, the work would pass its limit
    // or memory cannot be had. The pixels are not initialised.
    QImage AllocateImage(qint64 width, qint64 height, QImage::Format format,
                         const char* formatName);
    // The image converted to the format, charged as one pass over its pixels; ImageKitError
    // naming the format when the work would pass its limit or memory cannot be had.
    QImage ConvertImage(const QImage& image, QImage::Format format, const char* formatName);
    // Charges units of work (negative counts as zero); ImageKitError naming the format
    // when the work would pass its limit.
    void ChargeWork(qint64 units, const char* formatName);
    // ChargeWork for callbacks of C libraries, which must not throw: false, with nothing
    // charged, when the work would pass its limit.
    bool TryChargeWork(qint64 units);
    // Counts one metafile record; ImageKitError naming the format past the limit.
    void ChargeRecord(const char* formatName);

    qint64 WorkSpent() const { return m_work; }

private:
    ImageLimits m_limits;
    qint64 m_work = 0;
    qint64 m_records = 0;
};

} // namespace platform::imagekit

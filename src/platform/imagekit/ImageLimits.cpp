/*
 * Tests picture sizes against the limits and allocates pictures that belong to no file, each on a
 * fresh default budget.
 */
#include "platform/imagekit/ImageLimits.h"

#include "platform/imagekit/ImageBudget.h"

namespace platform::imagekit {

bool ImageLimits::AcceptsSize(qint64 width, qint64 height) const {
    // Dividing avoids overflow of width * height; height is known to be positive by then.
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
           width <= maxPixels / height;
}

bool IsAcceptableSize(qint64 width, qint64 height) {
    return ImageLimits().AcceptsSize(width, height);
}

QImage AllocateImage(qint64 width, qint64 height, QImage::Format format, const char* formatName) {
    ImageBudget budget;
    return budget.AllocateImage(width, height, format, formatName);
}

} // namespace platform::imagekit

#pragma once
// The largest picture the kit decodes, and the one place that allocates decoded
// images: sizes are checked before any memory is taken.

#include <QImage>

namespace platform::imagekit {

inline constexpr int kMaxImageSide = 16384;
inline constexpr qint64 kMaxImagePixels = qint64(1) << 28;

// True when a picture of this size may be decoded.
bool IsAcceptableSize(qint64 width, qint64 height);

// A new image of the size, or ImageKitError naming the format when the size is zero,
// beyond the caps or memory cannot be had. The pixels are not initialised.
QImage AllocateImage(qint64 width, qint64 height, QImage::Format format, const char* formatName);

} // namespace platform::imagekit

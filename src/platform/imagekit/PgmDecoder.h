#pragma once
// Portable grey maps: binary (P5) and plain (P2), 8 and 16 bits.

#include <QByteArray>
#include <QImage>

namespace platform::imagekit {

class ImageBudget;

// The picture as RGB32 grey; ImageKitError when it cannot be decoded.
QImage DecodePgm(const QByteArray& data, ImageBudget& budget);

} // namespace platform::imagekit

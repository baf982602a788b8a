#pragma once
// Portable grey maps: binary (P5) and plain (P2), 8 and 16 bits.

#include <QByteArray>
#include <QImage>

namespace platform::imagekit {

// The picture as RGB32 grey; ImageKitError when it cannot be decoded.
QImage DecodePgm(const QByteArray& data);

} // namespace platform::imagekit

#pragma once
// PNG pictures through libpng.

#include <QByteArray>
#include <QImage>

namespace platform::imagekit {

// The picture as ARGB32 (RGB32 when it has no alpha); ImageKitError when it cannot be
// decoded.
QImage DecodePng(const QByteArray& data);

} // namespace platform::imagekit

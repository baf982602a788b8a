#pragma once
// PNG pictures through libpng.

#include <QByteArray>
#include <QImage>

namespace platform::imagekit {

class ImageBudget;

// The picture as ARGB32 (RGB32 when it has no alpha); ImageKitError when it cannot be
// decoded.
QImage DecodePng(const QByteArray& data, ImageBudget& budget);

} // namespace platform::imagekit

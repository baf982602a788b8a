#pragma once
// TIFF pictures through libtiff: the first page, read as RGBA.

#include <QByteArray>
#include <QImage>

namespace platform::imagekit {

class ImageBudget;

// The first page as ARGB32; ImageKitError when it cannot be decoded.
QImage DecodeTiff(const QByteArray& data, ImageBudget& budget);

} // namespace platform::imagekit

#pragma once
// Truevision TGA pictures: colour-mapped, true-colour and grey, raw and RLE, any origin.

#include <QByteArray>
#include <QImage>

namespace platform::imagekit {

class ImageBudget;

// The picture as ARGB32; ImageKitError when it cannot be decoded.
QImage DecodeTga(const QByteArray& data, ImageBudget& budget);

} // namespace platform::imagekit

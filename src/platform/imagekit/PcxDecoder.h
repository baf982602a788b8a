#pragma once
// ZSoft PCX pictures: 1, 2, 4 and 8 bits per plane, 1 to 4 planes, RLE.

#include <QByteArray>
#include <QImage>

namespace platform::imagekit {

class ImageBudget;

// The picture as RGB32 (ARGB32 for four 8-bit planes); ImageKitError when it cannot
// be decoded.
QImage DecodePcx(const QByteArray& data, ImageBudget& budget);

} // namespace platform::imagekit

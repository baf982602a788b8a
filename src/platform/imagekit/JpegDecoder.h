#pragma once
// JPEG pictures through libjpeg (6b interface).

#include <QByteArray>
#include <QImage>

namespace platform::imagekit {

class ImageBudget;

// The picture as RGB32; ImageKitError when it cannot be decoded.
QImage DecodeJpeg(const QByteArray& data, ImageBudget& budget);

} // namespace platform::imagekit

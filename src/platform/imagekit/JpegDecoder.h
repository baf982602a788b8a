#pragma once
// JPEG pictures through libjpeg (6b interface).

#include <QByteArray>
#include <QImage>

namespace platform::imagekit {

class ImageBudget;

#include <QSize>

// The picture as RGB32; ImageKitError when it cannot be decoded.
QImage DecodeJpeg(const QByteArray& data, ImageBudget& budget);
// DecodeJpeg at the smallest of the reduced scales (1/2, 1/4, 1/8) whose picture still
// covers `cover` (the stored size when `cover` is empty or none does); stored receives the
// picture's stored size.
QImage DecodeJpegToCover(const QByteArray& data, ImageBudget& budget, QSize cover, QSize* stored);

} // namespace platform::imagekit

#pragma once
// Windows metafiles (WMF, with or without the placeable header) and enhanced
// metafiles (EMF), played onto a white picture.

#include <QByteArray>
#include <QImage>

namespace platform::imagekit {

class ImageBudget;

// Screen resolution the metafile's physical size is rendered at.
inline constexpr int kMetafileDpi = 96;
// A metafile without a physical size is rendered with its longer side at most this.
inline constexpr int kMetafileDefaultSide = 1024;

// The picture of a WMF or EMF file as RGB32; ImageKitError when it cannot be played.
QImage DecodeMetafile(const QByteArray& data, ImageBudget& budget);
QImage DecodeWmf(const QByteArray& data, ImageBudget& budget);
QImage DecodeEmf(const QByteArray& data, ImageBudget& budget);

} // namespace platform::imagekit

// Clipboard transfers of the image store. A picture goes to the clipboard as an image;
// a DIB (a BMP file image, "image/bmp") is read by the store's own checked reader, any
// other picture through the toolkit's image conversion.

#include "paint/DIBSection.h"

#include "platform/ByteOrder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdlib>

using platform::COLORREF;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr char kDibMimeType[] = "image/bmp";

const QMimeData* ClipboardData() {
    return QGuiApplication::clipboard()->mimeData();
}

// Where a paste lands and what it may change: the rectangle, or the whole image.
Rect PasteArea(const clsDIBSection& dib, const Rect* rect) {
    return rect ? *rect : Rect(0, 0, dib.GetWidth(), dib.GetHeight());
}

} // namespace

bool clsDIBSection::CopyToClipboard(const Rect* rect) const {
    const QImage picture = rect ? ToImage(*rect) : ToImage();
    if (picture.isNull()) {
        return false;
    }
    QGuiApplication::clipboard()->setImage(picture);
    return true;
}

bool clsDIBSection::MimeDataHasBitmap(const QMimeData& data) {
    return data.hasFormat(kDibMimeType) || data.hasImage();
}

Size clsDIBSection::MimeDataBitmapSize(const QMimeData& data) {
    if (data.hasFormat(kDibMimeType)) {
        // The sizes of the info header behind the 14-byte file header.
        const QByteArray bmp = data.data(kDibMimeType);
        const auto height = int32_t(platform::U32At(bmp, 22));
        return Size(int(platform::U32At(bmp, 18)), height == INT32_MIN ? 0 : std::abs(height));
    }
    if (data.hasImage()) {
        return Size::FromQSize(qvariant_cast<QImage>(data.imageData()).size());
    }
    return {};
}

bool clsDIBSection::ClipboardHasBitmap() {
    const QMimeData* data = ClipboardData();
    return data && MimeDataHasBitmap(*data);
}

Size clsDIBSection::GetClipboardBitmapSize() {
    const QMimeData* data = ClipboardData();
    return data ? MimeDataBitmapSize(*data) : Size();
}

bool clsDIBSection::PasteFromClipboard(const Rect* rect, bool usePalette) {
    const QMimeData* data = ClipboardData();
    return data && PasteFromMimeData(*data, rect, usePalette);
}

bool clsDIBSection::PasteFromMimeData(const QMimeData& data, const Rect* rect, bool usePalette) {
    if (data.hasFormat(kDibMimeType)) {
        return PasteDib(data.data(kDibMimeType), rect, usePalette);
    }
    if (data.hasImage()) {
        return PasteBitmap(qvariant_cast<QImage>(data.imageData()), rect);
    }
    return false;
}

bool clsDIBSection::PasteBitmap(const QImage& bitmap, const Rect* rect) {
    clsDIBSection picture;
    if (IsEmpty() || !picture.CreateFromBitmap(bitmap)) {
        m_error = picture.GetLastError();
        return false;
    }
    const Rect area = PasteArea(*this, rect);
    return picture.Draw(*this, area.left, area.top, nullptr, nullptr, kFlipNone, &area);
}

bool clsDIBSection::PasteDib(const QByteArray& bmpFile, const Rect* rect, bool usePalette) {
    clsDIBSection picture;
    if (IsEmpty()) {
        return false;
    }
    picture.SetReadLimits(m_limits);
    if (!picture.LoadBmpFileImage(bmpFile)) {
        m_error = picture.GetLastError();
        return false;
    }
    if (usePalette && picture.GetColorCount() > 0 && GetColorCount() > 0) {
        const std::vector<QRgb> table = picture.GetColorTable();
        SetColorTable(int(table.size()), table.data());
        RebuildPalette();
    }
    const Rect area = PasteArea(*this, rect);
    return picture.Draw(*this, area.left, area.top, nullptr, nullptr, kFlipNone, &area);
}

bool clsDIBSection::PasteTransparent(const Rect* rect, COLORREF key, bool usePalette) {
    const Rect area = PasteArea(*this, rect);
    clsDIBSection backing;
    if (IsEmpty() ||
        !backing.CreateBlank(area.Width(), area.Height(), GetPlanes(), GetBitCount(), &m_palette)) {
        return false;
    }
    if (m_colorCount > 0) {
        backing.SetColorTable(m_colorCount, m_colorTable.data());
    }
    backing.FillAll(key);
    if (!backing.PasteFromClipboard(nullptr, usePalette)) {
        m_error = backing.GetLastError();
        return false;
    }
    if (usePalette && backing.GetColorCount() > 0) {
        const std::vector<QRgb> table = backing.GetColorTable();
        SetColorTable(int(table.size()), table.data());
    }
    return backing.DrawTransparent(*this, area.left, area.top, key);
}

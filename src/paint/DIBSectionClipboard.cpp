// Clipboard transfers of the image store. A picture goes to the clipboard as an image.
// A paste reads what the clipboard offers into a store of its own first, so that nothing
// is made for a picture before it is read and checked: the picture form first, then the
// DIB (a BMP file image, "image/bmp", read by the store's checked reader); a form that
// cannot be read gives way to the next.

#include "paint/DIBSection.h"

#include "platform/ClipboardOffer.h"
#include "platform/PackedDib.h"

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

QImage PictureForm(const QMimeData& data) {
    return data.hasImage() ? qvariant_cast<QImage>(data.imageData()) : QImage();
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
    if (const QImage picture = PictureForm(data); !picture.isNull()) {
        return Size::FromQSize(picture.size());
    }
    if (data.hasFormat(kDibMimeType)) {
        // The sizes of a sound header behind the 14-byte file header.
        const QByteArray bmp = data.data(kDibMimeType);
        const platform::PackedDib::Layout dib = platform::PackedDib::ReadBmpLayout(bmp);
        if (dib.fault.isEmpty()) {
            return Size(dib.width, int(std::abs(int64_t{dib.height})));
        }
    }
    return {};
}

bool clsDIBSection::ClipboardHasBitmap() {
    return MimeDataHasBitmap(platform::ClipboardOffer::Formats());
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
    clsDIBSection picture;
    picture.SetReadLimits(m_limits);
    if (IsEmpty() || !picture.ReadMimeData(data)) {
        m_error = picture.GetLastError();
        return false;
    }
    return PastePicture(picture, rect, usePalette);
}

bool clsDIBSection::ReadMimeData(const QMimeData& data) {
    Clear();
    m_error.clear();
    if (data.hasImage() && CreateFromBitmap(PictureForm(data))) {
        return true;
    }
    return data.hasFormat(kDibMimeType) && LoadBmpFileImage(data.data(kDibMimeType));
}

bool clsDIBSection::PastePicture(const clsDIBSection& picture, const Rect* rect, bool usePalette) {
    if (IsEmpty() || picture.IsEmpty()) {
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

bool clsDIBSection::PasteDib(const QByteArray& bmpFile, const Rect* rect, bool usePalette) {
    clsDIBSection picture;
    picture.SetReadLimits(m_limits);
    if (IsEmpty() || !picture.LoadBmpFileImage(bmpFile)) {
        m_error = picture.GetLastError();
        return false;
    }
    return PastePicture(picture, rect, usePalette);
}

bool clsDIBSection::PasteTransparent(const clsDIBSection& picture, const Rect* rect, COLORREF key,
                                     bool usePalette) {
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
    if (!backing.PastePicture(picture, nullptr, usePalette)) {
        return false;
    }
    if (usePalette && backing.GetColorCount() > 0) {
        const std::vector<QRgb> table = backing.GetColorTable();
        SetColorTable(int(table.size()), table.data());
    }
    return backing.DrawTransparent(*this, area.left, area.top, key);
}

#include "paint/DIBSection.h"

#include "paint/DIBSectionPixels.h"
#include "paint/DefaultPalette.h"
#include "platform/ByteOrder.h"
#include "platform/PackedDib.h"
#include "platform/Progress.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/ImageLimits.h"

#include <QFile>
#include <QPainter>
#include <algorithm>
#include <new>

using platform::COLORREF;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

bool IsSupportedBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

using platform::PackedDib;

// The header's fields as the store keeps them; its size 0 when it cannot be read.
DibInfoHeader ParseInfoHeader(const QByteArray& data, qsizetype at) {
    PackedDib::HeaderFields fields;
    DibInfoHeader h;
    if (PackedDib::ReadHeaderFields(reinterpret_cast<const uint8_t*>(data.constData()) + at,
                                    size_t(data.size() - at), fields) != nullptr) {
        h.biSize = 0;
        return h;
    }
    h.biSize = fields.size;
    h.biWidth = fields.width;
    h.biHeight = fields.height;
    h.biPlanes = uint16_t(fields.planes);
    h.biBitCount = uint16_t(fields.bitCount);
    h.biCompression = fields.compression;
    h.biSizeImage = fields.sizeImage;
    h.biClrUsed = fields.colorsUsed;
    h.biClrImportant = fields.colorsImportant;
    return h;
}

// Why the header cannot describe an image of the store, or an empty text.
QString HeaderFault(const DibInfoHeader& h, const platform::imagekit::ImageLimits& limits) {
    if (h.biSize != 40) {
        return QStringLiteral("its header is not a 40-byte info header");
    }
    if (h.biPlanes != 1 || !IsSupportedBitCount(h.biBitCount)) {
        return QStringLiteral("its bit count is not supported");
    }
    if (h.biCompression != 0) {
        return QStringLiteral("it is compressed");
    }
    if (h.biHeight < 0) {
        return QStringLiteral("its rows are stored top-down");
    }
    if (h.biWidth <= 0 || h.biHeight == 0) {
        return QStringLiteral("it has no pixels");
    }
    if (!limits.AcceptsSize(h.biWidth, h.biHeight)) {
        return QStringLiteral("it is too large (%1 x %2 pixels); at most %3 pixels a side and "
                              "%4 pixels in all can be edited")
            .arg(h.biWidth)
            .arg(h.biHeight)
            .arg(limits.maxSide)
            .arg(limits.maxPixels);
    }
    return {};
}

} // namespace

QByteArray clsDIBSection::ToPackedDib() const {
    if (IsEmpty()) {
        return {};
    }
    const std::vector<QRgb> table = GetColorTable();
    QByteArray packed;
    packed.reserve(qsizetype(PackedDib::kInfoHeaderSize + 4 * table.size() + m_bits.size()));
    PackedDib::InfoHeader info;
    info.width = m_header.biWidth;
    info.height = m_header.biHeight;
    info.bitCount = m_header.biBitCount;
    info.sizeImage = uint32_t(m_bits.size());
    info.colorsUsed = uint32_t(table.size());
    PackedDib::AppendInfoHeader(packed, info);
    PackedDib::AppendColorTable(packed, table.data(), table.size());
    packed.append(reinterpret_cast<const char*>(m_bits.data()), qsizetype(m_bits.size()));
    return packed;
}

int clsDIBSection::ColorsForBitCount(int bitCount) {
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

bool clsDIBSection::Refuse(const QString& why) {
    m_error = QStringLiteral("The bitmap cannot be used: %1.").arg(why);
    return false;
}

void clsDIBSection::Clear() {
    m_header = DibInfoHeader();
    m_header.biSize = 0;
    m_colorTable.fill(0);
    m_colorCount = 0;
    m_rowSize = 0;
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_palette.clear();
}

bool clsDIBSection::Create(const DibInfoHeader& header, const std::vector<QRgb>& colorTable,
                           const uint8_t* bits, size_t bitsSize) {
    Clear();
    if (bits == nullptr) {
        return Refuse(QStringLiteral("it has no pixels"));
    }
    if (const QString fault = HeaderFault(header, m_limits); !fault.isEmpty()) {
        return Refuse(fault);
    }
    const int64_t row = PackedDib::RowBytes(header.biWidth, header.biBitCount);
    const auto needed = uint64_t(row) * uint64_t(header.biHeight);
    if (bitsSize < needed) {
        return Refuse(QStringLiteral("its pixels are shorter than its header says"));
    }
    try {
        m_bits.assign(bits, bits + needed);
    } catch (const std::bad_alloc&) {
        Clear();
        return Refuse(QStringLiteral("there is not enough memory for it"));
    }
    m_header = header;
    m_header.biSizeImage = uint32_t(needed);
    m_header.biXPelsPerMeter = m_header.biYPelsPerMeter = 0;
    m_header.biClrUsed = m_header.biClrImportant = 0;
    m_rowSize = int(row);
    m_colorCount = ColorsForBitCount(header.biBitCount);
    std::copy_n(colorTable.begin(), std::min<size_t>(colorTable.size(), size_t(m_colorCount)),
                m_colorTable.begin());
    m_error.clear();
    return RebuildPalette();
}

bool clsDIBSection::CreateFromLayout(const QByteArray& data, const PackedDib::Layout& dib,
                                     qint64 bitsLength) {
    if (!dib.fault.isEmpty()) {
        return Refuse(dib.fault);
    }
    if (bitsLength >= 0 && bitsLength < dib.bitsSize) {
        return Refuse(QStringLiteral("its pixels are shorter than its header says"));
    }
    const bool bitFields = dib.compression == PackedDib::BI_BITFIELDS ||
                           dib.compression == PackedDib::BI_ALPHABITFIELDS;
    DibInfoHeader header;
    header.biWidth = dib.width;
    header.biHeight = dib.height;
    header.biBitCount = uint16_t(dib.bitCount);
    header.biCompression = bitFields ? PackedDib::BI_RGB : dib.compression;
    // Refused before anything is made for it.
    if (const QString fault = HeaderFault(header, m_limits); !fault.isEmpty()) {
        return Refuse(fault);
    }
    if (bitFields && !dib.HasPlainMasks()) {
        // Other masks (5-6-5, other orders) are taken as the picture they show.
        try {
            return CreateFromBitmap(PackedDib::FromLayout(data, dib).ToImage());
        } catch (const platform::imagekit::ImageKitError& e) {
            m_error = e.Text();
            return false;
        }
    }
    const std::vector<QRgb> table =
        header.biBitCount <= 8
            ? PackedDib::ReadColorTable(reinterpret_cast<const uint8_t*>(data.constData()) +
                                            dib.tableAt,
                                        dib.tableEntries)
            : std::vector<QRgb>();
    return Create(header, table, reinterpret_cast<const uint8_t*>(data.constData() + dib.bitsAt),
                  size_t(dib.bitsSize));
}

bool clsDIBSection::LoadBmpFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Refuse(QStringLiteral("the file cannot be opened"));
    }
    const QByteArray start = file.read(PackedDib::kFileHeaderSize + PackedDib::kInfoHeaderSize);
    uint32_t fileSize = 0; // not used
    uint32_t offBits = 0;
    if (!PackedDib::ReadBmpFileHeader(start, fileSize, offBits)) {
        return Refuse(QLatin1String(PackedDib::kNoBmpFileHeader));
    }
    if (start.size() < PackedDib::kFileHeaderSize + PackedDib::kInfoHeaderSize) {
        return Refuse(QStringLiteral("its header is incomplete"));
    }
    // The header is checked first; the rest is read only when it describes an image of
    // the store within the limits, and only up to the end of its pixels.
    const DibInfoHeader header = ParseInfoHeader(start, PackedDib::kFileHeaderSize);
    if (const QString fault = HeaderFault(header, m_limits); !fault.isEmpty()) {
        return Refuse(fault);
    }
    const qint64 end =
        offBits + PackedDib::RowBytes(header.biWidth, header.biBitCount) * header.biHeight;
    if (end > file.size() || !file.seek(0)) {
        return Refuse(QStringLiteral("its pixels are shorter than its header says"));
    }
    return LoadBmpFileImage(file.read(end));
}

bool clsDIBSection::LoadBmpFileImage(const QByteArray& file) {
    // The size the file header states for the pixels must hold them too.
    uint32_t fileSize = 0, bitsAt = 0;
    PackedDib::ReadBmpFileHeader(file, fileSize, bitsAt);
    return CreateFromLayout(file, PackedDib::ReadBmpLayout(file),
                            std::max<qint64>(0, qint64{fileSize} - qint64{bitsAt}));
}

bool clsDIBSection::CopyFrom(const clsDIBSection& other) {
    if (&other == this) {
        return !IsEmpty();
    }
    if (other.IsEmpty()) {
        Clear();
        return false;
    }
    return Create(other.m_header, other.GetColorTable(), other.m_bits.data(), other.m_bits.size());
}

bool clsDIBSection::CreateFromBitmap(const QImage& bitmap) {
    Clear();
    if (bitmap.isNull()) {
        return Refuse(QStringLiteral("it has no pixels"));
    }
    QImage source;
    int bits = 32;
    switch (bitmap.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        source = bitmap.convertToFormat(QImage::Format_Mono);
        bits = 1;
        break;
    case QImage::Format_Indexed8:
        source = bitmap;
        bits = 8;
        break;
    case QImage::Format_RGB555:
        source = bitmap;
        bits = 16;
        break;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
        source = bitmap.convertToFormat(QImage::Format_BGR888);
        bits = 24;
        break;
    default:
        source = bitmap.convertToFormat(QImage::Format_RGB32);
        break;
    }
    DibInfoHeader header;
    header.biWidth = source.width();
    header.biHeight = source.height();
    header.biBitCount = uint16_t(bits);
    if (const QString fault = HeaderFault(header, m_limits); !fault.isEmpty()) {
        return Refuse(fault);
    }
    const auto row = size_t(PackedDib::RowBytes(header.biWidth, bits));
    std::vector<uint8_t> data;
    try {
        data.resize(row * size_t(header.biHeight));
    } catch (const std::bad_alloc&) {
        return Refuse(QStringLiteral("there is not enough memory for it"));
    }
    for (int y = 0; y < source.height(); ++y) {
        uint8_t* out = data.data() + size_t(PackedDib::StoredRow(y, source.height(), false)) * row;
        std::copy_n(source.constScanLine(y), std::min<size_t>(row, size_t(source.bytesPerLine())),
                    out);
        if (bits == 32) {
            for (size_t x = 3; x < row; x += 4) {
                out[x] = 0; // the fourth byte of a pixel is not alpha here
            }
        }
    }
    const QList<QRgb> colors = source.colorTable();
    return Create(header, std::vector<QRgb>(colors.begin(), colors.end()), data.data(),
                  data.size());
}

bool clsDIBSection::CreateBlank(int width, int height, int planes, int bitCount,
                                const std::vector<QRgb>* palette) {
    Clear();
    DibInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = uint16_t(bitCount);
    if (const QString fault = HeaderFault(header, m_limits); !fault.isEmpty()) {
        return Refuse(fault);
    }
    const int64_t row = PackedDib::RowBytes(width, bitCount);
    try {
        m_bits.assign(size_t(row) * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        Clear();
        return Refuse(QStringLiteral("there is not enough memory for it"));
    }
    header.biSizeImage = uint32_t(row * height);
    m_header = header;
    m_rowSize = int(row);
    m_colorCount = ColorsForBitCount(bitCount);
    const int colors = ColorsForBitCount(planes * bitCount);
    SetPalette(palette ? *palette : CreateDefaultPalette(colors == 0 ? 256 : colors));
    m_error.clear();
    return FillAll(kPaletteWhite);
}

std::vector<QRgb> clsDIBSection::GetColorTable() const {
    return {m_colorTable.begin(), m_colorTable.begin() + m_colorCount};
}

bool clsDIBSection::SetColorTable(int count, const QRgb* entries) {
    if (IsEmpty() || m_colorCount == 0 || count <= 0 || count > 256 || entries == nullptr) {
        return false;
    }
    std::copy_n(entries, std::min(count, m_colorCount), m_colorTable.begin());
    return true;
}

bool clsDIBSection::SetPalette(const std::vector<QRgb>& palette) {
    if (palette.empty() || palette.size() > 256) {
        RebuildPalette();
        return false;
    }
    m_palette = palette;
    if (m_colorCount > 0) {
        std::copy_n(palette.begin(), std::min<size_t>(palette.size(), size_t(m_colorCount)),
                    m_colorTable.begin());
    }
    return true;
}

bool clsDIBSection::RebuildPalette() {
    m_palette = CreateDefaultPalette(256);
    return true;
}

int clsDIBSection::NearestColorIndex(QRgb color) const {
    return NearestIndex(m_colorTable.data(), m_colorCount, color);
}

QRgb clsDIBSection::PaintColor(COLORREF color) const {
    const QRgb rgb = platform::ToQRgb(color);
    return m_colorCount > 0 ? m_colorTable[size_t(NearestColorIndex(rgb))] : rgb;
}

QRgb clsDIBSection::PixelRGB(int x, int y) const {
    if (IsEmpty() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) {
        return 0;
    }
    return DibPixels(*this).Read(x, y);
}

void clsDIBSection::SetPixelRGB(int x, int y, QRgb color) {
    if (IsEmpty() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) {
        return;
    }
    DibPixels pixels(*this);
    pixels.Write(x, y, pixels.Encode(color));
}

COLORREF clsDIBSection::GetPixel(int x, int y) const {
    if (IsEmpty() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) {
        return kInvalidColor;
    }
    return platform::FromQRgb(PixelRGB(x, y));
}

QImage clsDIBSection::ToImage() const {
    return ToImage(Rect(0, 0, GetWidth(), GetHeight()));
}

QImage clsDIBSection::ToImage(const Rect& region) const {
    Rect r;
    if (IsEmpty() || !r.IntersectRect(region, Rect(0, 0, GetWidth(), GetHeight()))) {
        return {};
    }
    QImage image(r.Width(), r.Height(), QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    const DibPixels pixels(*this);
    for (int y = 0; y < r.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < r.Width(); ++x) {
            line[x] = pixels.Read(r.left + x, r.top + y);
        }
    }
    return image;
}

void clsDIBSection::WriteChangedPixels(const QImage& before, const QImage& after, Point at) {
    DibPixels pixels(*this);
    for (int y = 0; y < after.height(); ++y) {
        const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* now = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x) {
            if ((was[x] ^ now[x]) & 0xFFFFFF) {
                pixels.Write(at.x + x, at.y + y, pixels.Encode(now[x]));
            }
        }
    }
}

void clsDIBSection::ReplacePixels(const QImage& picture) {
    WriteChangedPixels(ToImage(), picture.convertToFormat(QImage::Format_RGB32), Point());
}

namespace {

// The source rectangle from the optional point and size, cut to the image.
Rect SourceRect(const clsDIBSection& dib, const Point* source, const Size* size) {
    const Point from = source ? *source : Point();
    const Size extent = size ? *size : dib.GetSize();
    Rect r;
    r.IntersectRect(Rect(from, extent), Rect(0, 0, dib.GetWidth(), dib.GetHeight()));
    return r;
}

QImage Flipped(QImage image, int flip) {
    if (flip == kFlipUpsideDown) {
        return image.mirrored(false, true);
    }
    if (flip == kFlipMirror) {
        return image.mirrored(true, false);
    }
    return image;
}

// The picture with the pixels of the key colour made fully transparent.
QImage WithoutKey(const QImage& image, QRgb key) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (((line[x] ^ key) & 0xFFFFFF) == 0) {
                line[x] = 0;
            }
        }
    }
    return out;
}

} // namespace

bool clsDIBSection::Draw(QPainter& dc, int x, int y, const Point* source, const Size* size,
                         int flip) const {
    const Rect src = SourceRect(*this, source, size);
    if (src.IsRectEmpty()) {
        return false;
    }
    dc.drawImage(x, y, Flipped(ToImage(src), flip));
    return true;
}

bool clsDIBSection::StretchDraw(QPainter& dc, int x, int y, int width, int height,
                                bool& halftone) const {
    if (IsEmpty()) {
        return false;
    }
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform, halftone);
    dc.drawImage(QRect(x, y, width, height), ToImage());
    dc.restore();
    return true;
}

bool clsDIBSection::DrawTransparent(QPainter& dc, int x, int y, COLORREF key, const Point* source,
                                    const Size* size) const {
    if (key == platform::kColorNone) {
        return Draw(dc, x, y, source, size);
    }
    const Rect src = SourceRect(*this, source, size);
    if (src.IsRectEmpty()) {
        return false;
    }
    dc.drawImage(x, y, WithoutKey(ToImage(src), PaintColor(key)));
    return true;
}

bool clsDIBSection::StretchDrawTransparent(QPainter& dc, int x, int y, int width, int height,
                                           COLORREF key, bool halftone) const {
    if (key == platform::kColorNone) {
        return StretchDraw(dc, x, y, width, height, halftone);
    }
    if (IsEmpty()) {
        return false;
    }
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform, halftone);
    dc.drawImage(QRect(x, y, width, height), WithoutKey(ToImage(), PaintColor(key)));
    dc.restore();
    return true;
}

void clsDIBSection::Blit(clsDIBSection& target, const Rect& src, Point at, int flip, COLORREF key,
                         const Rect& clip) const {
    const DibPixels from(*this);
    DibPixels to(target);
    // Equal tables of the same depth copy indices, so no colour is remapped.
    const bool sameIndices = m_colorCount > 0 && target.m_header.biBitCount == GetBitCount() &&
                             target.GetColorTable() == GetColorTable();
    const bool keyed = key != platform::kColorNone;
    const QRgb keyColor = keyed ? PaintColor(key) : 0;
    for (int dy = 0; dy < src.Height(); ++dy) {
        platform::ReportProgress(dy, src.Height());
        const int ty = at.y + dy;
        if (ty < clip.top || ty >= clip.bottom) {
            continue;
        }
        const int sy = flip == kFlipUpsideDown ? src.bottom - 1 - dy : src.top + dy;
        for (int dx = 0; dx < src.Width(); ++dx) {
            const int tx = at.x + dx;
            if (tx < clip.left || tx >= clip.right) {
                continue;
            }
            const int sx = flip == kFlipMirror ? src.right - 1 - dx : src.left + dx;
            const QRgb color = from.Read(sx, sy);
            if (keyed && ((color ^ keyColor) & 0xFFFFFF) == 0) {
                continue;
            }
            to.Write(tx, ty, sameIndices ? from.RawValue(sx, sy) : to.Encode(color));
        }
    }
}

bool clsDIBSection::Draw(clsDIBSection& target, int x, int y, const Point* source, const Size* size,
                         int flip, const Rect* clip) const {
    const Rect src = SourceRect(*this, source, size);
    if (src.IsRectEmpty() || target.IsEmpty()) {
        return false;
    }
    Rect bounds(0, 0, target.GetWidth(), target.GetHeight());
    if (clip) {
        bounds.IntersectRect(bounds, *clip);
    }
    Blit(target, src, Point(x, y), flip, platform::kColorNone, bounds);
    return true;
}

bool clsDIBSection::DrawTransparent(clsDIBSection& target, int x, int y, COLORREF key,
                                    const Point* source, const Size* size) const {
    const Rect src = SourceRect(*this, source, size);
    if (src.IsRectEmpty() || target.IsEmpty()) {
        return false;
    }
    Blit(target, src, Point(x, y), kFlipNone, key,
         Rect(0, 0, target.GetWidth(), target.GetHeight()));
    return true;
}

bool clsDIBSection::StretchDraw(clsDIBSection& target, int x, int y, int width, int height,
                                bool halftone) const {
    if (IsEmpty() || target.IsEmpty() || width <= 0 || height <= 0) {
        return false;
    }
    clsDIBSection stretched;
    if (!stretched.CreateFromBitmap(
            ToImage().scaled(width, height, Qt::IgnoreAspectRatio,
                             halftone ? Qt::SmoothTransformation : Qt::FastTransformation))) {
        return false;
    }
    return stretched.Draw(target, x, y);
}

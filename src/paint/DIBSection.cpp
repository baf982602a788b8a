/*
 * Stores an image as one complete BMP file in a byte array (headers, colour table, then padded
 * rows from the bottom up) and draws it onto painters or other sections. Images from pixels, files
 * or a QImage pass HeaderFault first and then go through Allocate or Adopt, which both take their
 * layout from SetLayout. Sections can share the array, so writing has to start from WritableBits,
 * which separates them. The colour table also lives in m_colorTable, which counts when the two
 * differ. Recorded tile changes let RestoreChangesFrom copy back just the parts written.
 */
#include "paint/DIBSection.h"

#include "paint/DIBSectionPixels.h"
#include "paint/DefaultPalette.h"
#include "platform/ByteOrder.h"
#include "platform/PackedDib.h"
#include "platform/PictureHeap.h"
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
    // The reader returns a null pointer on success.
    if (PackedDib::ReadHeaderFields(reinterpret_cast<const uint8_t*>(data.constData()) + at,
                                    size_t(data.size() - at), fields) != nullptr) {
        // HeaderFault accepts no size but 40, so an unreadable header is refused there without a
        // check by the caller.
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
    // The order matters for the later tests: negative heights are sorted out before the test for
    // no pixels, and the limits see positive sides. Callers that fill in just the width, height
    // and depth rely on DibInfoHeader's defaults for the size and planes tested here.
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

// Builds the bytes in front of the pixels from the present header, row size and colour table, so
// SetLayout must have run. For 10 x 2 pixels at 8 bits, rows are padded to 12 bytes and the pixels
// take 24; the table takes 256 x 4 = 1024 bytes, so the pixels start at 14 + 40 + 1024 = 1078 and
// the file has 1102 bytes.
QByteArray clsDIBSection::Headers() const {
    const std::vector<QRgb> table = GetColorTable();
    const auto bitsSize = uint32_t(size_t(m_rowSize) * size_t(GetHeight()));
    QByteArray info;
    PackedDib::InfoHeader header;
    header.width = m_header.biWidth;
    header.height = m_header.biHeight;
    header.bitCount = m_header.biBitCount;
    header.sizeImage = bitsSize;
    header.colorsUsed = uint32_t(table.size());
    PackedDib::AppendInfoHeader(info, header);
    PackedDib::AppendColorTable(info, table.data(), table.size());
    const auto bitsAt = uint32_t(PackedDib::kFileHeaderSize + info.size());
    return PackedDib::BmpFileHeader(bitsAt + bitsSize, bitsAt) + info;
}

QByteArray clsDIBSection::ToBmpFile() const {
    if (IsEmpty()) {
        return {};
    }
    // The colour table may have changed since the image was made: the copy handed on gets
    // the headers of now (and its own pixels then).
    QByteArray file = m_file;
    const QByteArray head = Headers();
    // The length of the head depends on the depth alone, because the table has m_colorCount
    // entries whatever their colours, so the new head covers the old one exactly. The non-const
    // begin() detaches the copy, and m_file keeps its bytes.
    if (!file.startsWith(head)) {
        std::copy(head.cbegin(), head.cend(), file.begin());
    }
    return file;
}

// A packed DIB is the BMP file without its file header; an empty image gives an empty array.
QByteArray clsDIBSection::ToPackedDib() const {
    return ToBmpFile().mid(PackedDib::kFileHeaderSize);
}

// 0 stands for depths whose pixels hold their colours directly and need no table.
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

// Returns false so that callers can return its result. It sets the error text and leaves the image
// alone: a caller that has not called Clear, such as LoadBmpFile, keeps its old image on a
// refusal.
bool clsDIBSection::Refuse(const QString& why) {
    m_error = QStringLiteral("The bitmap cannot be used: %1.").arg(why);
    return false;
}

// Everything counts as changed afterwards, so a later RestoreChangesFrom takes the whole original.
// The error text and the limits stay.
void clsDIBSection::Clear() {
    m_header = DibInfoHeader();
    m_header.biSize = 0;
    m_colorTable.fill(0);
    m_colorCount = 0;
    m_rowSize = 0;
    m_file.clear();
    m_file.squeeze();
    m_bitsAt = 0;
    m_changes.MarkAll();
    m_palette.clear();
}

// Expects a header that HeaderFault has passed. Clear runs first, so neither argument may refer to
// this object's own fields.
void clsDIBSection::SetLayout(const DibInfoHeader& header, const std::vector<QRgb>& colorTable) {
    Clear();
    const int64_t row = PackedDib::RowBytes(header.biWidth, header.biBitCount);
    m_header = header;
    m_header.biSizeImage = uint32_t(size_t(row) * size_t(header.biHeight));
    // Resolution and colour counts are dropped, so that images with the same size, depth and
    // colours get the same layout.
    m_header.biXPelsPerMeter = m_header.biYPelsPerMeter = 0;
    m_header.biClrUsed = m_header.biClrImportant = 0;
    m_rowSize = int(row);
    m_colorCount = ColorsForBitCount(header.biBitCount);
    // A table shorter than the depth allows leaves the remaining entries at 0, as Clear set them.
    std::copy_n(colorTable.begin(), std::min<size_t>(colorTable.size(), size_t(m_colorCount)),
                m_colorTable.begin());
}

// Leaves the pixels uninitialized; the caller has to write all of them, padding included.
bool clsDIBSection::Allocate(const DibInfoHeader& header, const std::vector<QRgb>& colorTable) {
    SetLayout(header, colorTable);
    const QByteArray head = Headers();
    try {
        m_file = QByteArray(head.size() + qsizetype(m_header.biSizeImage), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        // Takes back the layout set above, which would otherwise describe pixels that do not
        // exist.
        Clear();
        return Refuse(QStringLiteral("there is not enough memory for it"));
    }
    // Comes before the first write into the array, as in WritableBits.
    platform::MakePicturePages(m_file.data(), size_t(m_file.size()));
    std::copy(head.cbegin(), head.cend(), m_file.begin());
    m_bitsAt = int(head.size());
    m_error.clear();
    return true;
}

// Takes the pixels as the store keeps them, padded and bottom row first. They must not lie in this
// object's own array, which Clear gives up. Bytes beyond the size the header calls for are
// ignored.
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
    if (!Allocate(header, colorTable)) {
        return false;
    }
    std::copy_n(bits, needed, WritableBits());
    return RebuildPalette();
}

// Takes over a file without copying its pixels, provided its head is byte for byte what Headers
// would write and nothing follows the pixels. A gap before the pixels or trailing bytes make it
// fail; the section is then empty and the caller has to fall back on Create.
bool clsDIBSection::Adopt(const QByteArray& file, const DibInfoHeader& header,
                          const std::vector<QRgb>& colorTable) {
    SetLayout(header, colorTable);
    const QByteArray head = Headers();
    if (file.size() != head.size() + qsizetype(m_header.biSizeImage) || !file.startsWith(head)) {
        Clear();
        return false;
    }
    m_file = file;
    m_bitsAt = int(head.size());
    m_error.clear();
    return RebuildPalette();
}

// Picks the cheapest way that fits the data: adopting a whole file, copying the pixels, or
// converting through a QImage when bit masks need it. A negative bitsLength means that no length
// is known and skips that check.
bool clsDIBSection::CreateFromLayout(const QByteArray& data, const PackedDib::Layout& dib,
                                     qint64 bitsLength, bool whole) {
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
    // Bit fields count as uncompressed here, because otherwise HeaderFault would refuse them
    // before their masks are looked at.
    header.biCompression = bitFields ? PackedDib::BI_RGB : dib.compression;
    // Refused before anything is made for it.
    if (const QString fault = HeaderFault(header, m_limits); !fault.isEmpty()) {
        return Refuse(fault);
    }
    if (bitFields && !dib.HasPlainMasks()) {
        // Other masks (5-6-5, other orders) are taken as the picture they show.
        try {
            // The depth may change on this way, as CreateFromBitmap chooses it from the format of
            // the converted picture.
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
    // A BMP file image as the store makes it is taken as it is.
    if (whole && Adopt(data, header, table)) {
        return true;
    }
    return Create(header, table, reinterpret_cast<const uint8_t*>(data.constData() + dib.bitsAt),
                  size_t(dib.bitsSize));
}

// Reads the file in two steps, so that a huge or unsuitable file is refused after its first 54
// bytes. The old image stays until the new one has passed these checks.
bool clsDIBSection::LoadBmpFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Refuse(QStringLiteral("the file cannot be opened"));
    }
    const QByteArray start = file.read(PackedDib::kFileHeaderSize + PackedDib::kInfoHeaderSize);
    uint32_t fileSize = 0; // not used
    uint32_t offBits = 0;
    // Tested before the length, so that a short file of another type is reported as no BMP file
    // and not as an incomplete one.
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
    // With pixels at 1078 and two rows of 12 bytes the end is 1102; whatever the file holds after
    // that is not read.
    const qint64 end =
        offBits + PackedDib::RowBytes(header.biWidth, header.biBitCount) * header.biHeight;
    // Back to the start, because the loader below needs the headers again together with the
    // pixels.
    if (end > file.size() || !file.seek(0)) {
        return Refuse(QStringLiteral("its pixels are shorter than its header says"));
    }
    return LoadBmpFileImage(file.read(end));
}

bool clsDIBSection::LoadBmpFileImage(const QByteArray& file) {
    // The size the file header states for the pixels must hold them too.
    uint32_t fileSize = 0, bitsAt = 0;
    PackedDib::ReadBmpFileHeader(file, fileSize, bitsAt);
    // The length must not go below 0, since CreateFromLayout takes a negative one as unknown and
    // would skip the check. A stated file size of 100 with pixels at 1078 gives 0, and the image
    // is refused as too short.
    return CreateFromLayout(file, PackedDib::ReadBmpLayout(file),
                            std::max<qint64>(0, qint64{fileSize} - qint64{bitsAt}), true);
}

// Shares the other section's array without copying pixels; the first of the two to call
// WritableBits makes its own copy. An empty source empties this section and returns false. The
// palette is not taken over but set to the default one.
bool clsDIBSection::CopyFrom(const clsDIBSection& other) {
    if (&other == this) {
        return !IsEmpty();
    }
    if (other.IsEmpty()) {
        Clear();
        return false;
    }
    m_header = other.m_header;
    m_colorTable = other.m_colorTable;
    m_colorCount = other.m_colorCount;
    m_rowSize = other.m_rowSize;
    m_file = other.m_file;
    m_bitsAt = other.m_bitsAt;
    m_changes.MarkAll();
    m_error.clear();
    return RebuildPalette();
}

// The pointer is good until the array is shared or replaced. Fetch it again after a CopyFrom in
// either direction, as writing through an old one would change both images. Changes are not
// recorded here, so the caller has to mark what it writes.
uint8_t* clsDIBSection::WritableBits() {
    if (!m_file.isDetached()) {
        // The copy's pages are made before the pixels are copied into them.
        QByteArray copy(m_file.size(), Qt::Uninitialized);
        platform::MakePicturePages(copy.data(), size_t(copy.size()));
        std::copy(m_file.cbegin(), m_file.cend(), copy.begin());
        m_file = std::move(copy);
    }
    return reinterpret_cast<uint8_t*>(m_file.data()) + m_bitsAt;
}

// r counts stored rows, with the bottom one first, and is not checked. What the caller writes
// through the pointer cannot be seen, so the whole image is marked as changed.
uint8_t* clsDIBSection::GetRowBits(int r) {
    m_changes.MarkAll();
    return WritableBits() + size_t(r) * size_t(m_rowSize);
}

// Starts a new record with no tile marked. An empty image stays marked as a whole, because it has
// no tiles to record.
void clsDIBSection::ForgetChanges() {
    m_changes.MarkAll();
    if (IsEmpty()) {
        return;
    }
    const int tile = Changes::kTile;
    // Rounded up, so that a last tile that is partly outside the image still counts: one pixel
    // more than a tile's width takes two tiles.
    m_changes.across = (GetWidth() + tile - 1) / tile;
    m_changes.tiles.assign(size_t(m_changes.across) * size_t((GetHeight() + tile - 1) / tile), 0);
    m_changes.all = false;
}

// Correct when this image equalled the original at the last ForgetChanges, since unmarked tiles
// are taken as still equal. Without usable records, or with another size or depth, it copies the
// whole original. Either way a new record starts.
bool clsDIBSection::RestoreChangesFrom(const clsDIBSection& original) {
    const bool sameLayout =
        !IsEmpty() && !original.IsEmpty() && original.GetWidth() == GetWidth() &&
        original.GetHeight() == GetHeight() && original.GetBitCount() == GetBitCount() &&
        original.m_bitsAt == m_bitsAt;
    if (m_changes.all || !sameLayout) {
        const bool restored = CopyFrom(original);
        ForgetChanges();
        return restored;
    }
    // The tiles written, row by row of the tile; whole bytes, which for fewer than 8 bits a
    // pixel take the neighbours' bits too, as the original has them.
    const int tile = Changes::kTile;
    const int bits = GetBitCount();
    uint8_t* to = nullptr;
    for (size_t index = 0; index < m_changes.tiles.size(); ++index) {
        if (m_changes.tiles[index] == 0) {
            continue;
        }
        // Fetched at the first changed tile, so an array shared with another section stays shared
        // when nothing was written.
        if (to == nullptr) {
            to = WritableBits();
        }
        // Tiles are numbered row by row: with 4 across, index 6 is column 2 of tile row 1.
        const int left = int(index % size_t(m_changes.across)) * tile;
        const int top = int(index / size_t(m_changes.across)) * tile;
        // The start is rounded down to a byte and the end up: at 1 bit a pixel, an image 10 pixels
        // wide ends after (10 + 7) / 8 = 2 bytes.
        const size_t first = size_t(left) * size_t(bits) / 8;
        const size_t end = std::min(
            size_t(m_rowSize), (size_t(std::min(left + tile, GetWidth())) * size_t(bits) + 7) / 8);
        for (int y = top; y < std::min(top + tile, GetHeight()); ++y) {
            // y counts from the top and the store from the bottom, so the row has to be converted.
            const size_t at =
                size_t(PackedDib::StoredRow(y, GetHeight(), false)) * size_t(m_rowSize);
            std::copy(original.Bits() + at + first, original.Bits() + at + end, to + at + first);
        }
    }
    // The tiles record pixels and not table entries, so the table is copied as a whole.
    m_colorTable = original.m_colorTable;
    m_error.clear();
    ForgetChanges();
    return RebuildPalette();
}

// Keeps the depth of formats whose rows match a DIB's after at most a simple conversion, and turns
// the others into 32 bits without alpha. A conversion that fails gives a null image, whose width
// of 0 HeaderFault refuses.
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
        // A DIB has the leftmost pixel in the highest bit, as Format_Mono does; MonoLSB has it in
        // the lowest.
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
        // BGR888 has the byte order of a 24-bit DIB: blue, green, red.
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
    const QList<QRgb> colors = source.colorTable();
    if (!Allocate(header, std::vector<QRgb>(colors.begin(), colors.end()))) {
        return false;
    }
    const auto row = size_t(m_rowSize);
    uint8_t* data = WritableBits();
    for (int y = 0; y < source.height(); ++y) {
        uint8_t* out = data + size_t(PackedDib::StoredRow(y, source.height(), false)) * row;
        // The source's rows may be padded differently from the store's; the shorter length is
        // copied and the rest of the row becomes 0, as Allocate leaves it undefined.
        const size_t taken = std::min<size_t>(row, size_t(source.bytesPerLine()));
        std::copy_n(source.constScanLine(y), taken, out);
        std::fill(out + taken, out + row, uint8_t(0));
        if (bits == 32) {
            for (size_t x = 3; x < row; x += 4) {
                out[x] = 0; // the fourth byte of a pixel is not alpha here
            }
        }
    }
    return RebuildPalette();
}

// The number of planes goes into the size of the default palette and not into the header. Depths
// without a colour table get a palette of 256 colours.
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
    if (!Allocate(header, {})) {
        return false;
    }
    std::fill_n(WritableBits(), size_t(m_rowSize) * size_t(height), uint8_t(0));
    const int colors = ColorsForBitCount(planes * bitCount);
    // Allocate was given no colours, so the table holds zeros until this call; it therefore comes
    // before the white fill.
    SetPalette(palette ? *palette : CreateDefaultPalette(colors == 0 ? 256 : colors));
    return FillAll(kPaletteWhite);
}

std::vector<QRgb> clsDIBSection::GetColorTable() const {
    return {m_colorTable.begin(), m_colorTable.begin() + m_colorCount};
}

// Changes the colours and leaves the pixels' indices alone, so the picture is recoloured. Surplus
// entries are ignored: 256 entries given to a 16-colour image set its 16. The bytes in m_file keep
// the old table until ToBmpFile puts the new one into its copy.
bool clsDIBSection::SetColorTable(int count, const QRgb* entries) {
    if (IsEmpty() || m_colorCount == 0 || count <= 0 || count > 256 || entries == nullptr) {
        return false;
    }
    std::copy_n(entries, std::min(count, m_colorCount), m_colorTable.begin());
    return true;
}

// m_palette keeps all the colours given, while the colour table takes as many as the depth holds.
// An empty palette or one above 256 colours brings back the default palette, leaves the table
// alone and returns false.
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

// Resets m_palette and not the colour table. It returns true so that the creating methods can end
// with it.
bool clsDIBSection::RebuildPalette() {
    m_palette = CreateDefaultPalette(256);
    return true;
}

int clsDIBSection::NearestColorIndex(QRgb color) const {
    return NearestIndex(m_colorTable.data(), m_colorCount, color);
}

// Gives the colour as this image can show it. A key must go through this before it is compared
// with pixels: in a black and white image a key of 250, 250, 250 becomes white and then matches
// the white pixels.
QRgb clsDIBSection::PaintColor(COLORREF color) const {
    const QRgb rgb = platform::ToQRgb(color);
    return m_colorCount > 0 ? m_colorTable[size_t(NearestColorIndex(rgb))] : rgb;
}

// Returns 0 for a point outside the image; GetPixel returns kInvalidColor there and lets the
// caller tell the two apart.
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

// Takes every step-th pixel, starting at the corner of the region after it is cut to the image.
// The size is rounded up: 10 columns at step 4 give 3, from columns 0, 4 and 8. The result is null
// when nothing is left of the region or there is no memory for it.
QImage clsDIBSection::ToImage(const Rect& region, int step) const {
    Rect r;
    if (IsEmpty() || step < 1 || !r.IntersectRect(region, Rect(0, 0, GetWidth(), GetHeight()))) {
        return {};
    }
    QImage image((r.Width() + step - 1) / step, (r.Height() + step - 1) / step,
                 QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    const DibPixels pixels(*this);
    const int bytes = GetBitCount() / 8;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int row = r.top + y * step;
        // For 24 and 32 bits the bytes are read directly, without a call for each pixel; the
        // smaller depths go through Read below.
        if (bytes >= 3) {
            // Blue, green and red bytes, 3 or 4 a pixel.
            const uint8_t* p = GetRowBits(int(PackedDib::StoredRow(row, GetHeight(), false))) +
                               size_t(r.left) * size_t(bytes);
            const size_t stride = size_t(bytes) * size_t(step);
            for (int x = 0; x < image.width(); ++x, p += stride) {
                line[x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            }
            continue;
        }
        for (int x = 0; x < image.width(); ++x) {
            line[x] = pixels.Read(r.left + x * step, row);
        }
    }
    return image;
}

// Both pictures must be 32-bit and of the same size, and must lie within the image when placed at
// the given point, as nothing is checked here.
void clsDIBSection::WriteChangedPixels(const QImage& before, const QImage& after, Point at) {
    DibPixels pixels(*this);
    for (int y = 0; y < after.height(); ++y) {
        const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* now = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x) {
            // Unchanged pixels keep their stored value. Encoding them again could alter it, for
            // instance where two table entries have the same colour. Alpha is left out of the
            // comparison.
            if ((was[x] ^ now[x]) & 0xFFFFFF) {
                pixels.Write(at.x + x, at.y + y, pixels.Encode(now[x]));
            }
        }
    }
}

// The picture has to be as large as the image, since it is compared with it pixel by pixel.
void clsDIBSection::ReplacePixels(const QImage& picture) {
    WriteChangedPixels(ToImage(), picture.convertToFormat(QImage::Format_RGB32), Point());
}

namespace {

// The source rectangle from the optional point and size, cut to the image.
Rect SourceRect(const clsDIBSection& dib, const Point* source, const Size* size) {
    // Without a size the extent is that of the whole image and is then cut: from column 10 of an
    // image 100 wide, 10 to 110 becomes 10 to 100.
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

namespace {

// What the painter can draw on, in its own coordinates: its device, within its clip.
QRect VisibleArea(const QPainter& dc) {
    QRect area(0, 0, dc.device()->width(), dc.device()->height());
    // Mapped back through the transform: on a device 300 wide and a painter moved right by 100,
    // the visible columns are -100 to 199.
    area = dc.worldTransform().inverted().mapRect(area);
    if (dc.hasClipping()) {
        // Rounded outwards, so that pixels the clip covers in part are kept.
        area &= dc.clipBoundingRect().toAlignedRect();
    }
    return area;
}

} // namespace

// Works back from the visible target to the source, at one pixel to one. Mirrored, with source
// columns 0 to 100 drawn at 0 and the first 30 visible, left is 100 - 30 = 70, so the last 30
// source columns are taken.
Rect clsDIBSection::VisibleSource(const QPainter& dc, const Rect& src, Point at, int flip) const {
    const QRect shown = VisibleArea(dc) & QRect(at.x, at.y, src.Width(), src.Height());
    if (shown.isEmpty()) {
        return {};
    }
    // Flipped, the picture's first rows or columns are drawn last.
    const int left = flip == kFlipMirror ? src.right - (shown.right() + 1 - at.x)
                                         : src.left + shown.left() - at.x;
    const int top = flip == kFlipUpsideDown ? src.bottom - (shown.bottom() + 1 - at.y)
                                            : src.top + shown.top() - at.y;
    return Rect(left, top, left + shown.width(), top + shown.height());
}

// Reports through shownSource and step which source pixels the returned picture stands for; the
// caller needs both to place it. The result is null when nothing of the target is visible.
QImage clsDIBSection::VisibleStretched(const QPainter& dc, const QRect& target, bool halftone,
                                       Rect& shownSource, int& step) const {
    const QRect shown = VisibleArea(dc) & target;
    if (shown.isEmpty() || target.width() <= 0 || target.height() <= 0) {
        return {};
    }
    // The source pixels under the part shown, two more on each side for smoothing, with
    // every step-th pixel taken when the picture is made smaller by step times or more;
    // the steps start at the picture's corner, so that scrolling does not move them.
    const double sx = double(GetWidth()) / target.width();
    const double sy = double(GetHeight()) / target.height();
    // The smaller ratio decides, so that neither direction loses more detail than the target does.
    // 1000 x 1000 pixels drawn at 240 x 300 have ratios of 4.17 and 3.33, which gives step 3.
    step = std::max(1, int(std::min(sx, sy)));
    // Smoothed, each pixel taken is the mean of four samples half a step apart.
    const int half = halftone && step >= 2 ? step / 2 : 0;
    // Two half steps have to make up a whole one, so an odd step goes down by one: 3 becomes 2,
    // with samples 1 apart.
    step = half > 0 ? 2 * half : step;
    const auto source = [&](double offset, double scale, int end) {
        return std::clamp(int(std::floor(offset * scale)), 0, end);
    };
    // The right and bottom get one step more because the positions are rounded down.
    Rect r(source(shown.left() - target.left(), sx, GetWidth()) - 2 * step,
           source(shown.top() - target.top(), sy, GetHeight()) - 2 * step,
           source(shown.right() + 1 - target.left(), sx, GetWidth()) + 3 * step,
           source(shown.bottom() + 1 - target.top(), sy, GetHeight()) + 3 * step);
    r.left = std::max(0, r.left / step * step);
    r.top = std::max(0, r.top / step * step);
    r.IntersectRect(r, Rect(0, 0, GetWidth(), GetHeight()));
    shownSource = r;
    if (half == 0) {
        return ToImage(r, step);
    }
    const QImage samples = ToImage(r, half);
    QImage image((samples.width() + 1) / 2, (samples.height() + 1) / 2, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* upper = reinterpret_cast<const QRgb*>(samples.constScanLine(2 * y));
        // With an odd number of samples the last row, and likewise the last column, is paired with
        // itself.
        const auto* lower = reinterpret_cast<const QRgb*>(
            samples.constScanLine(std::min(2 * y + 1, samples.height() - 1)));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = 2 * x, b = std::min(2 * x + 1, samples.width() - 1);
            const auto mean = [&](int shift) {
                // Adding 2 before dividing by 4 rounds to the nearest: 1, 2, 2 and 2 give 9 / 4 =
                // 2 and not 1.
                return int((((upper[a] >> shift) & 0xFF) + ((upper[b] >> shift) & 0xFF) +
                            ((lower[a] >> shift) & 0xFF) + ((lower[b] >> shift) & 0xFF) + 2) /
                           4);
            };
            line[x] = qRgb(mean(16), mean(8), mean(0));
        }
    }
    return image;
}

// False means that the source rectangle holds no pixels. Drawing wholly outside the visible area
// still counts as success.
bool clsDIBSection::Draw(QPainter& dc, int x, int y, const Point* source, const Size* size,
                         int flip) const {
    const Rect src = SourceRect(*this, source, size);
    if (src.IsRectEmpty()) {
        return false;
    }
    // Only the part the painter shows is taken from the store.
    const Rect shown = VisibleSource(dc, src, Point(x, y), flip);
    if (!shown.IsRectEmpty()) {
        // Mirrored, the distance from the right edge of the source becomes the distance from the
        // left edge of the target.
        const int left =
            flip == kFlipMirror ? x + src.right - shown.right : x + shown.left - src.left;
        const int top =
            flip == kFlipUpsideDown ? y + src.bottom - shown.bottom : y + shown.top - src.top;
        dc.drawImage(left, top, Flipped(ToImage(shown), flip));
    }
    return true;
}

void clsDIBSection::DrawStretched(QPainter& dc, int x, int y, int width, int height, bool halftone,
                                  platform::COLORREF key) const {
    Rect shown;
    int step = 1;
    QImage part = VisibleStretched(dc, QRect(x, y, width, height), halftone, shown, step);
    if (part.isNull()) {
        return;
    }
    if (key != platform::kColorNone) {
        part = WithoutKey(part, PaintColor(key));
    }
    // The part drawn where the whole picture stretched into the rectangle puts it.
    dc.save();
    // Set in the caller's coordinates, before the transform changes. The clip is needed because
    // the part can reach past the image: 10 columns at step 4 give 3 pixels, which are drawn as 12
    // columns.
    dc.setClipRect(QRect(x, y, width, height), Qt::IntersectClip);
    dc.setRenderHint(QPainter::SmoothPixmapTransform, halftone);
    dc.translate(x, y);
    // From here on one unit is one source pixel, so the part can be drawn at its source position.
    dc.scale(double(width) / GetWidth(), double(height) / GetHeight());
    dc.drawImage(QRectF(shown.left, shown.top, part.width() * step, part.height() * step), part);
    dc.restore();
}

// Returns true even when nothing of the target is visible.
bool clsDIBSection::StretchDraw(QPainter& dc, int x, int y, int width, int height,
                                bool& halftone) const {
    if (IsEmpty()) {
        return false;
    }
    DrawStretched(dc, x, y, width, height, halftone, platform::kColorNone);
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
    const Rect shown = VisibleSource(dc, src, Point(x, y), kFlipNone);
    if (!shown.IsRectEmpty()) {
        dc.drawImage(x + shown.left - src.left, y + shown.top - src.top,
                     WithoutKey(ToImage(shown), PaintColor(key)));
    }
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
    DrawStretched(dc, x, y, width, height, halftone, key);
    return true;
}

// Copies pixel by pixel between any two depths. The source rectangle must lie inside this image
// and the clip inside the target, since neither is checked here; the callers cut both beforehand.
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
        // Reported before the clip test, so that skipped rows count towards the progress as well.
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
            // Copying the index also keeps table entries of the same colour apart, which encoding
            // the colour could not do.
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
        // The caller's clip can narrow the target's area but not extend it, which keeps Blit's
        // writes inside the image.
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

// Scales through a QImage into a temporary 32-bit section, whose Draw then cuts it to the target
// and converts the colours. The temporary has to pass the size limits too, so a stretch to a very
// large size returns false.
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

/*
 * Turns an item's name, icon and data blocks into two stored forms and back. In the library file
 * the four parts lie apart and are found through a record of offsets: a setter zeroes the offset
 * of what it changes, WriteParts appends the parts at zero and a new record, and ReadParts follows
 * such a record. Serialize puts the whole item into one archive instead, the form meant for data
 * transfer. New icons go through SetIconBitmaps, and CreateIcon joins colour and mask again for
 * drawing.
 */
#include "library/CatalogObj.h"

#include "image/Dib.h"
#include "library/Catalog.h"
#include "library/LibraryFileAccess.h"
#include "platform/Archive.h"
#include "platform/ClipboardFormats.h"
#include "platform/Win1252.h"

#include <QBuffer>
#include <QIODevice>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

QUILLARET_IMPLEMENT_SERIAL(clsCatalogObj, platform::Serializable, 0);

using platform::Archive;
using platform::ArchiveError;

namespace {

using libraryfile::Damaged;

// Positions the file at an offset after the header that leaves at least `size` bytes.
void SeekChecked(QIODevice& file, uint32_t offset, qint64 size, const char* what) {
    // The sum is formed in 64 bits, so an offset near the 32-bit limit cannot wrap round and pass.
    // In a file of 1000 bytes a 16-byte record may start at 984 at the latest.
    if (offset < uint32_t(clsCatalog::kHeaderSize) || qint64{offset} + size > file.size()) {
        Damaged(QStringLiteral("%1 is not in the file").arg(QLatin1String(what)));
    }
    libraryfile::SeekOrFail(file, offset);
}

// The budget is the caller's running total, lowered in place; using it up to exactly 0 is still
// allowed.
void Charge(qint64& budget, qint64 bytes) {
    budget -= bytes;
    if (budget < 0) {
        Damaged(QStringLiteral("its items overlap one another"));
    }
}

// A bitmap read by reference; the archive hands out only objects it has just created
// here, since the references before it name other classes or the same bitmap.
std::unique_ptr<clsDib> ReadDib(Archive& ar) {
    return std::unique_ptr<clsDib>(ar.ReadObjectAs<clsDib>());
}

QImage MakeDibImage(const clsDib& dib) {
    QSize size;
    return dib.SelectIntoDC(&size);
}

} // namespace

clsCatalogObj::clsCatalogObj() = default;
clsCatalogObj::~clsCatalogObj() = default;

void clsCatalogObj::SetName(const QString& name) {
    m_strName = name;
    // Offset 0 marks the name as not stored, so the next WriteParts appends it; without this the
    // record would go on naming the old text.
    m_partOffsets[kNamePart] = 0;
}

// --- blocks ---

void clsCatalogObj::AddFormatBlock(uint32_t formatId, const QByteArray& data) {
    // Blocks of the same format are not merged here, unlike in SetBlock.
    m_blocks.push_back({formatId, platform::GetClipboardFormatName(formatId), data});
    m_partOffsets[kDataPart] = 0;
}

// The new block goes to the end, not into the old place: setting A in A, B, C gives B, C, A, so
// indexes taken earlier no longer hold.
int clsCatalogObj::SetBlock(const QString& name, const QByteArray& data) {
    RemoveBlock(name);
    m_blocks.push_back({0, name, data});
    m_partOffsets[kDataPart] = 0;
    return 0;
}

int clsCatalogObj::FindBlock(const QString& name) const {
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        if (m_blocks[i].formatName == name) {
            return int(i);
        }
    }
    return -1;
}

int clsCatalogObj::RemoveBlock(const QString& name) {
    const int index = FindBlock(name);
    if (index < 0) {
        return -1;
    }
    m_blocks.erase(m_blocks.begin() + index);
    m_partOffsets[kDataPart] = 0;
    return 0;
}

// --- icon ---

void clsCatalogObj::SetIconBitmaps(const QImage& colour, const QImage& mask) {
    // Both bitmaps are built before either member changes. If one conversion fails both are
    // dropped, so the item ends up with a whole icon or none.
    auto image = std::make_unique<clsDib>();
    auto bits = std::make_unique<clsDib>();
    QImage opaque;
    // Black in the mask means opaque, so an all-black picture stands in for a missing mask.
    if (mask.isNull()) {
        opaque = QImage(colour.size(), QImage::Format_RGB32);
        opaque.fill(Qt::black);
    }
    if (!image->CreateFromBitmap(colour, 24, false) ||
        !bits->CreateFromBitmap(mask.isNull() ? opaque : mask, 1, false)) {
        image.reset();
        bits.reset();
    }
    m_pImage = std::move(image);
    m_pMask = std::move(bits);
    m_partOffsets[kImagePart] = 0;
    m_partOffsets[kMaskPart] = 0;
}

bool clsCatalogObj::SetIconFromDib(const clsDib& image, const clsDib* mask, int size) {
    const QImage picture = MakeDibImage(image);
    if (picture.isNull() || size <= 0) {
        return false;
    }
    // One side too long is enough: a 64 x 16 picture at size 32 becomes 32 x 32, losing its
    // proportions, and its mask is not used.
    if (picture.width() > size || picture.height() > size) {
        SetIconBitmaps(picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        return true;
    }
    QImage colour(size, size, QImage::Format_RGB32);
    colour.fill(Qt::black);
    QImage bits(size, size, QImage::Format_RGB32);
    bits.fill(Qt::white);
    // A 16 x 16 picture at size 32 starts at (8, 8). With an odd difference the spare pixel falls
    // to the right and bottom: width 15 leaves 8 on the left and 9 on the right.
    const QRect area((size - picture.width()) / 2, (size - picture.height()) / 2, picture.width(),
                     picture.height());
    QPainter(&colour).drawImage(area.topLeft(), picture);
    const QImage givenMask = mask ? MakeDibImage(*mask) : QImage();
    QPainter maskPainter(&bits);
    // A mask of another size cannot be matched to the picture's pixels, so the picture's whole
    // rectangle then counts as opaque.
    if (!givenMask.isNull() && givenMask.size() == picture.size()) {
        maskPainter.drawImage(area.topLeft(), givenMask);
    } else {
        maskPainter.fillRect(area, Qt::black);
    }
    maskPainter.end();
    SetIconBitmaps(colour, bits);
    return true;
}

void clsCatalogObj::SetIconFromHandle(const QImage& icon) {
    if (icon.isNull()) {
        m_pImage.reset();
        m_pMask.reset();
        // The missing bitmaps must be stored too: with the old offsets kept, the next record would
        // bring the removed icon back.
        m_partOffsets[kImagePart] = 0;
        m_partOffsets[kMaskPart] = 0;
        return;
    }
    // This format gives one QRgb with plain alpha per pixel, which the row casts below rely on.
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    QImage colour(argb.size(), QImage::Format_RGB32);
    QImage bits(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* c = reinterpret_cast<QRgb*>(colour.scanLine(y));
        auto* m = reinterpret_cast<QRgb*>(bits.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Alpha is cut to on or off: 0x80102030 becomes colour 0xFF102030 with a black mask
            // pixel, while 0x7F102030 becomes black with a white mask pixel.
            const bool opaque = qAlpha(in[x]) >= 128;
            c[x] = opaque ? (in[x] | 0xFF000000u) : 0xFF000000u;
            m[x] = opaque ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
    SetIconBitmaps(colour, bits);
}

QImage clsCatalogObj::CreateIcon() const {
    if (!m_pImage || !m_pMask) {
        return {};
    }
    const QImage colour = MakeDibImage(*m_pImage);
    QImage bits = MakeDibImage(*m_pMask);
    if (colour.isNull() || bits.isNull()) {
        return {};
    }
    if (bits.size() != colour.size()) {
        // Scaling without smoothing adds no grey values between black and white along the mask's
        // edges.
        bits = bits.scaled(colour.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // The alpha channel is needed here because the loop below clears masked pixels to fully
    // transparent.
    QImage icon = colour.convertToFormat(QImage::Format_ARGB32);
    bits = bits.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < icon.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(icon.scanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(bits.constScanLine(y));
        for (int x = 0; x < icon.width(); ++x) {
            if (qGray(m[x]) >= 128) {
                out[x] = 0; // white in the mask: transparent
            }
        }
    }
    return icon;
}

void clsCatalogObj::DrawIcon(QPainter& dc, int x, int y, int size) const {
    const QImage icon = CreateIcon();
    if (icon.isNull() || size <= 0) {
        return;
    }
    dc.drawImage(x, y, icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// --- the library file ---

bool clsCatalogObj::IsStoredWhole() const {
    // 0 can serve as the "not stored" mark because parts lie after the file's header.
    return std::all_of(m_partOffsets.begin(), m_partOffsets.end(),
                       [](uint32_t offset) { return offset != 0; });
}

// After a mere SetName this appends the name and a record with one new and three old offsets. Each
// part gets its own archive because ReadParts opens a fresh one at each offset.
uint32_t clsCatalogObj::WriteParts(QIODevice& file) {
    for (int part = 0; part < kPartCount; ++part) {
        if (m_partOffsets[size_t(part)] != 0) {
            continue;
        }
        const uint32_t offset = libraryfile::SeekToEnd(file);
        Archive ar(&file, Archive::Mode::Store);
        switch (part) {
        case kNamePart:
            ar.WriteString(m_strName);
            break;
        case kImagePart:
            ar.WriteObject(m_pImage.get());
            break;
        case kMaskPart:
            ar.WriteObject(m_pMask.get());
            break;
        default:
            SerializeBlocks(ar);
            break;
        }
        // Noted only after the write, so a part whose writing throws stays marked as not stored
        // and is tried again next time.
        m_partOffsets[size_t(part)] = offset;
    }
    // A record is appended on every call, even when no part was. Its four 32-bit offsets in the
    // order of Part make up the 16 bytes of kRecordSize.
    const uint32_t record = libraryfile::SeekToEnd(file);
    Archive ar(&file, Archive::Mode::Store);
    for (uint32_t offset : m_partOffsets) {
        ar.WriteU32(offset);
    }
    return record;
}

void clsCatalogObj::ReadParts(QIODevice& file, uint32_t recordOffset, qint64& budget) {
    SeekChecked(file, recordOffset, kRecordSize, "an item");
    Charge(budget, kRecordSize);
    // The offsets stay local until all four parts are read, so a damaged part leaves m_partOffsets
    // as it was.
    PartOffsets offsets{};
    {
        Archive ar(&file, Archive::Mode::Load);
        for (uint32_t& offset : offsets) {
            offset = ar.ReadU32();
        }
    }
    for (int part = 0; part < kPartCount; ++part) {
        const uint32_t offset = offsets[size_t(part)];
        // A part's length is not known before it is read, so only its first byte is checked here.
        SeekChecked(file, offset, 1, "a part of an item");
        Archive ar(&file, Archive::Mode::Load);
        switch (part) {
        case kNamePart:
            m_strName = ar.ReadString();
            break;
        case kImagePart:
            m_pImage = ReadDib(ar);
            break;
        case kMaskPart:
            m_pMask = ReadDib(ar);
            break;
        default:
            SerializeBlocks(ar);
            break;
        }
        // The charge is the distance the file moved: a part from 100 to 140 costs 40. A part named
        // by two items is paid for twice.
        Charge(budget, file.pos() - offset);
    }
    m_partOffsets = offsets;
}

// --- the clipboard form ---

void clsCatalogObj::SerializeBlocks(Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(m_blocks.size()));
        for (const Block& block : m_blocks) {
            ar.WriteU32(block.formatId);
        }
        ar.WriteCount(uint32_t(m_blocks.size()));
        for (const Block& block : m_blocks) {
            ar.WriteString(block.formatName);
        }
        ar.WriteCount(uint32_t(m_blocks.size()));
        for (const Block& block : m_blocks) {
            ar.WriteU32(uint32_t(block.data.size()));
        }
        for (const Block& block : m_blocks) {
            ar.WriteBytes(block.data);
        }
        return;
    }
    // Each block takes at least a format id, an empty name and a size in the arrays.
    const uint32_t count = ar.ReadCount(4 + 1 + 4);
    std::vector<Block> blocks(count);
    for (Block& block : blocks) {
        block.formatId = ar.ReadU32();
    }
    // The least size per block shrinks as columns are read: here an empty name and a size are
    // still to come, and at the next count only the size.
    if (ar.ReadCount(1 + 4) != count) {
        Damaged(QStringLiteral("the contents of an item are listed inconsistently"));
    }
    for (Block& block : blocks) {
        block.formatName = ar.ReadString();
    }
    if (ar.ReadCount(4) != count) {
        Damaged(QStringLiteral("the contents of an item are listed inconsistently"));
    }
    std::vector<uint32_t> sizes(count);
    for (uint32_t& size : sizes) {
        size = ar.ReadU32();
    }
    for (uint32_t i = 0; i < count; ++i) {
        blocks[i].data = ar.ReadBytes(sizes[i]);
    }
    // Replaced only now, so an error during loading leaves the old blocks in place.
    m_blocks = std::move(blocks);
}

void clsCatalogObj::SerializeIcon(Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteObject(m_pImage.get());
        ar.WriteObject(m_pMask.get());
        return;
    }
    std::unique_ptr<clsDib> image = ReadDib(ar);
    std::unique_ptr<clsDib> mask = ReadDib(ar);
    // Both references come from one archive, so the second can name the first bitmap. One pointer
    // must let go before Damaged throws, or the bitmap would be deleted twice. Two null references
    // are fine and mean no icon.
    if (image && mask.get() == image.get()) {
        (void)mask.release(); // the same bitmap twice: owned once
        Damaged(QStringLiteral("the icon of an item is mixed up"));
    }
    m_pImage = std::move(image);
    m_pMask = std::move(mask);
}

// Part offsets are neither written nor changed here, as they only have meaning within a library
// file.
void clsCatalogObj::Serialize(Archive& ar) {
    SerializeBlocks(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_strName);
    } else {
        m_strName = ar.ReadString();
    }
    SerializeIcon(ar);
}

// --- data transfer ---

void clsCatalogObj::CacheAsLibraryObject(QMimeData& source) const {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    ar.WriteObject(this);
    source.setData(QLatin1String(platform::kLibraryObjectMimeType), buffer.data());
}

// A format already offered keeps its first data, as a data source answers with the first
// entry of a format: a block named "Library Object" never replaces the item itself.
void clsCatalogObj::CacheBlock(QMimeData& source, int index) const {
    // The index is not checked; it must be from 0 to GetBlockCount() - 1.
    const Block& block = m_blocks[size_t(index)];
    // A name takes precedence over the number, which counts only for blocks without a name.
    if (!block.formatName.isEmpty()) {
        const QString mime = platform::MimeTypeOfFormatName(block.formatName);
        if (!source.hasFormat(mime)) {
            source.setData(mime, block.data);
        }
        return;
    }
    if (block.formatId == platform::CF_TEXT && !source.hasText()) {
        // Text ends at its first zero byte, so "abc", a zero and "xyz" offer "abc"; without a zero
        // all of it is offered.
        const qsizetype end = block.data.indexOf('\0');
        source.setText(platform::FromWin1252(end < 0 ? block.data : block.data.left(end)));
    } else if (block.formatId == platform::CF_DIB && !source.hasImage()) {
        clsDib picture;
        // Data that cannot be decoded as a picture offers nothing.
        if (picture.CreateFromPackedDib(block.data)) {
            const QImage image = MakeDibImage(picture);
            if (!image.isNull()) {
                source.setImageData(image);
            }
        }
    }
}

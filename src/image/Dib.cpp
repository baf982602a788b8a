/*
 * Keeps a picture as the bytes of a whole BMP file and decodes them anew for each draw. Images,
 * painters, packed DIBs, files and archives are all brought into that one byte array, with the bit
 * count kept beside it. The accessors read header fields at fixed offsets and test only for an
 * empty array, so they rely on bytes being checked before they are kept; the creating methods
 * leave the object empty when they fail.
 */
#include "image/Dib.h"

#include "platform/Archive.h"
#include "platform/ByteOrder.h"
#include "platform/PackedDib.h"
#include "platform/StringTable.h"
#include "platform/imagekit/DibDecoder.h"
#include "platform/imagekit/IconDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/PictureReader.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <array>
#include <new>

QUILLARET_IMPLEMENT_SERIAL(clsDib, platform::Serializable, 0);

using platform::COLORREF;
using platform::U32At;

namespace {

constexpr int kFileHeader = platform::PackedDib::kFileHeaderSize;
constexpr int kMinImage = kFileHeader + platform::PackedDib::kInfoHeaderSize;
// "Bitmaps (*.ico, *.bmp, *.dib)|*.ico; *.bmp;*.dib||": the types read here.
constexpr unsigned kBitmapFilter = 26649;

// True when the file's extension (from the first '.' of its name) is one of the
// filter's first field, each '.' there starting a candidate as long as the extension.
bool IsOwnType(const QString& fileName) {
    // The name scan.BMP gives .BMP and matches. The name scan.v2.bmp gives .v2.bmp, which does
    // not, so such a file counts as foreign. A name without a dot, or starting with one, is never
    // an own type.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    if (dot <= 0) {
        return false;
    }
    const QString ext = fileName.mid(dot);
    const QString field =
        platform::StringTable::Text(kBitmapFilter).section(QLatin1Char('|'), 0, 0);
    for (qsizetype i = field.indexOf(QLatin1Char('.')); i >= 0;
         i = field.indexOf(QLatin1Char('.'), i + 1)) {
        if (field.mid(i, ext.size()).compare(ext, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

int DepthOf(const QImage& image) {
    switch (image.depth()) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
        return image.depth();
    default:
        return 32;
    }
}

} // namespace

clsDib::clsDib(QPainter& dc, int bitCount, bool rle) {
    CreateFromDC(dc, bitCount, rle);
}

void clsDib::Free() {
    m_data.clear();
    m_nBitCount = 0;
}

// The offset counts from the start of the info header, behind the file header. An empty object
// answers 0, which is how its width and height become 0.
uint32_t clsDib::HeaderField(int offset) const {
    return m_data.isEmpty() ? 0 : U32At(m_data, kFileHeader + offset);
}

int clsDib::GetWidth() const {
    return static_cast<int32_t>(HeaderField(4));
}
int clsDib::GetHeight() const {
    // The field is signed: a BMP whose rows run from top to bottom stores a negative height, and
    // it is returned as such.
    return static_cast<int32_t>(HeaderField(8));
}

bool clsDib::IsCompressed() const {
    return m_bAuxFlag || HeaderField(16) != 0;
}

QByteArray clsDib::GetBits() const {
    // The word at offset 10 of the file header says where the pixels start. Everything from there
    // to the end of the data is returned, including bytes that may follow the last row.
    return m_data.isEmpty() ? QByteArray() : m_data.mid(U32At(m_data, 10));
}

QByteArray clsDib::GetBitmapInfo() const {
    // The 40 bytes of the info header and the first 4-byte entry of the colour table.
    return m_data.isEmpty() ? QByteArray() : m_data.mid(kFileHeader, 44);
}

QByteArray clsDib::GetInfoHeader() const {
    return m_data.isEmpty() ? QByteArray() : m_data.mid(kFileHeader, 40);
}

void clsDib::SetMonoColors(COLORREF c0, COLORREF c1) {
    // Both colours lie directly behind the headers, so the data must reach 14 + 40 + 8 = 62 bytes.
    // An image of another depth, or a shorter one, is left as it is.
    if (m_nBitCount != 1 || m_data.size() < kMinImage + 8) {
        return;
    }
    // Asking for writable data detaches the byte array, so an object that shares the bytes through
    // CopyFrom keeps its own colours.
    qToLittleEndian<uint32_t>(c0, m_data.data() + kMinImage);
    qToLittleEndian<uint32_t>(c1, m_data.data() + kMinImage + 4);
}

bool clsDib::GetMonoColors(COLORREF* c0, COLORREF* c1) const {
    if (m_nBitCount != 1 || m_data.size() < kMinImage + 8) {
        return false;
    }
    *c0 = U32At(m_data, kMinImage);
    *c1 = U32At(m_data, kMinImage + 4);
    return true;
}

bool clsDib::CreateFromBitmap(const QImage& bitmap, int bitCount, bool rle) {
    Free();
    if (bitmap.isNull()) {
        return false;
    }
    const bool known = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                       bitCount == 24 || bitCount == 32;
    try {
        // A bit count that BMP does not know, such as 0, means the image's own depth; an image
        // deeper than 32 bits is stored with 32.
        const int bits = known ? bitCount : DepthOf(bitmap);
        m_data = platform::PackedDib::BmpFileFromImage(bitmap, bits, rle);
        m_nBitCount = bits;
    } catch (const std::bad_alloc&) {
        Free();
        return false;
    }
    return true;
}

bool clsDib::CreateFromDC(QPainter& dc, int bitCount, bool rle) {
    QPaintDevice* device = dc.device();
    // Only a painter working on a QImage has pixels that can be taken here, and the cast below is
    // valid only because of this test. Any other device leaves the object empty.
    if (device == nullptr || device->devType() != QInternal::Image) {
        Free();
        return false;
    }
    return CreateFromBitmap(*static_cast<QImage*>(device), bitCount, rle);
}

bool clsDib::CreateFromPackedDib(const QByteArray& packed) {
    Free();
    try {
        const platform::PackedDib dib = platform::PackedDib::FromPacked(packed);
        m_data = dib.ToBmpFile();
        m_nBitCount = dib.BitCount();
        return true;
    } catch (const platform::imagekit::ImageKitError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void clsDib::CopyFrom(const clsDib* other) {
    Free();
    // A null source empties the picture but keeps this object's loader and flag. An empty source
    // still hands over its own.
    if (other == nullptr) {
        return;
    }
    if (!other->m_data.isEmpty()) {
        m_data = other->m_data;
        m_nBitCount = other->m_nBitCount;
    }
    m_pfnLoader = other->m_pfnLoader;
    m_bAuxFlag = other->m_bAuxFlag;
}

bool clsDib::TakeBmpFileImage(QByteArray data) {
    if (data.size() > platform::imagekit::kMaxPictureFileBytes) {
        Free();
        return false;
    }
    return CreateFromBmpFileImage(std::move(data));
}

bool clsDib::CreateFromBmpFileImage(QByteArray data) {
    Free();
    uint32_t fileSize = 0; // not used
    uint32_t offBits = 0;
    if (data.size() < kMinImage ||
        !platform::PackedDib::ReadBmpFileHeader(data, fileSize, offBits)) {
        return false;
    }
    // The pixels may not start inside the headers or behind the end of the data. An offset equal
    // to the size passes, and GetBits is then empty.
    if (offBits < uint32_t(kMinImage) || offBits > uint32_t(data.size())) {
        return false;
    }
    m_data = std::move(data);
    // The bit count is a 16-bit word, and the read also picks up the lower half of the compression
    // field behind it. For the bytes 08 00 01 00 the word is 0x00010008, and the mask leaves 8.
    m_nBitCount = int(U32At(m_data, kFileHeader + 14) & 0xFFFF);
    return true;
}

bool clsDib::LoaderReads(const QString& path) const {
    return m_pfnLoader != nullptr && !IsOwnType(QFileInfo(path).fileName());
}

// Three readers are tried in turn: the loader for foreign types, then the icon decoder, then the
// file as a plain BMP. The first two give an image that is converted, while a BMP keeps its bytes.
// Whichever way it ends, the old picture is gone.
bool clsDib::ReadFromFile(QFile& file, COLORREF* keyColour, int flag) {
    QImage bitmap;
    if (LoaderReads(file.fileName())) {
        m_pfnLoader(file, keyColour, flag, bitmap);
    }
    if (bitmap.isNull()) {
        bitmap = LoadIconAsDibSection(file.fileName(), keyColour);
    }
    if (!bitmap.isNull()) {
        return CreateFromBitmap(bitmap, DepthOf(bitmap), false);
    }
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly)) {
        Free();
        return false;
    }
    // The caller may pass a file that is already open, and the loader may have read from it, so
    // the position is not known here.
    file.seek(0);
    // A bitmap file is kept as it is, so one larger than any picture file is not read.
    const qint64 size = file.size();
    if (size < kMinImage || size > platform::imagekit::kMaxPictureFileBytes) {
        Free();
        return false;
    }
    try {
        QByteArray data = file.read(size);
        if (data.size() != size) {
            Free();
            return false;
        }
        return TakeBmpFileImage(std::move(data));
    } catch (const std::bad_alloc&) {
        Free();
        return false;
    }
}

QImage clsDib::LoadIconAsDibSection(const QString& path, COLORREF* keyColour) {
    QFile file(path);
    // The limit is 16 * 1024 * 1024 = 16777216 bytes; a larger file is not tried as an icon.
    if (!file.open(QIODevice::ReadOnly) || file.size() > (qint64(16) << 20)) {
        return {};
    }
    QImage icon;
    try {
        platform::imagekit::ImageBudget budget;
        // Fast scaling picks existing pixels and blends none, so the colours counted below are the
        // icon's own.
        icon = platform::imagekit::DecodeIcon(file.readAll(), budget)
                   .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } catch (const platform::imagekit::ImageKitError&) {
        return {};
    }
    // Counts how often the icon uses each of these sixteen colours, to find one that can stand for
    // transparency. Fully transparent pixels are left out of the count.
    static const std::array<COLORREF, 16> candidates = {
        0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000080, 0x0000FF, 0x008080, 0x00FFFF,
        0x008000, 0x00FF00, 0x808000, 0xFFFF00, 0x800000, 0xFF0000, 0x800080, 0xFF00FF};
    std::array<int, 16> uses{};
    bool anyTransparent = false;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = icon.pixel(x, y);
            if (qAlpha(p) == 0) {
                anyTransparent = true;
                continue;
            }
            const COLORREF c = platform::FromQRgb(p);
            for (size_t i = 0; i < candidates.size(); ++i) {
                uses[i] += candidates[i] == c ? 1 : 0;
            }
        }
    }
    // Without a fully transparent pixel the key stays unset and the caller's variable is not
    // written.
    COLORREF key = platform::kColorNone;
    if (anyTransparent) {
        // The first colour the icon does not use becomes the key, starting behind black: if white
        // occurs and 0x808080 does not, the key is 0x808080.
        for (size_t i = 1; i < candidates.size() && platform::IsColorNone(key); ++i) {
            if (uses[i] == 0) {
                key = candidates[i];
            }
        }
        if (platform::IsColorNone(key)) {
            // With no unused colour left, the least used of all sixteen is taken, the first one on
            // a tie. Opaque pixels of that colour can then no longer be told from transparent
            // ones.
            key = candidates[size_t(std::min_element(uses.begin(), uses.end()) - uses.begin())];
        }
        *keyColour = key;
    }
    QImage result(32, 32, QImage::Format_RGB888);
    // The icon is drawn over this ground, so its fully transparent pixels come out in the key
    // colour. With no key the ground is black.
    result.fill(platform::ToQColor(platform::IsColorNone(key) ? 0 : key));
    QPainter painter(&result);
    painter.drawImage(0, 0, icon);
    return result;
}

// The checks at loading cover only the headers and the bits offset, so the pixels can still fail
// to decode. The image is then null, and the drawing methods return false.
QImage clsDib::Decode() const {
    if (m_data.isEmpty()) {
        return {};
    }
    try {
        platform::imagekit::ImageBudget budget;
        return platform::imagekit::DecodeBmp(m_data, budget);
    } catch (const platform::imagekit::ImageKitError&) {
        return {};
    }
}

bool clsDib::Draw(QPainter& dc, int x, int y) const {
    const QImage image = Decode();
    if (image.isNull()) {
        return false;
    }
    dc.drawImage(x, y, image);
    return true;
}

bool clsDib::StretchDraw(QPainter& dc, int x, int y, int width, int height) const {
    const QImage image = Decode();
    if (image.isNull()) {
        return false;
    }
    dc.drawImage(QRect(x, y, width, height), image);
    return true;
}

QImage clsDib::SelectIntoDC(QSize* size) const {
    const QImage image = Decode();
    *size = image.isNull() ? QSize(0, 0) : image.size();
    return image;
}

void clsDib::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteU32(static_cast<uint32_t>(m_data.size()));
        ar.WriteBytes(m_data);
        return;
    }
    const uint32_t size = ar.ReadU32();
    if (size == 0) {
        return;
    }
    // Refuses a count beyond the data before allocating; a picture too large for the
    // memory left is the reader's out-of-memory failure.
    QByteArray data = ar.ReadBytes(size);
    // A stored image whose headers or bits offset do not fit it stays out: the object
    // is left empty and the archive goes on after its bytes.
    // The signature is not tested when loading: one that differs is checked with the BMP
    // signature on a copy (the bytes the program writes have it, and are not copied).
    QByteArray stored = data;
    if (data.size() >= kMinImage && !platform::PackedDib::HasBmpSignature(data)) {
        platform::PackedDib::PutBmpSignature(stored);
    }
    // The check runs on the copy, but the bytes kept are those read, so saving again writes the
    // same signature back. The bit count taken from the copy still holds, since only the signature
    // can differ.
    if (TakeBmpFileImage(stored)) {
        m_data = std::move(data);
    }
}

#pragma once
// A packed device-independent bitmap: a 40-byte BITMAPINFOHEADER, the colour table and
// the pixel bits (rows bottom-up, each padded to 4 bytes), held as its little-endian
// bytes. It is the transfer form of bitmaps between the parts of the program (export
// rasters, clipboard images, imported frames, rotated images) and the body of BMP
// files, which it reads and writes. Its reader is the one place that finds the parts of
// a DIB as other programs write it: the longer info headers and bit fields included.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class QIODevice;

namespace platform {

class PackedDib {
public:
    static constexpr uint32_t kInfoHeaderSize = 40;
    static constexpr uint32_t kFileHeaderSize = 14;
    enum Compression : uint32_t {
        BI_RGB = 0,
        BI_RLE8 = 1,
        BI_RLE4 = 2,
        BI_BITFIELDS = 3,
        BI_ALPHABITFIELDS = 6,
    };

    // The bytes of one row of pixels: whole 32-bit words. At most 2^44 for any 32-bit width
    // and 16-bit bit count; negative for a negative width.
    static constexpr int64_t RowBytes(int64_t width, int bitCount) {
        return (width * bitCount + 31) / 32 * 4;
    }
    // Where row y of the picture (0 the top one) is stored among its rows: rows are stored
    // bottom-up, unless the header's negative height says top-down.
    static constexpr int64_t StoredRow(int64_t y, int64_t rows, bool topDown) {
        return topDown ? y : rows - 1 - y;
    }

    // The 14-byte file header of a BMP file image: "BM", the file's size, two reserved
    // zero words and the offset of the bits.
    static QByteArray BmpFileHeader(uint32_t fileSize, uint32_t bitsAt);
    // Whether the bytes start with the "BM" of a BMP file (the rest of its header unread).
    static bool HasBmpSignature(const QByteArray& bytes);
    // The same for the first two bytes at p.
    static bool HasBmpSignature(const uint8_t* p);
    // Writes the signature over the first two bytes, which must be there.
    static void PutBmpSignature(QByteArray& bytes);
    // Why bytes that ReadBmpFileHeader refuses hold no BMP file.
    static constexpr const char* kNoBmpFileHeader =
        "it does not start with \"BM\" and a file header";
    // The file header's fields: the file's stated size and the offset of its bits; false
    // when the bytes do not start with "BM" and a whole file header.
    static bool ReadBmpFileHeader(const QByteArray& bytes, uint32_t& fileSize, uint32_t& bitsAt);

    // The fields of a 40-byte info header that the program writes: one plane, no
    // resolution, all colours important.
    struct InfoHeader {
        int32_t width = 0;
        int32_t height = 0; // negative for rows stored top-down
        int bitCount = 0;
        uint32_t compression = BI_RGB;
        uint32_t sizeImage = 0;
        uint32_t colorsUsed = 0;
    };
    static void AppendInfoHeader(QByteArray& out, const InfoHeader& header);
    // Colour-table entries (RGBQUAD: blue, green, red, a zero byte).
    static void AppendColorTable(QByteArray& out, const QRgb* colors, size_t count);
    static void PutTableColor(uint8_t* entry, QRgb color);
    // The opaque colour of an entry of entryBytes (4, or 3 for the RGBTRIPLEs of OS/2).
    static QRgb TableColor(const uint8_t* entry) { return qRgb(entry[2], entry[1], entry[0]); }
    static std::vector<QRgb> ReadColorTable(const uint8_t* table, size_t count, int entryBytes = 4);

    // The fields of a DIB header in any of the forms bitmaps are written with: the OS/2
    // core header (12 bytes: 16-bit sizes, colours of three bytes), the OS/2 2.x headers
    // (16 and 64 bytes) and the info headers of 40, 52, 56, 108 and 124 bytes, whose colour
    // masks follow their first 40 bytes (three from 52 bytes on, four from 56).
    struct HeaderFields {
        uint32_t size = 0;
        int32_t width = 0;
        int32_t height = 0; // negative for rows stored top-down
        int planes = 0;
        int bitCount = 0;
        uint32_t compression = BI_RGB;
        uint32_t sizeImage = 0;
        uint32_t colorsUsed = 0;
        uint32_t colorsImportant = 0;
        int maskCount = 0; // masks the header itself holds
        std::array<uint32_t, 4> masks{};
        int tableEntryBytes = 4;
    };
    // Whether a header of the size is an info header (40, 52, 56, 108 or 124 bytes).
    static bool IsInfoHeaderSize(uint32_t size);
    // Reads the header at p, of which size bytes are there. Null, or why it cannot be read
    // ("its header is incomplete", "its header size is unknown").
    static const char* ReadHeaderFields(const uint8_t* p, size_t size, HeaderFields& fields);

    // Where the parts of a DIB lie in a byte array, read from its info header: 40 bytes,
    // or one of the longer forms of 52, 56, 108 and 124 bytes whose colour masks follow
    // the first 40. Every part is checked against the bytes present; nothing is copied.
    struct Layout {
        int32_t width = 0;
        int32_t height = 0; // negative for rows stored top-down
        int bitCount = 0;
        uint32_t compression = BI_RGB;
        // Red, green, blue and alpha masks of 16 and 32-bit pixels: the bit fields, or
        // the plain layouts of BI_RGB (5-5-5 and 8-8-8, no alpha).
        std::array<uint32_t, 4> masks{};
        qsizetype headerAt = 0;
        uint32_t headerSize = 0;
        // The colour table: RGBQUADs, a mere hint for palette displays above 8 bits.
        qsizetype tableAt = 0;
        uint32_t tableEntries = 0;
        // The bits: |height| padded rows when uncompressed, else the stated image size.
        qsizetype bitsAt = 0;
        qsizetype bitsSize = 0;
        // Why the bytes hold no DIB ("its bits are shorter than its header says");
        // empty when they do.
        QString fault;

        // True when the masks are those of BI_RGB at 16 or 32 bits (alpha aside), so the
        // bits read as plain pixels.
        bool HasPlainMasks() const;
    };
    // The DIB whose header starts at headerAt; its bits at bitsAt, or right after the
    // colour table when bitsAt is negative.
    static Layout ReadLayout(const QByteArray& data, qsizetype headerAt, qint64 bitsAt = -1);
    // The DIB of a BMP file image: "BM", the file header, the DIB with its bits at the
    // file's pixel offset.
    static Layout ReadBmpLayout(const QByteArray& file);

    PackedDib() = default;

    // The picture at a bit count of 1, 4, 8, 16 (5-5-5), 24 or 32. One bit is black and
    // white (each pixel the nearer); at 4 and 8 bits up to 2^bits colours are kept
    // exactly in the colour table, more are reduced (8 bits: Qt's reduction, 4 bits: the
    // 16 standard colours). With rle, 4 and 8-bit pictures are stored BI_RLE4 and BI_RLE8.
    static PackedDib FromImage(const QImage& image, int bitCount = 24, bool rle = false);
    // FromImage(...).ToBmpFile(), made in one buffer.
    static QByteArray BmpFileFromImage(const QImage& image, int bitCount = 24, bool rle = false);
    // A packed DIB as stored (the clipboard's form), with any header ReadLayout reads.
    // A longer header becomes the 40-byte one, followed by its bit fields (BI_ALPHABITFIELDS
    // when it has an alpha mask); a 40-byte DIB is kept byte for byte.
    // imagekit::ImageKitError when the header, colour table or bits do not fit the data.
    static PackedDib FromPacked(const QByteArray& bytes);
    // The DIB of a BMP file image ("BM", file header, DIB), its bits read at the file's
    // pixel offset. ImageKitError when damaged.
    static PackedDib FromBmpFile(const QByteArray& file);
    // The DIB a layout found in data, made as FromPacked makes it; ImageKitError for a
    // layout with a fault.
    static PackedDib FromLayout(const QByteArray& data, const Layout& dib);

    bool IsNull() const { return m_bytes.isEmpty(); }
    const QByteArray& Bytes() const { return m_bytes; }

    // Header fields.
    int32_t Width() const { return static_cast<int32_t>(Field(4)); }
    int32_t Height() const { return static_cast<int32_t>(Field(8)); }
    int BitCount() const { return static_cast<int>(Field(14) & 0xFFFF); }
    uint32_t CompressionType() const { return Field(16); }
    uint32_t SizeImage() const { return Field(20); }
    uint32_t ClrUsed() const { return Field(32); }

    // Colour-table entries: biClrUsed, or 2^bits up to 8 bits, plus the three masks of
    // BI_BITFIELDS (four of BI_ALPHABITFIELDS), as the system counts them behind a 40-byte
    // header; UINT32_MAX for a count beyond 32 bits.
    static uint32_t ColorEntries(const QByteArray& header);
    // biSizeImage, or |height| x row bytes when it is 0.
    static uint32_t ImageSize(const QByteArray& header);
    // Bytes of the header and colour table: 40 + 4 x ColorEntries.
    uint32_t HeaderBytes() const { return kInfoHeaderSize + 4 * ColorEntries(m_bytes); }
    // The pixel bits.
    QByteArray Bits() const { return m_bytes.mid(HeaderBytes()); }

    // The rows of the bits in the picture's order: the top row and the step from a row to
    // the one below it. A null top for compressed bits or bits cut short.
    struct Rows {
        const uint8_t* top = nullptr;
        ptrdiff_t step = 0;
    };
    Rows PictureRows() const;
    // The colour table's entries (up to 8 bits a pixel; none above).
    std::vector<QRgb> ColorTable() const;

    // The picture as RGB32 (ARGB32 when bit fields give alpha).
    QImage ToImage() const;

    // A BMP file image of this DIB: "BM", bfSize = the whole size, reserved 0,
    // bfOffBits = 14 + HeaderBytes(), then the DIB.
    QByteArray ToBmpFile() const;
    // Writes ToBmpFile() to the device; false when the device takes fewer bytes.
    bool WriteBmp(QIODevice& device) const;
    // Saves as a .bmp file, replacing the file only when all is written.
    bool SaveDibAsBmpFile(const QString& path) const;

private:
    explicit PackedDib(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    uint32_t Field(int offset) const;

    QByteArray m_bytes;
};

} // namespace platform

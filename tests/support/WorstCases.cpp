#include "support/WorstCases.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <png.h>
#include <vector>

namespace worstcase {
namespace {

void U8(QByteArray& out, int v) {
    out.append(char(v & 0xFF));
}

void U16LE(QByteArray& out, int v) {
    U8(out, v);
    U8(out, v >> 8);
}

void U32LE(QByteArray& out, uint32_t v) {
    U16LE(out, int(v & 0xFFFF));
    U16LE(out, int(v >> 16));
}

void U16BE(QByteArray& out, int v) {
    U8(out, v >> 8);
    U8(out, v);
}

// Little-endian 16-bit words, one after the other.
void Words(QByteArray& out, std::initializer_list<int> words) {
    for (int w : words) {
        U16LE(out, w);
    }
}

// Big-endian 16-bit words: JPEG markers and lengths.
void WordsBE(QByteArray& out, std::initializer_list<int> words) {
    for (int w : words) {
        U16BE(out, w);
    }
}

// LZW codes packed from the least significant bit, as GIF stores them.
class CodePacker {
public:
    void Put(int code, int width) {
        m_bits |= uint64_t(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            U8(m_bytes, int(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray Finish() {
        if (m_count > 0) {
            U8(m_bytes, int(m_bits & 0xFF));
        }
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    uint64_t m_bits = 0;
    int m_count = 0;
};

constexpr int kMinCodeSize = 2;
constexpr int kMaxCodes = 4096;

// The code stream of `pixels` pixels of index 0: after the first pixel each code is the
// one being defined (the previous string and one more pixel), so the strings grow by one
// pixel a code until the table is full; then the longest string is repeated.
QByteArray OneColourCodes(int64_t pixels) {
    const int clear = 1 << kMinCodeSize;
    int next = clear + 2;
    int width = kMinCodeSize + 1;
    CodePacker packer;
    packer.Put(clear, width);
    packer.Put(0, width);
    int64_t left = pixels - 1;
    int64_t length = 1; // of the previous code's string
    while (left > 0) {
        const int code = next < kMaxCodes ? next : kMaxCodes - 1;
        packer.Put(code, width);
        if (next < kMaxCodes) {
            ++length;
            ++next;
            if (next == (1 << width) && width < 12) {
                ++width;
            }
        }
        left -= length;
    }
    packer.Put(clear + 1, width);
    return packer.Finish();
}

// The data in sub-blocks of 255 bytes and the terminator.
void AppendSubBlocks(QByteArray& out, const QByteArray& data) {
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        U8(out, int(block.size()));
        out.append(block);
    }
    U8(out, 0);
}

QByteArray GifHeader(int width, int height) {
    QByteArray out("GIF89a");
    U16LE(out, width);
    U16LE(out, height);
    U8(out, 0x80 | (kMinCodeSize - 1)); // a global table of 4 colours
    U8(out, 0);
    U8(out, 0);
    const uint8_t colours[] = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 0};
    out.append(reinterpret_cast<const char*>(colours), sizeof colours);
    return out;
}

// The graphic control extension and the descriptor of an image at the origin.
void AppendImageHead(QByteArray& out, int width, int height, int disposal, bool interlaced) {
    U8(out, 0x21);
    U8(out, 0xF9);
    U8(out, 4);
    U8(out, disposal << 2);
    U16LE(out, 10); // delay
    U8(out, 0);
    U8(out, 0);
    U8(out, 0x2C);
    U16LE(out, 0);
    U16LE(out, 0);
    U16LE(out, width);
    U16LE(out, height);
    U8(out, interlaced ? 0x40 : 0);
    U8(out, kMinCodeSize);
}

void AppendOneColourImage(QByteArray& out, int width, int height, int disposal,
                          bool interlaced = false) {
    AppendImageHead(out, width, height, disposal, interlaced);
    AppendSubBlocks(out, OneColourCodes(int64_t(width) * height));
}

// A screen of the size and `images` one-colour images of width x height at its origin.
QByteArray OneColourImagesGif(int screenWidth, int screenHeight, int width, int height, int images,
                              int disposal = 1) {
    QByteArray out = GifHeader(screenWidth, screenHeight);
    for (int i = 0; i < images; ++i) {
        AppendOneColourImage(out, width, height, disposal);
    }
    U8(out, 0x3B);
    return out;
}

// A placeable Windows metafile of side x side pixels (at the metafile resolution) with room
// for `objects` objects, of the records and the end record.
QByteArray PlaceableMetafile(int side, int objects, const QByteArray& records) {
    QByteArray out;
    // The placeable header (the box at 96 units an inch is side pixels a side; the
    // checksum is not checked), then the header of a metafile in memory.
    U32LE(out, 0x9AC6CDD7);
    Words(out, {0, 0, 0, side, side, 96});
    U32LE(out, 0);
    Words(out, {0, 1, 9, 0x300});
    U32LE(out, uint32_t(9 + records.size() / 2 + 3)); // words in all
    U16LE(out, objects);
    U32LE(out, 0); // largest record, not checked
    U16LE(out, 0);
    out.append(records);
    U32LE(out, 3);
    U16LE(out, 0);
    return out;
}

} // namespace

QByteArray LzwBombGif(int width, int height, int images) {
    return OneColourImagesGif(width, height, width, height, images);
}

QByteArray TinyFrameGif(int side, int frames) {
    QByteArray out = GifHeader(side, side);
    AppendOneColourImage(out, side, side, 1);
    for (int i = 0; i < frames; ++i) {
        AppendOneColourImage(out, 1, 1, 1);
    }
    U8(out, 0x3B);
    return out;
}

QByteArray LargeImagesOnSmallScreenGif(int screenSide, int width, int height, int images) {
    return OneColourImagesGif(screenSide, screenSide, width, height, images);
}

QByteArray NeverClearingGif(int side, int images) {
    return OneColourImagesGif(side, side, side, side, images, 2);
}

QByteArray EmptyImagesGif(int width, int height, int images, bool interlaced) {
    QByteArray out = GifHeader(width, height);
    AppendOneColourImage(out, 1, 1, 1);
    const int clear = 1 << kMinCodeSize;
    for (int i = 0; i < images; ++i) {
        AppendImageHead(out, width, height, 1, interlaced);
        CodePacker packer;
        packer.Put(clear, kMinCodeSize + 1);
        packer.Put(clear + 1, kMinCodeSize + 1);
        AppendSubBlocks(out, packer.Finish());
    }
    U8(out, 0x3B);
    return out;
}

QByteArray TruncatedFramesGif(int side, int frames) {
    QByteArray out = GifHeader(side, side);
    AppendOneColourImage(out, side, side, 1, true);
    const int clear = 1 << kMinCodeSize;
    for (int i = 0; i < frames; ++i) {
        AppendImageHead(out, side, side, 1, true);
        CodePacker packer;
        packer.Put(clear, kMinCodeSize + 1);
        packer.Put(1 + i % 2, kMinCodeSize + 1); // one pixel, then the data ends
        AppendSubBlocks(out, packer.Finish());
    }
    U8(out, 0x3B);
    return out;
}

QByteArray RectangleMetafile(int side, int records) {
    QByteArray body;
    for (int i = 0; i < records; ++i) {
        U32LE(body, 7);
        Words(body, {0x041B, side, side, 0, 0}); // Rectangle: bottom, right, top, left
    }
    return PlaceableMetafile(side, 0, body);
}

QByteArray PolyPolygonMetafile(int side, int polygons, int points) {
    QByteArray body;
    U32LE(body, 3 + 1 + uint32_t(polygons) * (1 + 2 * uint32_t(points)));
    U16LE(body, 0x0538);
    U16LE(body, polygons);
    for (int i = 0; i < polygons; ++i) {
        U16LE(body, points);
    }
    // Each polygon zig-zags between the picture's top and bottom edges.
    body.reserve(body.size() + qsizetype(polygons) * points * 4);
    for (int i = 0; i < polygons; ++i) {
        for (int j = 0; j < points; ++j) {
            Words(body, {(i + j) % side, j % 2 == 0 ? 0 : side - 1});
        }
    }
    return PlaceableMetafile(side, 0, body);
}

QByteArray TwoPointPolygonsEmf(int side, int records, int polygons, int length) {
    // POLYPOLYGON16 records: bounds, the counts, then each polygon's two points: a line down
    // from a point of the picture. The lines of the picture's width follow each other across
    // it, then start again further down.
    QByteArray body;
    const uint32_t recordSize = 8 + 16 + 8 + uint32_t(polygons) * 12;
    body.reserve(qsizetype(records) * recordSize);
    int line = 0;
    for (int r = 0; r < records; ++r) {
        for (const uint32_t v : {91u, recordSize, 0u, 0u, uint32_t(side), uint32_t(side),
                                 uint32_t(polygons), 2 * uint32_t(polygons)}) {
            U32LE(body, v);
        }
        for (int i = 0; i < polygons; ++i) {
            U32LE(body, 2);
        }
        for (int i = 0; i < polygons; ++i, ++line) {
            const int x = line % side, y = line / side % std::max(1, side - length);
            Words(body, {x, y, (x + 1) % side, y + length});
        }
    }
    // The header: side x side pixels at 96 dots an inch, in hundredths of a millimetre, on a
    // reference device of 96 dots an inch.
    const uint32_t frame = uint32_t(side * 2540LL / 96);
    QByteArray out;
    for (const uint32_t v :
         {1u, 88u, 0u, 0u, uint32_t(side), uint32_t(side), 0u, 0u, frame, frame, 0x464D4520u,
          0x10000u, uint32_t(88 + body.size() + 20), uint32_t(records + 2)}) {
        U32LE(out, v);
    }
    Words(out, {0, 0});           // handles, reserved
    for (int i = 0; i < 3; ++i) { // description, palette entries
        U32LE(out, 0);
    }
    for (const uint32_t v : {960u, 960u, 254u, 254u}) { // the device in pixels and millimetres
        U32LE(out, v);
    }
    out.append(body);
    for (const uint32_t v : {14u, 20u, 0u, 0u, 20u}) { // EOF
        U32LE(out, v);
    }
    return out;
}

QByteArray PatternBrushMetafile(int side, int brushSide, int brushes) {
    // An 8-bit RLE bitmap of brushSide x brushSide pixels: runs of 255 pixels, row by row.
    QByteArray rows;
    for (int y = 0; y < brushSide; ++y) {
        for (int x = 0; x < brushSide; x += 255) {
            U8(rows, std::min(255, brushSide - x));
            U8(rows, 1 + y % 2);
        }
        Words(rows, {0});
    }
    Words(rows, {0x0100}); // the end of the bitmap
    QByteArray dib;
    U32LE(dib, 40);
    U32LE(dib, uint32_t(brushSide));
    U32LE(dib, uint32_t(brushSide));
    Words(dib, {1, 8});
    U32LE(dib, 1); // BI_RLE8
    U32LE(dib, uint32_t(rows.size()));
    U32LE(dib, 0);
    U32LE(dib, 0);
    U32LE(dib, 3);
    U32LE(dib, 0);
    for (const uint32_t colour : {0x000000u, 0xFF0000u, 0x0000FFu}) {
        U32LE(dib, colour);
    }
    dib.append(rows);
    if (dib.size() % 2 != 0) {
        U8(dib, 0);
    }
    QByteArray body;
    for (int i = 0; i < brushes; ++i) {
        U32LE(body, 3 + 2 + uint32_t(dib.size() / 2)); // DIBCREATEPATTERNBRUSH
        Words(body, {0x0142, 5, 0});
        body.append(dib);
        U32LE(body, 4); // SELECTOBJECT: the brush just made
        Words(body, {0x012D, i});
        U32LE(body, 9); // PATBLT with the brush over the whole picture
        Words(body, {0x061D, 0x0021, 0x00F0, side, side, 0, 0});
    }
    return PlaceableMetafile(side, brushes, body);
}

QByteArray FontsMetafile(int side, int fonts) {
    QByteArray body;
    for (int i = 0; i < fonts; ++i) {
        // A font of its own height, weight and slant (8 to 135 pixels high, 2304 of them),
        // one character in it, and the font deleted again.
        U32LE(body, 3 + 9 + 16);
        Words(body,
              {0x02FB, -(8 + i % 128), 0, 0, 0, 100 + 100 * (i / 128 % 9), i / 1152 % 2, 0, 0, 0});
        body.append("DejaVu Sans\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 32);
        U32LE(body, 4);
        Words(body, {0x012D, 0}); // SELECTOBJECT
        U32LE(body, 3 + 1 + 1 + 2);
        Words(body, {0x0521, 1, 'W', (i * 37) % side, (i * 53) % side}); // TEXTOUT
        U32LE(body, 4);
        Words(body, {0x01F0, 0}); // DELETEOBJECT
    }
    return PlaceableMetafile(side, 1, body);
}

QByteArray OffPictureTextMetafile(int side, int records, int characters, int fontPixels) {
    QByteArray body;
    U32LE(body, 3 + 9 + 16); // CREATEFONTINDIRECT: height, width, escapement, orientation,
    Words(body, {0x02FB, -fontPixels, 0, 0, 0, 400, 0, 0, 0, 0}); // weight, flags, and a face
    body.append("DejaVu Sans\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 32);
    U32LE(body, 4);
    Words(body, {0x012D, 0}); // SELECTOBJECT
    const QByteArray text(characters + characters % 2, 'W');
    for (int i = 0; i < records; ++i) {
        // TEXTOUT at the right of the picture, on its rows.
        U32LE(body, 3 + 1 + uint32_t(text.size() / 2) + 2);
        Words(body, {0x0521, characters});
        body.append(text);
        Words(body, {(i * 37) % side, side + 16});
    }
    return PlaceableMetafile(side, 1, body);
}

QByteArray EmptyScansJpeg(int side, int scans, int components) {
    QByteArray out;
    // One quantisation table of ones.
    WordsBE(out, {0xFFD8, 0xFFDB, 67});
    U8(out, 0);
    out.append(QByteArray(64, char(1)));
    // Progressive frame: precision 8, the size, components 1, 2, ... each with sampling
    // 1 x 1 and table 0.
    WordsBE(out, {0xFFC2, 8 + 3 * components});
    U8(out, 8);
    WordsBE(out, {side, side});
    U8(out, components);
    for (int c = 1; c <= components; ++c) {
        out.append(char(c));
        out.append("\x11\x00", 2);
    }
    // A DC table of one code of one bit, for index 0.
    WordsBE(out, {0xFFC4, 20});
    U8(out, 0x00);
    U8(out, 1);
    out.append(QByteArray(15, char(0)));
    U8(out, 0);
    // DC scans of every component with no data: spectral start and end 0, approximation 0.
    for (int i = 0; i < scans; ++i) {
        WordsBE(out, {0xFFDA, 6 + 2 * components});
        U8(out, components);
        for (int c = 1; c <= components; ++c) {
            out.append(char(c));
            out.append(char(0));
        }
        out.append("\x00\x00\x00", 3);
    }
    WordsBE(out, {0xFFD9});
    return out;
}

QByteArray InterlacedPng16(int width, int height) {
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png); // libpng's errors end the program
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t length) {
            static_cast<QByteArray*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char*>(data), qsizetype(length));
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 16, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Every row of every pass is the same: the full row, of which each pass takes its pixels.
    std::vector<png_byte> row(size_t(width) * 8, 0x80);
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass) {
        for (int y = 0; y < height; ++y) {
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace worstcase

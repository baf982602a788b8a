// The GIF writer: golden bytes of the header, the frame blocks and the LZW code stream,
// the code widths and clear codes seen through the code trace, and round trips through
// our decoder and giflib.

#include "app/gif/GifEncoder.h"
#include "app/gif/GifWriter.h"
#include "platform/PackedDib.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "support/Bytes.h"
#include "support/Giflib.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::SameBytes;

namespace {

// The standard fixes the output of mt19937 for a given seed, so the same seed gives the same bytes
// on each run. Each 32-bit number is cut to its low 8 bits. Such pixels seldom repeat a string, so
// the encoder gets little more than a pixel or two into a code and its table fills quickly.
std::vector<uint8_t> Noise(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(count);
    for (uint8_t& v : pixels) {
        v = static_cast<uint8_t>(random());
    }
    return pixels;
}

// Entry i is the grey of level i, so a decoded colour tells its index: the round trip can compare
// a pixel with qRgb(index, index, index).
GifPalette Greys() {
    GifPalette palette{};
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<size_t>(i)] = qRgb(i, i, i);
    }
    return palette;
}

// The frame points into the caller's vector and copies no pixels, so the vector must outlive the
// encoding of the frame. Delay, place and transparent index keep the defaults of GifFrame unless a
// test sets them.
GifFrame Frame(const std::vector<uint8_t>& pixels, int width, int height) {
    GifFrame frame;
    frame.pixels = pixels.data();
    frame.width = width;
    frame.height = height;
    frame.palette = Greys();
    return frame;
}

// The code stream of the pixels: (code, width) pairs.
std::vector<std::pair<int, int>> Trace(const std::vector<uint8_t>& pixels) {
    // Declared before the encoder, whose trace writes into it by reference, so it is still there
    // for as long as the encoder can call the trace. The compressed bytes themselves are dropped.
    std::vector<std::pair<int, int>> codes;
    clsGifEncoder encoder;
    encoder.SetCodeTrace([&codes](int code, int bits) { codes.emplace_back(code, bits); });
    QByteArray out;
    encoder.GifCompress(pixels.data(), pixels.size(), out);
    return codes;
}

} // namespace

TEST(GifWriterTest, HeaderAndLoopingBlock) {
    // 320 is 0x0140 and 240 is 0x00F0, both low byte first. The packed byte 0x70 has its top bit
    // clear, so no global palette follows the screen descriptor.
    const QByteArray screen = Bytes().ascii("GIF89a").raw({0x40, 0x01, 0xF0, 0x00, 0x70, 0, 0});
    auto looping = [&](uint16_t count) {
        return Bytes()
            .raw(screen)
            .raw({0x21, 0xFF, 0x0B})
            .ascii("NETSCAPE2.0")
            .raw({0x03, 0x01})
            .u16(count)
            .u8(0)
            .data();
    };
    // Type 0 writes a count of 0, which means forever, whatever repeatTimes says (5 here). Type 1
    // writes the number itself, 30000 as 0x30 0x75. Type 1 with no repeats must leave out the
    // whole block, since a stored 0 would loop forever.
    struct Case {
        const char* name;
        int repeatType;
        int repeatTimes;
        QByteArray expected;
    };
    const Case cases[] = {
        {"forever", 0, 5, looping(0)},
        {"three times", 1, 3, looping(3)},
        {"30000 times", 1, 30000, looping(30000)},
        {"no repeat", 1, 0, screen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameBytes(c.expected, GifHeaderBytes(320, 240, c.repeatType, c.repeatTimes)));
    }
}

TEST(GifWriterTest, OnePixelFrame) {
    const std::vector<uint8_t> pixel{0};
    GifFrame frame = Frame(pixel, 1, 1);
    frame.delay = 25;
    frame.left = 3;
    // The two bytes of 0x102 differ and neither is zero, so swapped or lost bytes would show in
    // the expected 0x02 0x01.
    frame.top = 0x102;
    clsGifEncoder encoder;
    Bytes expected;
    // Packed byte 0x08 is disposal 2 (restore to background) without the transparency flag; then
    // the delay 25 as 0x19 0x00, and index 0xFF, which the cleared flag makes meaningless.
    expected.raw({0x21, 0xF9, 0x04, 0x08, 0x19, 0x00, 0xFF, 0x00});
    // The descriptor's last byte, 0x87, says that a local palette follows, of 2^(7+1) = 256
    // entries, not interlaced.
    expected.raw({0x2C, 0x03, 0x00, 0x02, 0x01, 0x01, 0x00, 0x01, 0x00, 0x87});
    for (int i = 0; i < 256; ++i) {
        expected.u8(i).u8(i).u8(i);
    }
    // Clear, 0, end: three 9-bit codes in one sub-block of 4 bytes, then the terminator.
    expected.raw({0x08, 0x04, 0x00, 0x01, 0x04, 0x04, 0x00});
    // Codes are packed lowest bit first: clear (256) sets bit 8, the 0 sets none, and the end code
    // (257), starting at bit 18, sets bits 18 and 26. That gives 00 01 04 04, after the minimum
    // code size 8 and the block length 4.
    EXPECT_TRUE(SameBytes(expected, GifEncodeFrame(frame, encoder)));
}

TEST(GifWriterTest, TheTransparentIndexIsAnExactPaletteEntry) {
    GifPalette palette = Greys();
    // Two equal entries, so that the search must show which one it takes: the lower, 12.
    palette[12] = palette[240] = qRgb(1, 2, 3);
    struct Case {
        platform::COLORREF color;
        int index;
        char packed;
    };
    const Case cases[] = {
        {platform::RGB(1, 2, 3), 12, '\x09'},
        // No entry of that colour: none is found.
        {platform::RGB(1, 2, 4), -1, '\x08'},
        {platform::kColorNone, -1, '\x08'},
    };
    const std::vector<uint8_t> pixel{0};
    for (const Case& c : cases) {
        EXPECT_EQ(FindTransparentIndex(palette, c.color), c.index);
        // The frame keeps the grey palette, not the one searched above: the encoder takes the
        // index as given and does not look at colours again.
        GifFrame frame = Frame(pixel, 1, 1);
        frame.transparentIndex = c.index;
        clsGifEncoder encoder;
        const QByteArray bytes = GifEncodeFrame(frame, encoder);
        // Bytes 0 to 2 are the extension's introducer, label and size, byte 3 the packed flags, 4
        // and 5 the delay, 6 the index. An index of -1 leaves the flag clear and is written as
        // 0xFF.
        EXPECT_EQ(bytes[3], c.packed);
        EXPECT_EQ(static_cast<uint8_t>(bytes[6]), static_cast<uint8_t>(c.index & 0xFF));
    }
}

TEST(GifWriterTest, CodeWidthGrowsAt512AndTheTableClearsAt4096) {
    const std::vector<uint8_t> pixels = Noise(20000, 3);
    const auto codes = Trace(pixels);
    // The checks below index the vector directly, up to just past the first clear code, so a short
    // stream has to stop the test here.
    ASSERT_GT(codes.size(), 4000u);
    EXPECT_EQ(codes.front(), std::make_pair(clsGifEncoder::kClearCode, 9));
    EXPECT_EQ(codes.back().first, clsGifEncoder::kEndCode);
    // Code k (from 0) is emitted while the next free code is 258 + k - 1: the one emitted
    // while it is 512 (k = 255) is the last 9-bit one.
    EXPECT_EQ(codes[255].second, 9);
    // The same rule gives the later steps: the next free code is 1024 at k = 767 and 2048 at k =
    // 1791, and each of these codes is still written in the old width.
    EXPECT_EQ(codes[256].second, 10);
    EXPECT_EQ(codes[767].second, 10);
    EXPECT_EQ(codes[768].second, 11);
    EXPECT_EQ(codes[1791].second, 11);
    EXPECT_EQ(codes[1792].second, 12);
    // The clear code follows the code that found the table full, both 12 bits wide; the
    // codes after it are 9 bits wide and the next free code is 258 again, so the second
    // clear comes exactly as many codes later as the first.
    size_t clear = 0;
    // Starts at 1 to pass over the clear code that opens the stream.
    for (size_t i = 1; i < codes.size(); ++i) {
        if (codes[i].first == clsGifEncoder::kClearCode) {
            clear = i;
            break;
        }
    }
    // One opening clear, 3838 codes that each fill an entry from 258 to 4095, and one that finds
    // the table full put the clear at index 3840. Had none been found, clear would be 0 and the
    // test would stop before clear - 1 is used as an index.
    ASSERT_EQ(clear, 1u + (4096 - 258) + 1);
    EXPECT_EQ(codes[clear - 1].second, 12);
    EXPECT_EQ(codes[clear].second, 12);
    EXPECT_EQ(codes[clear + 1].second, 9);
    size_t next = 0;
    for (size_t i = clear + 1; i < codes.size(); ++i) {
        if (codes[i].first == clsGifEncoder::kClearCode) {
            next = i;
            break;
        }
    }
    // If there were no second clear, next would stay 0 and the unsigned difference would wrap to a
    // huge number, so the check fails then too.
    EXPECT_EQ(next - clear, clear);
}

TEST(GifWriterTest, SubBlocksHold254BytesButTheLast) {
    const std::vector<uint8_t> pixels = Noise(10000, 5);
    QByteArray out;
    clsGifEncoder().GifCompress(pixels.data(), pixels.size(), out);
    qsizetype at = 0;
    int blocks = 0;
    while (at < out.size()) {
        // Through uint8_t because char may be signed: a length of 254 would otherwise read as -2
        // and the walk would go backwards.
        const int length = static_cast<uint8_t>(out[at]);
        at += 1 + length;
        ++blocks;
        if (at < out.size()) {
            EXPECT_EQ(length, 254) << "block " << blocks;
        } else {
            // A length of 0 would be the terminator of the image data. GifCompress leaves that
            // out, as well as the leading code size byte, so its output is sub-blocks from the
            // first byte to the last.
            EXPECT_GE(length, 1);
            EXPECT_LE(length, 254);
        }
    }
    // A last block that claims more bytes than there are would carry the position past the end.
    EXPECT_EQ(at, out.size());
    EXPECT_GT(blocks, 10);
}

TEST(GifWriterTest, IndexRastersRoundTripThroughOurDecoderAndGiflib) {
    struct Case {
        int width;
        int height;
        std::vector<uint8_t> pixels;
    };
    // Runs of 300 equal pixels build long strings, in contrast to the noise; the values go from 0
    // to 16.
    std::vector<uint8_t> runs(5000);
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i] = static_cast<uint8_t>(i / 300);
    }
    const Case cases[] = {
        {1, 1, {7}},
        {7, 3, {0, 1, 2, 3, 4, 5, 6, 6, 5, 4, 3, 2, 1, 0, 9, 9, 9, 9, 9, 9, 9}},
        {255, 1, Noise(255, 9)},
        {640, 480, Noise(640 * 480, 11)},
        {100, 50, runs},
        {50, 100, std::vector<uint8_t>(5000, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        QByteArray file = GifHeaderBytes(c.width, c.height, 0, 0);
        clsGifEncoder encoder;
        file += GifEncodeFrame(Frame(c.pixels, c.width, c.height), encoder);
        // The trailer byte 0x3B, which GifEncodeFrame does not write.
        file += ';';

        // Giflib reads the file first, as an independent judge: a mistake that our encoder and
        // decoder share would cancel out in a round trip between the two.
        const std::optional<testsupport::GiflibFile> giflib = testsupport::ReadWithGiflib(file);
        ASSERT_TRUE(giflib);
        ASSERT_EQ(giflib->images.size(), 1u);
        EXPECT_EQ(giflib->images[0].indices, c.pixels);

        platform::imagekit::ImageBudget budget;
        const platform::imagekit::GifImage ours =
            platform::imagekit::GifDecoder(file, budget).ReadFirstImage();
        // Matching pixels alone would not show that the decoder met a whole code stream.
        EXPECT_TRUE(ours.complete);
        ASSERT_EQ(ours.picture.size(), QSize(c.width, c.height));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int index = c.pixels[static_cast<size_t>(y * c.width + x)];
                ASSERT_EQ(ours.picture.pixel(x, y), qRgb(index, index, index)) << x << "," << y;
            }
        }
    }
}

TEST(GifWriterTest, ARasterTakesTheReductionsOwnTransparentEntry) {
    // Entry 3 is a colour of the picture that came out equal to the transparent colour;
    // the reduction's own entry for it is the last one. A 2 x 1 raster, bottom-up.
    Bytes dib;
    // A 40-byte header for 2 x 1 pixels at 8 bits, uncompressed, with 256 colours used. The
    // palette entries that follow are in the order blue, green, red, reserved, so 30, 20, 10 is
    // RGB(10, 20, 30).
    dib.u32(40).i32(2).i32(1).u16(1).u16(8).u32(0).u32(0).u32(0).u32(0).u32(256).u32(0);
    for (int i = 0; i < 256; ++i) {
        const bool transparent = i == 3 || i == 255;
        dib.raw({uint8_t(transparent ? 30 : 0), uint8_t(transparent ? 20 : 0),
                 uint8_t(transparent ? 10 : 0), 0});
    }
    dib.raw({3, 255, 0, 0});
    const platform::PackedDib raster = platform::PackedDib::FromPacked(dib.data());
    struct Case {
        platform::COLORREF transparent;
        int index; // as giflib reads it; -1 without the transparency flag
    };
    const Case cases[] = {
        {platform::RGB(10, 20, 30), 255},
        // No entry of the colour: the frame still has a transparent index, the last one.
        {platform::RGB(1, 2, 3), 255},
        {platform::kColorNone, -1},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.gif"));
        clsGifWriter writer(path);
        ASSERT_TRUE(writer.WriteGifHeader(2, 1, 0, 0));
        ASSERT_TRUE(writer.WriteGifFrame(raster, 0, c.transparent, 0, 0));
        ASSERT_TRUE(writer.WriteGifTrailer());
        const QByteArray bytes = ReadFile(path);
        const std::optional<testsupport::GiflibFile> gif = testsupport::ReadWithGiflib(bytes);
        ASSERT_TRUE(gif);
        ASSERT_EQ(gif->images.size(), 1u);
        EXPECT_EQ(gif->images[0].transparentIndex, c.index);
        // Pixel 3 keeps its index although its colour equals that of entry 255. A viewer therefore
        // draws it, and treats just the pixels of index 255 as transparent.
        EXPECT_EQ(gif->images[0].indices, (std::vector<uint8_t>{3, 255}));
        // The graphic control extension's packed byte: 0x09 with the index, else 0x08.
        const qsizetype control = bytes.indexOf("\x21\xF9\x04");
        ASSERT_GT(control, 0);
        EXPECT_EQ(bytes[control + 3], c.index >= 0 ? '\x09' : '\x08');
    }
}

// An 8-bit raster stored bottom-up (positive height) or top-down (negative height) gives
// the GIF its rows top row first: 3 x 2 pixels, the top row 1 2 3, the bottom row 4 5 6.
TEST(GifWriterTest, ARasterGivesItsRowsTopRowFirstWhateverItsStoredOrder) {
    const std::vector<uint8_t> top = {1, 2, 3}, bottom = {4, 5, 6};
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        Bytes dib;
        dib.u32(40).i32(3).i32(topDown ? -2 : 2).u16(1).u16(8).u32(0).u32(0).u32(0).u32(0);
        // The header names 8 colours, so the pixels start after 8 palette entries and not after
        // 256.
        dib.u32(8).u32(0);
        for (int i = 0; i < 8; ++i) {
            dib.raw({uint8_t(10 * i), uint8_t(20 * i), uint8_t(30 * i), 0});
        }
        // Each row padded to 4 bytes.
        const std::vector<uint8_t>& first = topDown ? top : bottom;
        const std::vector<uint8_t>& second = topDown ? bottom : top;
        dib.raw({first[0], first[1], first[2], 0}).raw({second[0], second[1], second[2], 0});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rows.gif"));
        clsGifWriter writer(path);
        ASSERT_TRUE(writer.WriteGifHeader(3, 2, 0, 0));
        ASSERT_TRUE(writer.WriteGifFrame(platform::PackedDib::FromPacked(dib.data()), 0,
                                         platform::kColorNone, 0, 0));
        ASSERT_TRUE(writer.WriteGifTrailer());
        const std::optional<testsupport::GiflibFile> gif =
            testsupport::ReadWithGiflib(ReadFile(path));
        ASSERT_TRUE(gif);
        ASSERT_EQ(gif->images.size(), 1u);
        EXPECT_EQ(gif->images[0].indices, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
        // Entry 5 was stored as 50, 100, 150 in blue, green, red order, so it must come out as red
        // 150, green 100, blue 50.
        EXPECT_EQ(gif->images[0].localPalette[5], qRgb(150, 100, 50));
    }
}

TEST(GifWriterTest, AFourFrameAnimationReadsBackInGiflib) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anim.gif"));
    // Frames from 8-bit rasters: the palette holds red at 5, and each frame's own colour.
    QImage picture(6, 4, QImage::Format_Indexed8);
    QList<QRgb> table(256, qRgb(0, 0, 0));
    table[5] = qRgb(255, 0, 0);
    clsGifWriter writer(path);
    ASSERT_TRUE(writer.WriteGifHeader(6, 4, 1, 3));
    // 0 and 65535 are the ends of the 16-bit delay field and must come back unchanged.
    const int delays[] = {10, 20, 0, 65535};
    for (int i = 0; i < 4; ++i) {
        table[9] = qRgb(0, 40 * i, 0);
        picture.setColorTable(table);
        // For an indexed image, fill and setPixel take palette indices, not colours.
        picture.fill(9);
        picture.setPixel(i, 0, 5); // one red pixel per frame; the top row is row 0
        const platform::PackedDib raster = platform::PackedDib::FromImage(picture, 8);
        const platform::COLORREF transparent =
            i == 2 ? platform::kColorNone : platform::RGB(255, 0, 0);
        EXPECT_TRUE(writer.WriteGifFrame(raster, delays[i], transparent, 0, 0));
    }
    ASSERT_TRUE(writer.WriteGifTrailer());

    const std::optional<testsupport::GiflibFile> gif = testsupport::ReadWithGiflib(ReadFile(path));
    ASSERT_TRUE(gif);
    EXPECT_TRUE(gif->gif89);
    EXPECT_EQ(gif->width, 6);
    EXPECT_EQ(gif->height, 4);
    // Each frame brings its own palette of 256 entries, so the file needs no global one.
    EXPECT_TRUE(gif->globalPalette.empty());
    EXPECT_EQ(gif->loopCount, 3);
    ASSERT_EQ(gif->images.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const testsupport::GiflibImage& image = gif->images[static_cast<size_t>(i)];
        EXPECT_EQ(image.delay, delays[i]);
        EXPECT_EQ(image.disposal, 2);
        ASSERT_EQ(image.localPalette.size(), 256u);
        // The colours are looked up through the pixels' own indices, so the test does not depend
        // on red staying at entry 5 in the raster.
        const int red = image.indices[static_cast<size_t>(i)];
        EXPECT_EQ(image.localPalette[static_cast<size_t>(red)], qRgb(255, 0, 0));
        EXPECT_EQ(image.transparentIndex, i == 2 ? -1 : red);
        // Index 23, the last pixel of the bottom row; the red pixels are all in the top row, so
        // this one has the frame's own colour.
        const int rest = image.indices[6 * 3 + 5];
        EXPECT_EQ(image.localPalette[static_cast<size_t>(rest)], qRgb(0, 40 * i, 0));
    }
}

TEST(GifWriterTest, FailuresAreReportedAndAnOlderFileStaysUntilTheTrailer) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.gif"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older file");
    }
    const std::vector<uint8_t> pixel{1};
    {
        clsGifWriter writer(path);
        ASSERT_TRUE(writer.WriteGifHeader(1, 1, 0, 0));
        ASSERT_TRUE(writer.WriteGifFrame(Frame(pixel, 1, 1)));
        // Abandoned before the trailer.
    }
    EXPECT_EQ(ReadFile(path), QByteArray("older file"));

    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.gif"));
    clsGifWriter writer(missing);
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_FALSE(writer.WriteGifHeader(1, 1, 0, 0));
    // The failed header is told to the user in exactly one message, which names the path.
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.contains(missing));
    // After a failed header the later calls report failure as well, and no file appears.
    EXPECT_FALSE(writer.WriteGifFrame(Frame(pixel, 1, 1)));
    EXPECT_FALSE(writer.WriteGifTrailer());
    EXPECT_FALSE(QFile::exists(missing));

    // A raster the writer cannot take.
    clsGifWriter other(dir.filePath(QStringLiteral("rgb.gif")));
    // The header has to succeed here, so that the failures below come from the rasters: one of 24
    // bits, which has no palette indices, and an empty one.
    ASSERT_TRUE(other.WriteGifHeader(1, 1, 0, 0));
    QImage rgb(1, 1, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    EXPECT_FALSE(other.WriteGifFrame(platform::PackedDib::FromImage(rgb, 24), 0,
                                     platform::kColorNone, 0, 0));
    EXPECT_FALSE(other.WriteGifFrame(platform::PackedDib(), 0, platform::kColorNone, 0, 0));
}

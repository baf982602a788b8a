// The GIF decoder against giflib's files and against hand-made code streams: pixels,
// interlacing, colour tables, the graphic control state, damaged and hostile streams.

#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/PictureReader.h"
#include "support/Bytes.h"
#include "support/Giflib.h"
#include "support/Pictures.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace platform::imagekit;
using testsupport::Bytes;
using testsupport::ExpectRefused;
using testsupport::GiflibFile;
using testsupport::GiflibImage;

namespace {

// Entry i has red i, so up to 256 entries are all different and a wrongly decoded index shows as a
// wrong colour. The mask keeps blue in a byte: entry 40 gives 280 & 0xFF = 24.
std::vector<QRgb> Palette(int count) {
    std::vector<QRgb> palette;
    for (int i = 0; i < count; ++i) {
        palette.push_back(qRgb(i, 255 - i, (i * 7) & 0xFF));
    }
    return palette;
}

// Random indices below colours, which may be at most 256 to fit a byte. The raw output of mt19937
// is fixed by the standard, so a seed gives the same picture on every platform and a failure can
// be repeated.
std::vector<uint8_t> Noise(size_t count, int colours, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> indices(count);
    for (uint8_t& v : indices) {
        v = static_cast<uint8_t>(random() % static_cast<unsigned>(colours));
    }
    return indices;
}

// The indices run row by row from the top and must number width * height, since ExpectPixels looks
// them up as y * width + x. Tables, position, interlacing and control data keep their defaults
// until the caller sets them.
GiflibImage Image(int width, int height, std::vector<uint8_t> indices) {
    GiflibImage image;
    image.width = width;
    image.height = height;
    image.indices = std::move(indices);
    return image;
}

// Expects the picture to show the indices through the palette.
void ExpectPixels(const QImage& picture, const GiflibImage& image,
                  const std::vector<QRgb>& palette) {
    // A failed ASSERT leaves only this helper, not the test that called it. The size has to be
    // checked first, because the loops below take their bounds from the expected image.
    ASSERT_EQ(picture.size(), QSize(image.width, image.height));
    ASSERT_EQ(picture.format(), QImage::Format_Indexed8);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t index = image.indices[static_cast<size_t>(y * image.width + x)];
            // pixel() goes through the picture's own colour table, so this checks the stored index
            // and the decoded table together. The index must lie inside palette, as the lookup has
            // no bounds check.
            ASSERT_EQ(picture.pixel(x, y), palette[index]) << x << "," << y;
        }
    }
}

// Codes of the given widths packed least significant bit first, as data sub-blocks
// with their terminator.
QByteArray CodeStream(std::initializer_list<std::pair<int, int>> codes) {
    // Codes 4, 1, 5 of 3 bits each give 4 | 1 << 3 | 5 << 6 = 332 = 0x14C, so the bytes are 4C 01
    // and the result is 02 4C 01 00: a length, two bytes and the terminator.
    QByteArray bytes;
    uint32_t bits = 0;
    int count = 0;
    for (auto [code, width] : codes) {
        bits |= static_cast<uint32_t>(code) << count;
        count += width;
        // Whole bytes leave at once, so at most 7 bits wait here and the next code of up to 12
        // bits fits the 32-bit buffer easily.
        while (count >= 8) {
            bytes.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    // The last bits go out in a byte filled up with zero bits.
    if (count > 0) {
        bytes.append(static_cast<char>(bits & 0xFF));
    }
    QByteArray blocks;
    // A sub-block's length is one byte, hence the cut at 255. An empty list of codes skips this
    // loop and gives the terminator alone, which is a valid stream without data.
    for (qsizetype at = 0; at < bytes.size(); at += 255) {
        const QByteArray part = bytes.mid(at, 255);
        blocks.append(static_cast<char>(part.size())).append(part);
    }
    return blocks.append('\0');
}

// The file's first image again, its code stream cut into data sub-blocks whose lengths
// run through 1 to maxBlock bytes, behind the file's header and global table.
QByteArray Reblocked(const QByteArray& file, int maxBlock) {
    // The cast matters: where char is signed, a length or flag byte above 127 would otherwise read
    // as negative and move the position backwards.
    const auto byte = [&](qsizetype at) { return static_cast<uint8_t>(file[at]); };
    // Takes the position of a sub-block's length byte and returns the position just after the
    // terminator that ends the chain.
    const auto skipBlocks = [&](qsizetype at) {
        while (byte(at) != 0) {
            at += 1 + byte(at);
        }
        return at + 1;
    };
    // The signature and screen descriptor take 13 bytes. Bit 7 of the byte at 10 tells of a global
    // table, and its low three bits n give 2 << n entries of 3 bytes: n = 7 means 256 entries, so
    // the images start at 781.
    qsizetype at = 13 + ((byte(10) & 0x80) ? 3 * (2 << (byte(10) & 7)) : 0);
    const QByteArray head = file.left(at);
    // Extensions before the image are stepped over and not copied, so the result has no control
    // block. The 2 skips the introducer and the label.
    while (byte(at) == 0x21) {
        at = skipBlocks(at + 2);
    }
    const qsizetype descriptorAt = at;
    // The descriptor is 10 bytes with its flags in the last one, and a local table may follow.
    // Afterwards at stands on the code size byte, and the + 1 below copies that byte too.
    at += 10 + ((byte(at + 9) & 0x80) ? 3 * (2 << (byte(at + 9) & 7)) : 0);
    QByteArray out = head + file.mid(descriptorAt, at + 1 - descriptorAt);
    QByteArray codes;
    // Joins the contents of the sub-blocks without their length bytes, so that they can be cut
    // again at other places.
    for (++at; byte(at) != 0; at += 1 + byte(at)) {
        codes += file.mid(at + 1, byte(at));
    }
    int length = 1;
    // The comma order counts: from moves on by the length just used before length changes. With
    // maxBlock 9 the lengths go 1, 2, ... 9, 1, and with 1 they stay at 1. maxBlock may not exceed
    // 255, the most a length byte holds.
    for (qsizetype from = 0; from < codes.size(); from += length, length = length % maxBlock + 1) {
        // The last part may be shorter than length, so its own size is written as the length byte.
        const QByteArray part = codes.mid(from, length);
        out.append(static_cast<char>(part.size())).append(part);
    }
    return out.append('\0').append('\x3B');
}

// A GIF89a file of one image with a 4-colour global table: black, red, green, blue.
Bytes FourColourHeader(int width, int height) {
    // 0x81 announces a global table of 2 << 1 = 4 entries. The byte after it, at offset 11 of the
    // file, is the background index, which a test below overwrites in place.
    Bytes b;
    b.ascii("GIF89a").u16(width).u16(height).u8(0x81).u8(0).u8(0);
    b.raw({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    return b;
}

// Each call has a fresh budget with the default limits, so work spent on one file does not count
// against the next. A refused file throws out of here.
GifImage FirstImage(const QByteArray& data) {
    ImageBudget budget;
    return GifDecoder(data, budget).ReadFirstImage();
}

// The stream must bring its own sub-block lengths and terminator, as CodeStream's does; damaged
// cases pass raw bytes instead. A negative transparentIndex leaves the control block out
// altogether.
QByteArray OneImage(int width, int height, uint8_t codeSize, const QByteArray& stream,
                    int transparentIndex = -1) {
    Bytes b = FourColourHeader(width, height);
    if (transparentIndex >= 0) {
        // The flags byte 0x01 says that a transparent index is given. The two zeros after it are
        // the delay, then come the index and the block's terminator.
        b.raw({0x21, 0xF9, 4, 0x01, 0, 0}).u8(transparentIndex).u8(0);
    }
    b.u8(0x2C).u16(0).u16(0).u16(width).u16(height).u8(0).u8(codeSize).raw(stream).u8(0x3B);
    return b;
}

} // namespace

TEST(GifDecoderTest, GiflibFilesDecodeToTheirIndices) {
    struct Case {
        const char* name;
        int width;
        int height;
        int colours;
        bool interlaced;
        bool local;
    };
    // The 200 x 150 noise has 30000 pixels in 256 colours, where strings seldom repeat, so the
    // string table of 4096 codes fills and is reset several times. The local flag chooses which
    // table of the file carries the palette.
    const Case cases[] = {
        {"1x1", 1, 1, 2, false, false},
        {"7x3", 7, 3, 4, false, false},
        {"255x1", 255, 1, 256, false, true},
        {"odd interlaced", 13, 37, 16, true, true},
        {"noise past 4096 codes", 200, 150, 256, false, false},
        {"two colours, long runs", 300, 40, 2, false, true},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiflibFile file;
        file.width = c.width;
        file.height = c.height;
        const std::vector<QRgb> palette = Palette(c.colours);
        std::vector<uint8_t> indices =
            Noise(static_cast<size_t>(c.width * c.height), c.colours, seed++);
        // Two-colour cases replace the noise with runs of 97 equal indices. As 97 does not divide
        // the width of 300, the runs start at different columns from row to row.
        if (c.colours == 2) {
            for (size_t i = 0; i < indices.size(); ++i) {
                indices[i] = (i / 97) & 1;
            }
        }
        file.images.push_back(Image(c.width, c.height, indices));
        file.images[0].interlaced = c.interlaced;
        (c.local ? file.images[0].localPalette : file.globalPalette) = palette;
        ImageBudget budget;
        GifDecoder decoder(testsupport::WriteWithGiflib(file), budget);
        std::optional<GifImage> image = decoder.ReadNextImage();
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->complete);
        ExpectPixels(image->picture, file.images[0], palette);
        // After the last image the decoder reports the end with an empty optional, not with an
        // exception.
        EXPECT_FALSE(decoder.ReadNextImage());
    }
}

TEST(GifDecoderTest, CodesSplitOverSubBlocksOfAnyLengthDecodeAlike) {
    // Noise fills the string table and clears it; two colours in long runs give strings of
    // hundreds of indices. Blocks of 1 to 9 bytes end at every bit of a code.
    std::vector<uint8_t> runs(300 * 40);
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i] = (i / 97) & 1;
    }
    const GiflibImage images[] = {Image(120, 90, Noise(120 * 90, 256, 11)), Image(300, 40, runs)};
    for (const GiflibImage& picture : images) {
        SCOPED_TRACE(picture.width);
        GiflibFile file;
        file.width = picture.width;
        file.height = picture.height;
        // A table of 256 colours makes the codes at least 9 bits wide, so with blocks of one byte
        // each code is spread over two or more blocks.
        file.globalPalette = Palette(256);
        file.images.push_back(picture);
        const QByteArray whole = testsupport::WriteWithGiflib(file);
        for (int maxBlock : {1, 2, 9}) {
            SCOPED_TRACE(maxBlock);
            const GifImage image = FirstImage(Reblocked(whole, maxBlock));
            EXPECT_TRUE(image.complete);
            ExpectPixels(image.picture, picture, file.globalPalette);
        }
    }
}

TEST(GifDecoderTest, InterlacedImagesFillEveryRowOnce) {
    // The passes start at rows 0, 4, 2 and 1, so heights 1, 2, 3 and 5 are where a further pass
    // gets its first row. From height 9 on, the first pass holds a second row, row 8.
    for (int height = 1; height <= 10; ++height) {
        SCOPED_TRACE(height);
        GiflibFile file;
        file.width = 3;
        file.height = height;
        file.globalPalette = Palette(16);
        std::vector<uint8_t> indices;
        for (int row = 0; row < height; ++row) {
            // Rows are numbered from 1 so that index 0 is not used: a row left unfilled at 0, or
            // put in the wrong place, then differs from what is expected.
            indices.insert(indices.end(), 3, static_cast<uint8_t>(row + 1));
        }
        file.images.push_back(Image(3, height, indices));
        file.images[0].interlaced = true;
        const GifImage image = FirstImage(testsupport::WriteWithGiflib(file));
        ExpectPixels(image.picture, file.images[0], file.globalPalette);
    }
}

TEST(GifDecoderTest, ControlStateTransparencyAndTablesFollowTheFile) {
    GiflibFile file;
    file.width = 4;
    file.height = 2;
    file.globalPalette = {qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3), qRgb(4, 4, 4)};
    GiflibImage first = Image(4, 2, {0, 1, 2, 3, 3, 2, 1, 0});
    first.hasControl = true;
    first.disposal = 1;
    first.delay = 25;
    first.transparentIndex = 2;
    first.localPalette = {qRgb(10, 0, 0), qRgb(20, 0, 0), qRgb(30, 0, 0), qRgb(40, 0, 0)};
    GiflibImage second = Image(2, 1, {1, 2}); // no control block: the state carries over
    second.left = 2;
    second.top = 1;
    GiflibImage third = Image(1, 1, {0});
    third.hasControl = true;
    third.disposal = 2;
    file.images = {first, second, third};
    ImageBudget budget;
    GifDecoder decoder(testsupport::WriteWithGiflib(file), budget);
    EXPECT_TRUE(decoder.IsVersion89a());
    EXPECT_EQ(decoder.ScreenWidth(), 4);
    EXPECT_EQ(decoder.ScreenHeight(), 2);

    // ReadFirstImage works on the decoder's current position, so calling it again gives the second
    // and third images. It differs from ReadNextImage at the end of the file, where it throws.
    const GifImage a = decoder.ReadFirstImage();
    EXPECT_EQ(a.state.disposal, 1);
    EXPECT_EQ(a.state.delay, 25);
    EXPECT_TRUE(a.state.transparent);
    EXPECT_EQ(a.state.transparentIndex, 2);
    // The transparent colour comes from the table the image uses: here its local one.
    EXPECT_EQ(a.transparentColor, platform::RGB(30, 0, 0));
    ExpectPixels(a.picture, first, first.localPalette);

    const GifImage b = decoder.ReadFirstImage();
    EXPECT_EQ(b.left, 2);
    EXPECT_EQ(b.top, 1);
    // The second image has no control block, so delay 25 and transparent index 2 of the first
    // still hold. The index is now looked up in the global table, whose entry 2 is (3, 3, 3).
    EXPECT_EQ(b.state.delay, 25);
    EXPECT_EQ(b.transparentColor, platform::RGB(3, 3, 3));
    ExpectPixels(b.picture, second, file.globalPalette);

    const GifImage c = decoder.ReadFirstImage();
    // A new control block replaces the whole state, not just the values it names: the delay
    // returns to 0 and the transparent index of the first image is gone.
    EXPECT_EQ(c.state.disposal, 2);
    EXPECT_EQ(c.state.delay, 0);
    EXPECT_FALSE(c.state.transparent);
    EXPECT_EQ(c.transparentColor, platform::kColorNone);
    EXPECT_FALSE(decoder.ReadNextImage());
    EXPECT_THROW(decoder.ReadFirstImage(), ImageKitError);
}

TEST(GifDecoderTest, AFileWithoutGlobalTableDoesNotSeeTheTableOfAnEarlierFile) {
    GiflibFile coloured;
    coloured.width = coloured.height = 1;
    coloured.globalPalette = {qRgb(200, 100, 50), qRgb(1, 2, 3)};
    coloured.images.push_back(Image(1, 1, {0}));
    ImageBudget budget;
    EXPECT_EQ(DecodeGif(testsupport::WriteWithGiflib(coloured), budget).pixel(0, 0),
              qRgb(200, 100, 50));

    // The zero flags in the screen descriptor and in the image descriptor mean that there is no
    // table at all. The stream holds one pixel of index 0, which in the file decoded before was
    // (200, 100, 50) and here must be black.
    Bytes bare;
    bare.ascii("GIF87a").u16(1).u16(1).u8(0).u8(0).u8(0);
    bare.u8(0x2C).u16(0).u16(0).u16(1).u16(1).u8(0).u8(2);
    bare.raw(CodeStream({{4, 3}, {0, 3}, {5, 3}})).u8(0x3B);
    const QImage picture = DecodeGif(bare, budget);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(GifDecoderTest, DamagedCodeStreamsGiveAPartialPicture) {
    // 4 x 1 pixels, code size 2: clear 4, end 5, first free code 6, 3-bit codes.
    struct Case {
        const char* name;
        QByteArray stream;
        std::vector<int> expected; // indices; the rest takes the fill
        bool complete;
    };
    // In the first case 6 is used while it is being defined: it stands for the previous string
    // plus that string's first index, so 1, then 1 1, then 1 fill the four pixels. In the second,
    // 3 then 2 define 6 as 3 2. Completeness depends on the pixels filled, not on an end code. The
    // raw byte 0x0C of the cut streams holds the clear code, the index 1 and two bits left over.
    const Case cases[] = {
        {"whole, with a code defined by its own use",
         CodeStream({{4, 3}, {1, 3}, {6, 3}, {1, 3}, {5, 3}}),
         {1, 1, 1, 1},
         true},
        {"whole, without a clear or end code",
         CodeStream({{3, 3}, {2, 3}, {6, 3}}),
         {3, 2, 3, 2},
         true},
        {"ends early", CodeStream({{4, 3}, {2, 3}, {5, 3}}), {2, 0, 0, 0}, false},
        {"a string code right after the clear code",
         CodeStream({{4, 3}, {6, 3}, {1, 3}}),
         {0, 0, 0, 0},
         false},
        {"a code above the next free code: an undefined string, whose prefixes could loop",
         CodeStream({{4, 3}, {1, 3}, {7, 3}, {1, 3}}),
         {1, 0, 0, 0},
         false},
        {"cut inside a sub-block", QByteArray("\x05\x0C", 2), {1, 0, 0, 0}, false},
        {"too little data for its size", QByteArray("\x01\x0C\0", 3), {1, 0, 0, 0}, false},
        {"no data at all", CodeStream({}), {0, 0, 0, 0}, false},
    };
    // The same four colours as in FourColourHeader's table, in its order. Its background index is
    // 0, so undecoded pixels are black here.
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBudget budget;
        GifDecoder decoder(OneImage(4, 1, 2, c.stream), budget);
        const GifImage image = decoder.ReadFirstImage();
        EXPECT_EQ(image.complete, c.complete);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(image.picture.pixel(x, 0), colours[c.expected[static_cast<size_t>(x)]]) << x;
        }
    }
    // With a transparent index, the pixels never decoded are transparent; without one
    // they take the logical screen's background colour.
    const QByteArray endsEarly = CodeStream({{4, 3}, {2, 3}, {5, 3}});
    // Index 3 is blue in the table. The pixel read here was not decoded, so it shows the fill, and
    // the fill keeps the transparent index.
    const GifImage cut = FirstImage(OneImage(4, 1, 2, endsEarly, 3));
    EXPECT_EQ(cut.picture.pixel(3, 0), qRgb(0, 0, 255));
    EXPECT_EQ(cut.transparentColor, platform::RGB(0, 0, 255));
    QByteArray onRed = OneImage(4, 1, 2, endsEarly);
    // Only the fill changes to red. The decoded first pixel, index 2, stays green, which tells the
    // two apart.
    onRed[11] = 1; // background index
    const GifImage background = FirstImage(onRed);
    EXPECT_EQ(background.picture.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(background.picture.pixel(3, 0), qRgb(255, 0, 0));
    // The picture reader keeps the partial picture too.
    ImageBudget budget;
    EXPECT_EQ(DecodePicture(onRed, PictureFormat::Gif, budget).pixel(1, 0), qRgb(255, 0, 0));
}

TEST(GifDecoderTest, AnImageCostsWhatItsCodeStreamHolds) {
    // A first image of 2 x 2 pixels, then one that declares 4000 x 3000 pixels, plain or
    // interlaced, whose code stream holds 6 pixels (the strings 1, 11 and 111): it is
    // charged and held for the rows they reach, not for what it declares. Read as a first
    // image it is whole: the pixels never decoded take the transparent index.
    const QByteArray six = CodeStream({{4, 3}, {1, 3}, {6, 3}, {7, 3}, {5, 4}});
    // The strings 2, 2 2 and 1 fill the 2 x 2 pixels of the first image. The codes take 15 bits
    // and the padding bit is zero, so the end code reads as 5 in 3 bits or in 4.
    const QByteArray four = CodeStream({{4, 3}, {2, 3}, {6, 3}, {1, 3}, {5, 3}});
    struct Case {
        const char* name;
        bool interlaced;
        QSize held; // the rows reached
    };
    // Six pixels do not fill the first row of 4000. Interlaced or not, the first row stored is row
    // 0 of the picture, so both cases hold a single row.
    const Case cases[] = {
        {"plain", false, QSize(4000, 1)},
        {"interlaced", true, QSize(4000, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = FourColourHeader(4000, 3000);
        file.u8(0x2C).u16(0).u16(0).u16(2).u16(2).u8(0).u8(2).raw(four);
        file.u8(0x21).u8(0xF9).u8(4).u8(1).u16(0).u8(3).u8(0);
        file.u8(0x2C).u16(0).u16(0).u16(4000).u16(3000).u8(c.interlaced ? 0x40 : 0).u8(2);
        file.raw(six).u8(0x3B);
        ImageBudget budget;
        GifDecoder decoder(file, budget);
        decoder.ReadFirstImage();
        // The budget also paid for the first image, so only the difference belongs to the second.
        const qint64 before = budget.WorkSpent();
        const std::optional<GifImage> image = decoder.ReadNextImage();
        ASSERT_TRUE(image);
        // The size keeps the declared dimensions even though the picture holds fewer rows, so code
        // that uses the picture must not take one for the other.
        EXPECT_EQ(image->size, QSize(4000, 3000));
        EXPECT_EQ(image->decoded, 6);
        EXPECT_FALSE(image->complete);
        EXPECT_EQ(image->picture.size(), c.held);
        EXPECT_EQ(image->picture.pixel(5, 0), qRgb(255, 0, 0));
        EXPECT_EQ(image->picture.pixel(6, 0), qRgb(0, 0, 255)); // the transparent index
        // The declared area is 12,000,000 pixels, far above this bound, while the one row held is
        // 4000.
        EXPECT_LT(budget.WorkSpent() - before, 20000);

        // The same large image, now in first place: the picture has its full declared size, filled
        // to the last corner, and at least its whole area is charged.
        Bytes alone = FourColourHeader(4000, 3000);
        alone.u8(0x21).u8(0xF9).u8(4).u8(1).u16(0).u8(3).u8(0);
        alone.u8(0x2C).u16(0).u16(0).u16(4000).u16(3000).u8(c.interlaced ? 0x40 : 0).u8(2);
        alone.raw(six).u8(0x3B);
        ImageBudget whole;
        const GifImage first = GifDecoder(alone, whole).ReadFirstImage();
        EXPECT_EQ(first.picture.size(), QSize(4000, 3000));
        EXPECT_EQ(first.picture.pixel(3999, 2999), qRgb(0, 0, 255));
        EXPECT_GE(whole.WorkSpent(), 4000 * 3000);
    }
}

TEST(GifDecoderTest, HostileFilesAreRefused) {
    const QByteArray valid = CodeStream({{4, 3}, {1, 3}, {5, 3}});
    struct Case {
        const char* name;
        QByteArray data;
    };
    Bytes huge = FourColourHeader(65535, 65535);
    huge.u8(0x2C).u16(0).u16(0).u16(65535).u16(65535).u8(0).u8(2).raw(valid).u8(0x3B);
    // The area is only 20000 pixels and the stream has data, so it is the width that goes past the
    // limit here, not the amount of work.
    Bytes wide = FourColourHeader(20000, 1);
    wide.u8(0x2C).u16(0).u16(0).u16(20000).u16(1).u8(0).u8(2);
    wide.u8(200).raw(QByteArray(200, '\0')).u8(0).u8(0x3B);
    // The code size cases change only that byte of a 1 x 1 image. The literals with zero bytes
    // need an explicit length, or they would end at the first zero. In the last case 0x87 promises
    // a local table of 256 entries, 768 bytes, and two bytes follow.
    const Case cases[] = {
        {"wider than 16384", wide},
        {"code size 0", OneImage(1, 1, 0, valid)},
        {"code size 9", OneImage(1, 1, 9, valid)},
        {"code size 12", OneImage(1, 1, 12, valid)},
        {"code size 255", OneImage(1, 1, 255, valid)},
        {"65535 x 65535", huge},
        {"not a GIF", QByteArray("GIF90a\1\0\1\0\0\0\0", 13)},
        {"header only", QByteArray("GIF89a")},
        {"no image", FourColourHeader(1, 1).u8(0x3B)},
        {"image with no pixels",
         FourColourHeader(1, 1).u8(0x2C).u16(0).u16(0).u16(0).u16(5).u8(0).u8(2).raw(valid)},
        {"cut in the descriptor", FourColourHeader(1, 1).u8(0x2C).u16(0).u16(0)},
        {"cut in the local table",
         FourColourHeader(1, 1).u8(0x2C).u16(0).u16(0).u16(1).u16(1).u8(0x87).u8(1).u8(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBudget budget;
        EXPECT_THROW(DecodePicture(c.data, PictureFormat::Gif, budget), ImageKitError);
    }
    // A first image without pixels is refused, saying so, rather than giving its place to
    // the next image; later images without pixels are passed over.
    const Bytes empty = FourColourHeader(1, 1).u8(0x2C).u16(0).u16(0).u16(0).u16(5).u8(0).u8(2);
    // The message is checked here, since the other refusals throw the same type and the exception
    // alone would not show that the empty first image was the cause.
    try {
        FirstImage(
            Bytes(empty).raw(valid).u8(0x2C).u16(0).u16(0).u16(1).u16(1).u8(0).u8(2).raw(valid));
        ADD_FAILURE() << "a first image without pixels was read";
    } catch (const ImageKitError& e) {
        EXPECT_TRUE(e.Text().contains(QStringLiteral("first picture has no pixels")))
            << e.Text().toStdString();
    }
    Bytes later = FourColourHeader(1, 1);
    later.u8(0x2C).u16(0).u16(0).u16(1).u16(1).u8(0).u8(2).raw(valid);
    later.u8(0x2C).u16(0).u16(0).u16(0).u16(5).u8(0).u8(2).raw(valid);
    later.u8(0x2C).u16(0).u16(0).u16(2).u16(1).u8(0).u8(2).raw(valid).u8(0x3B);
    ImageBudget budget;
    GifDecoder decoder(later, budget);
    EXPECT_EQ(decoder.ReadFirstImage().picture.size(), QSize(1, 1));
    // This call passes over the image of 0 x 5 and returns the third one. Its stream fills one of
    // two pixels, yet the picture has its full width.
    const std::optional<GifImage> next = decoder.ReadNextImage();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->picture.size(), QSize(2, 1));
}

TEST(GifDecoderTest, TheReadingBudgetBoundsTheWholeFile) {
    // Five images of 100 x 100 pixels; an interlaced image is put in its rows in a second
    // pass.
    const auto fiveImages = [](bool interlaced) {
        GiflibFile file;
        file.width = file.height = 100;
        file.globalPalette = Palette(2);
        for (int i = 0; i < 5; ++i) {
            file.images.push_back(Image(100, 100, std::vector<uint8_t>(10000, 1)));
            file.images.back().interlaced = interlaced;
        }
        return testsupport::WriteWithGiflib(file);
    };
    const QByteArray data = fiveImages(false);
    ImageLimits limits;
    // At about one unit a pixel an image costs 10000, so three fit in 35000 and the fourth does
    // not. With 20000 already spent only one fits, and an interlaced image costs about 20000 for
    // its two passes, so its second is too much.
    limits.maxWork = 35000;
    struct Case {
        const char* name;
        QByteArray data;
        qint64 spentBefore; // by the reader that hands the budget on
        int images;         // read before the budget is spent
    };
    const Case cases[] = {
        {"a fresh budget", data, 0, 3},
        {"a budget partly spent", data, 20000, 1},
        {"interlaced images", fiveImages(true), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBudget budget(limits);
        budget.ChargeWork(c.spentBefore, "test");
        GifDecoder decoder(c.data, budget);
        for (int i = 0; i < c.images; ++i) {
            EXPECT_TRUE(decoder.ReadNextImage());
        }
        // Images are left in the file, so running out of budget has to be an error; an empty
        // optional would look like the normal end of the file.
        try {
            decoder.ReadNextImage();
            ADD_FAILURE() << "an image past the budget was read";
        } catch (const ImageKitError& e) {
            EXPECT_TRUE(e.Text().contains(QStringLiteral("too much work")))
                << e.Text().toStdString();
        }
    }
    // The picture reader's route reads within the budget it is given: its limits on one
    // picture, and its work.
    ImageLimits narrow;
    // One less than the side of the pictures, as the 9999 below is one less than their 10000
    // pixels: each limit is missed as narrowly as possible.
    narrow.maxSide = 99;
    ExpectRefused(DecodeGif, data, narrow);
    ImageLimits little;
    little.maxWork = 9999;
    // DecodePicture also takes a format, so the lambda gives it the two arguments that
    // ExpectRefused passes.
    ExpectRefused(
        [](const QByteArray& d, ImageBudget& b) { return DecodePicture(d, PictureFormat::Gif, b); },
        data, little);
    // All five images would need about 50000, more than the 35000 allowed, so this succeeds only
    // because DecodeGif does not decode the whole file.
    ImageBudget enough(limits);
    EXPECT_EQ(DecodeGif(data, enough).size(), QSize(100, 100));
}

TEST(GifDecoderTest, EveryTruncationGivesAPictureAPartialOneOrAnError) {
    GiflibFile file;
    file.width = 24;
    file.height = 20;
    file.globalPalette = Palette(64);
    for (int i = 0; i < 3; ++i) {
        GiflibImage image = Image(24, 20, Noise(480, 64, 7u + i));
        image.hasControl = true;
        image.delay = 10 * i;
        image.interlaced = i == 1;
        file.images.push_back(image);
    }
    const QByteArray whole = testsupport::WriteWithGiflib(file);
    // Starts with an empty file and stops one byte short of the whole one, so cuts fall in the
    // header, the tables, the control blocks and the code streams.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        // Counted outside the try block, so images read before an exception still count towards
        // the bound of three.
        int images = 0;
        try {
            ImageBudget budget;
            GifDecoder decoder(whole.left(size), budget);
            while (std::optional<GifImage> image = decoder.ReadNextImage()) {
                EXPECT_EQ(image->size, QSize(24, 20));
                // The rows the code stream reached.
                EXPECT_LE(image->picture.height(), 20);
                // A later image may have been cut before its first row, which gives a null
                // picture; otherwise its rows have the full width.
                EXPECT_TRUE(image->picture.isNull() || image->picture.width() == 24);
                ++images;
            }
        } catch (const ImageKitError& e) {
            EXPECT_FALSE(e.Text().isEmpty());
        }
        EXPECT_LE(images, 3);
    }
}

TEST(GifDecoderTest, CorpusFilesDecodeLikeGiflibOrAreRefused) {
    const QDir dir(QStringLiteral(QUILLARET_CORPUS_DIR "/pillow"));
    const QStringList names = dir.entryList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        GTEST_SKIP() << "no GIF samples at " << QUILLARET_CORPUS_DIR;
    }
    int compared = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // Kept outside the try block so that the first image can still be compared when a later
        // one in the same file is refused.
        std::vector<GifImage> images;
        try {
            ImageBudget budget;
            GifDecoder decoder(data, budget);
            while (std::optional<GifImage> image = decoder.ReadNextImage()) {
                images.push_back(std::move(*image));
            }
        } catch (const ImageKitError& e) {
            EXPECT_FALSE(e.Text().isEmpty());
        }
        const std::optional<GiflibFile> reference = testsupport::ReadWithGiflib(data);
        // Comparison needs a file that giflib reads too and a first image decoded in full, as the
        // fill of a partial picture need not agree with giflib's.
        if (!reference || images.empty() || !images[0].complete) {
            continue;
        }
        const GiflibImage& first = reference->images[0];
        if (first.width * first.height == 0) {
            continue;
        }
        std::vector<QRgb> palette =
            first.localPalette.empty() ? reference->globalPalette : first.localPalette;
        // An index may lie beyond a short table. Filling up with black keeps the lookup in bounds
        // and expects the decoder to show such pixels as opaque black.
        palette.resize(256, qRgb(0, 0, 0));
        ExpectPixels(images[0].picture, first, palette);
        ++compared;
    }
    // Files are skipped without a failure above, so this guards against a run that compared next
    // to nothing.
    EXPECT_GT(compared, 20);
}

TEST(GifDecoderTest, AnIndexedPictureConvertsToTheColoursOfQtsConversion) {
    // A picture of a megabyte and more, its indices running over all 256.
    QImage indexed(1024, 768, QImage::Format_Indexed8);
    for (int y = 0; y < indexed.height(); ++y) {
        for (int x = 0; x < indexed.width(); ++x) {
            // 3 and 256 have no common factor, so 256 neighbouring pixels of a row take all 256
            // values, and adding y shifts the pattern from row to row.
            indexed.scanLine(y)[x] = uchar((x * 3 + y) & 0xFF);
        }
    }
    std::vector<QRgb> withTransparent = Palette(256);
    // Alpha 0 with a colour that is not black shows whether the conversion keeps, drops or
    // blackens the colour for the two target formats.
    withTransparent[7] = qRgba(10, 20, 30, 0);
    struct Case {
        const char* name;
        QList<QRgb> table;
        QImage::Format format;
    };
    const Case cases[] = {
        {"full table with a transparent entry, RGB32",
         {withTransparent.begin(), withTransparent.end()},
         QImage::Format_RGB32},
        {"the same, ARGB32",
         {withTransparent.begin(), withTransparent.end()},
         QImage::Format_ARGB32},
        {"a table shorter than the indices",
         {qRgb(1, 2, 3), qRgba(4, 5, 6, 0)},
         QImage::Format_RGB32},
        {"no table", {}, QImage::Format_RGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same indices are used with each table, so with two entries or none most of them
        // point past its end, and the result must still match Qt's.
        indexed.setColorTable(c.table);
        ImageBudget budget;
        const QImage converted = budget.ConvertImage(indexed, c.format, "GIF");
        const QImage expected = indexed.convertToFormat(c.format);
        ASSERT_EQ(converted.format(), expected.format());
        ASSERT_EQ(converted.size(), expected.size());
        // Both formats take 4 bytes a pixel. Comparing raw bytes covers the alpha byte as well,
        // even for RGB32, where a comparison of colours could miss a difference.
        for (int y = 0; y < expected.height(); ++y) {
            ASSERT_EQ(std::memcmp(converted.constScanLine(y), expected.constScanLine(y),
                                  size_t(expected.width()) * 4),
                      0)
                << "row " << y;
        }
    }
}

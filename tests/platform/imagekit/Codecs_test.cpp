// JPEG, PNG and TIFF through their libraries: pictures written by the libraries
// themselves decode with their pixels; damaged data gives a message, never a crash.

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/JpegDecoder.h"
#include "platform/imagekit/PngDecoder.h"
#include "platform/imagekit/TiffDecoder.h"
#include "support/AllocationProbe.h"
#include "support/JpegWriter.h"
#include "support/Pictures.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

using namespace platform::imagekit;

using testsupport::ExpectRefused;

namespace {

// Four quadrants: red, green, blue, white.
QRgb QuadrantColour(int x, int y, int w, int h) {
    static const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                   qRgb(255, 255, 255)};
    // The index is twice the row half plus the column half. In an odd size the middle belongs to
    // the right or lower half: for w = 5, x = 2 is already right.
    return colours[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
}

// The quadrants as a JPEG; grey pictures take half the red and half the blue.
QByteArray WriteJpeg(int w, int h, bool grey, bool progressive = false) {
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = QuadrantColour(x, y, w, h);
            // Halving each part first keeps the sum within 255: red and blue give 127, green 0 and
            // white 254.
            const int v = qRed(c) / 2 + qBlue(c) / 2;
            picture.setPixel(x, y, grey ? qRgb(v, v, v) : c);
        }
    }
    return testsupport::WriteJpeg(picture, grey, progressive);
}

// The file with its last scan repeated: each repeat is one more scan to decode.
QByteArray WithRepeatedLastScan(const QByteArray& jpeg, int repeats) {
    // Inside compressed JPEG data an FF byte is followed by a stuffed zero, so the last match of
    // each pair is a real marker. Both must be present, since lastIndexOf gives -1 otherwise.
    const qsizetype sos = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype eoi = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const QByteArray scan = jpeg.mid(sos, eoi - sos);
    QByteArray out = jpeg.left(eoi);
    // The copies go in before the end marker, because a decoder stops there.
    for (int i = 0; i < repeats; ++i) {
        out += scan;
    }
    return out + jpeg.mid(eoi);
}

// A PNG chunk whose length field says declared (the data's own length when negative).
QByteArray PngChunk(const char* type, const QByteArray& data, qint64 declared = -1) {
    const uint32_t length = uint32_t(declared < 0 ? data.size() : declared);
    QByteArray chunk;
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk.append(char(length >> shift));
    }
    const QByteArray body = QByteArray(type, 4) + data;
    // The checksum covers type and data but not the length, so a chunk with a false length still
    // carries the right sum for its real bytes.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
    chunk += body;
    for (int shift = 24; shift >= 0; shift -= 8) {
        chunk.append(char(crc >> shift));
    }
    return chunk;
}

::testing::AssertionResult Near(QRgb actual, QRgb expected, int tolerance) {
    // The largest difference of the four channels counts, alpha included, so a wrong alpha fails
    // even when the colours agree.
    const int d = std::max(
        {std::abs(qRed(actual) - qRed(expected)), std::abs(qGreen(actual) - qGreen(expected)),
         std::abs(qBlue(actual) - qBlue(expected)), std::abs(qAlpha(actual) - qAlpha(expected))});
    if (d <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::hex << "pixel " << actual << " differs from "
                                         << expected << " by " << std::dec << d;
}

// A picture of gradients beside a pattern of few levels, so that every filter leaves bytes
// to add back and the predictors meet ties.
QImage Busy(int w, int h) {
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int level = ((x * x * 3 + y * 7 + x * y) % 5) * 60;
            picture.setPixel(x, y,
                             x < w / 2 ? qRgb((x * 7 + y * 3) & 255, (x * x + y * 11) & 255,
                                              (x * y * 5 + 17) & 255)
                                       : qRgb(level, 255 - level, (level * 3) & 255));
        }
    }
    return picture;
}

// Channels of a few levels in no order, so that the neighbours a filter predicts from are
// often as near as each other.
QImage FewLevels(int w, int h) {
    QImage picture(w, h, QImage::Format_RGB32);
    uint32_t state = 12345;
    const auto level = [&state] {
        // Unsigned arithmetic wraps at 32 bits, as this generator needs. Bits 16 and 17 are used
        // because the lowest bits repeat after a few steps; the levels are 0, 60, 120 and 180.
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % 4) * 60;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Red and green are drawn in a statement of their own because the order in which a
            // call's arguments are evaluated is not fixed. With one draw left inside the call, the
            // picture does not depend on the compiler.
            const int red = level(), green = level();
            picture.setPixel(x, y, qRgb(red, green, level()));
        }
    }
    return picture;
}

void AppendTo(png_structp png, png_bytep data, size_t length) {
    // libpng calls this for each piece it writes. The pointer is the one given to
    // png_set_write_fn, so it must be the address of a QByteArray that outlives the writing.
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// The picture as an 8-bit RGB PNG written by libpng with only the filters given, in image
// data chunks of at most 64 bytes, interlaced or not.
QByteArray WriteRgbPng(const QImage& picture, int filters, bool interlaced) {
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendTo, nullptr);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
                 PNG_COLOR_TYPE_RGB, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    // This must be set before anything is written. It spreads one picture over many small image
    // data chunks, so the decoder has to carry its state from one to the next.
    png_set_compression_buffer_size(png, 64);
    png_write_info(png, info);
    // The outer vector has its full length from the start, and each pointer is taken once its row
    // is complete, since a growing vector may move its bytes.
    std::vector<std::vector<png_byte>> rows(size_t(picture.height()));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            rows[size_t(y)].insert(rows[size_t(y)].end(),
                                   {png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
        }
        pointers.push_back(rows[size_t(y)].data());
    }
    // png_write_image runs the seven Adam7 passes itself when the picture is interlaced, so the
    // pointers must cover the full height and stay valid throughout.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A PNG of the size, colour type and depth written by libpng, interlaced or not, whose
// samples run through many values from row to row and column to column.
QByteArray WriteSamplesPng(int width, int height, int colourType, int depth, bool interlaced) {
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendTo, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // The palette has to be set before png_write_info writes the chunks ahead of the image data.
    // It has an entry for every value of the depth, four for 2 bits, so no sample can hold an
    // index outside it.
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < (1 << depth); ++i) {
            palette.push_back({png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 5)});
        }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    png_write_info(png, info);
    // The row length depends on type and depth: 5 pixels take 2 bytes as 2-bit indices and 40
    // bytes as 16-bit RGBA.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(size_t(height), std::vector<png_byte>(rowBytes, 0));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < rowBytes; ++i) {
            // Bytes are filled without regard to where samples begin, which suits each type and
            // depth. They depend on row and column alone, so the interlaced and the plain file
            // hold the same picture.
            rows[size_t(y)][i] = png_byte((i * 29 + size_t(y) * 53 + i * size_t(y)) & 0xFF);
        }
        pointers.push_back(rows[size_t(y)].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

QByteArray WriteTiff(const QString& path, uint16_t compression, int w, int h) {
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    // Declares the fourth sample as alpha that is not multiplied into the colours; photometric RGB
    // by itself accounts for three samples.
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    // One strip holds all the rows, which the tests of the library's buffers and of damaged LZW
    // data count on.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    std::vector<uint8_t> row(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = QuadrantColour(x, y, w, h);
            row[size_t(4 * x)] = uint8_t(qRed(c));
            row[size_t(4 * x + 1)] = uint8_t(qGreen(c));
            row[size_t(4 * x + 2)] = uint8_t(qBlue(c));
            row[size_t(4 * x + 3)] = x == 0 && y == 0 ? 0 : 255;
        }
        TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
    }
    // Closing writes out what is still buffered and the directory, so the file can be read back
    // only after it.
    TIFFClose(tif);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(JpegDecoderTest, DecodesColourAndGreyPictures) {
    ImageBudget budget;
    const QImage colour = DecodeJpeg(WriteJpeg(32, 16, false), budget);
    ASSERT_EQ(colour.size(), QSize(32, 16));
    // The probes keep four pixels away from the borders between quadrants, where lossy compression
    // mixes colours; the tolerance of 8 covers the loss inside them.
    EXPECT_TRUE(Near(colour.pixel(4, 4), qRgb(255, 0, 0), 8));
    EXPECT_TRUE(Near(colour.pixel(28, 4), qRgb(0, 255, 0), 8));
    EXPECT_TRUE(Near(colour.pixel(4, 12), qRgb(0, 0, 255), 8));
    EXPECT_TRUE(Near(colour.pixel(28, 12), qRgb(255, 255, 255), 8));

    const QImage grey = DecodeJpeg(WriteJpeg(16, 16, true), budget);
    EXPECT_TRUE(Near(grey.pixel(2, 2), qRgb(127, 127, 127), 4));
    EXPECT_TRUE(Near(grey.pixel(13, 13), qRgb(255, 255, 255), 4));
}

TEST(JpegDecoderTest, RefusesDamagedDataWithoutLeavingTheLibraryInAMess) {
    ImageBudget budget;
    const QByteArray good = WriteJpeg(32, 16, false);
    QByteArray huge = good;
    // The frame header's height and width (SOF0 marker FF C0, then length, precision).
    const qsizetype sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    // Bytes 5 and 7 from the marker are the high bytes of height and width: 16 becomes 0x7F10 =
    // 32528 and 32 becomes 0x7F20 = 32544.
    huge[sof + 5] = char(0x7F);
    huge[sof + 7] = char(0x7F);
    for (const QByteArray& data : {QByteArray(), QByteArray("not a jpeg"), good.left(100), huge}) {
        ExpectRefused(DecodeJpeg, data);
    }
    // The decoder still works after the failures.
    EXPECT_EQ(DecodeJpeg(good, budget).size(), QSize(32, 16));
}

TEST(JpegDecoderTest, ChargesEveryScanItDecodes) {
    const QByteArray progressive = WriteJpeg(64, 64, false, true);
    ImageLimits limits;
    // The limit is 50 times the picture's 4096 pixels, 204800 in all. The unchanged progressive
    // file must fit in it, or the refusal below would prove nothing about the added scans.
    limits.maxWork = 64 * 64 * 50;
    ImageBudget budget(limits);
    EXPECT_EQ(DecodeJpeg(progressive, budget).size(), QSize(64, 64));
    // Two hundred more scans: far fewer than the scan limit, far more work than the budget.
    ExpectRefused(DecodeJpeg, WithRepeatedLastScan(progressive, 200), limits);
}

TEST(PngDecoderTest, NeverAllocatesWhatATextChunkClaims) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // A 1 x 1 picture of depth 8 and colour type 2, RGB. The explicit 13 is needed because the
    // bytes contain zeros, at which a plain string would end.
    png += PngChunk("IHDR", QByteArray("\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 13));
    // The chunk holds three bytes but claims almost 2 GiB. That is still within PNG's limit of
    // 2^31 - 1, so the claim is not invalid as a number.
    png += PngChunk("tEXt", QByteArray("a\0b", 3), 0x7FFFFFF0);
    // A negative result means that allocations cannot be observed in this build; the refusal
    // itself is checked either way.
    const qint64 largest =
        testsupport::LargestAllocationDuring([&] { ExpectRefused(DecodePng, png); });
    if (largest < 0) {
        GTEST_SKIP() << "allocations are seen only in the sanitizer build";
    }
    EXPECT_LT(largest, qint64(16) << 20);

    // Text chunks of a sound file are passed over.
    QImage source(3, 2, QImage::Format_RGB32);
    source.fill(Qt::blue);
    source.setText(QStringLiteral("Title"), QStringLiteral("a picture"));
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&buffer, "PNG"));
    // Without this check the test could pass with the text left out or written as another kind of
    // chunk.
    ASSERT_TRUE(written.contains("tEXt"));
    ImageBudget budget;
    EXPECT_EQ(DecodePng(written, budget).pixel(2, 1), qRgb(0, 0, 255));
}

TEST(PngDecoderTest, DecodesAlphaPaletteAndSixteenBitGrey) {
    ImageBudget budget;
    struct Case {
        QImage::Format format;
        QRgb written;
        QRgb expected;
    };
    const Case cases[] = {
        {QImage::Format_ARGB32, qRgba(10, 20, 30, 128), qRgba(10, 20, 30, 128)},
        {QImage::Format_RGB32, qRgb(200, 100, 50), qRgb(200, 100, 50)},
        {QImage::Format_Grayscale16, qRgb(64, 64, 64), qRgb(64, 64, 64)},
        {QImage::Format_Indexed8, qRgb(1, 2, 3), qRgb(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        QImage source(5, 3, QImage::Format_ARGB32);
        source.fill(Qt::white);
        source.setPixel(2, 1, c.written);
        // The indexed case passes its own table of two colours, because the comparison below
        // allows no difference and a table chosen by the conversion might not hold the written
        // colour exactly.
        source = c.format == QImage::Format_Indexed8
                     ? source.convertToFormat(c.format, {qRgb(255, 255, 255), c.written})
                     : source.convertToFormat(c.format);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(source.save(&buffer, "PNG"));
        const QImage image = DecodePng(png, budget);
        ASSERT_EQ(image.size(), QSize(5, 3));
        // No tolerance is needed for 16-bit grey either: 64 is widened to 64 * 257 = 16448 and
        // must come back as 64.
        EXPECT_TRUE(Near(image.pixel(2, 1), c.expected, 0));
        EXPECT_TRUE(Near(image.pixel(0, 0), qRgb(255, 255, 255), 0));
    }
}

TEST(PngDecoderTest, DecodesRgbRowsOfEveryFilterInManyChunks) {
    const QImage source = Busy(37, 23);
    struct Case {
        const char* name;
        int filters;
        bool interlaced;
    };
    const Case cases[] = {
        {"none", PNG_FILTER_NONE, false},   {"sub", PNG_FILTER_SUB, false},
        {"up", PNG_FILTER_UP, false},       {"average", PNG_FILTER_AVG, false},
        {"paeth", PNG_FILTER_PAETH, false}, {"all, interlaced", PNG_ALL_FILTERS, true},
    };
    for (const QImage& picture : {source, FewLevels(41, 19)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QByteArray png = WriteRgbPng(picture, c.filters, c.interlaced);
            // With a single chunk the crossing of chunk borders would go untested.
            ASSERT_GT(png.count("IDAT"), 1);
            ImageBudget budget;
            const QImage image = DecodePng(png, budget);
            ASSERT_EQ(image.size(), picture.size());
            EXPECT_EQ(image.format(), QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    ASSERT_EQ(image.pixel(x, y), picture.pixel(x, y)) << x << ", " << y;
                }
            }
        }
    }
    // Damaged image data is refused, whichever chunk holds the damage.
    const QByteArray png = WriteRgbPng(source, PNG_FILTER_PAETH, false);
    // Four bytes past the start of the tag is the first data byte of the last chunk; changing it
    // leaves the chunk's checksum stale.
    const qsizetype lastData = png.lastIndexOf("IDAT") + 4;
    QByteArray badChecksum = png;
    badChecksum[lastData] = char(badChecksum[lastData] ^ 0x55);
    // Cutting four bytes before the tag removes the chunk's length field too, so the file ends
    // cleanly after the image data.
    const QByteArray missingEnd = png.left(png.indexOf("IEND") - 4);
    // A row with an unknown filter (5), its checksums right.
    QByteArray row(1, char(5));
    // The defined filters are 0 to 4. One filter byte and 4 * 3 colour bytes make 13, which
    // matches the 4 x 1 header below, so the filter is the only thing wrong.
    for (int x = 0; x < 4; ++x) {
        const QRgb c = source.pixel(x, 0);
        row.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    QByteArray packed(qsizetype(compressBound(uLong(row.size()))), Qt::Uninitialized);
    // compress reads the capacity from packedSize and replaces it with the bytes used; left()
    // below drops the unused rest.
    uLongf packedSize = uLongf(packed.size());
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                       reinterpret_cast<const Bytef*>(row.constData()), uLong(row.size())),
              Z_OK);
    const QByteArray badFilter =
        QByteArray("\x89PNG\r\n\x1a\n", 8) +
        PngChunk("IHDR", QByteArray("\0\0\0\4\0\0\0\1\x08\x02\0\0\0", 13)) +
        PngChunk("IDAT", packed.left(qsizetype(packedSize))) + PngChunk("IEND", {});
    for (const QByteArray& data : {badChecksum, missingEnd, badFilter}) {
        ExpectRefused(DecodePng, data);
    }
}

TEST(PngDecoderTest, AnInterlacedPictureGivesThePixelsOfTheSamePictureNotInterlaced) {
    // Sizes whose passes are empty (one column or row, fewer than eight) or end partway, in
    // colour types and depths that take the library's conversions.
    struct Case {
        const char* name;
        int colourType;
        int depth;
    };
    const Case kinds[] = {
        {"8-bit RGB", PNG_COLOR_TYPE_RGB, 8},
        {"16-bit RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"2-bit palette", PNG_COLOR_TYPE_PALETTE, 2},
        {"16-bit grey", PNG_COLOR_TYPE_GRAY, 16},
    };
    // With one column, the passes that start at columns 4, 2 and 1 have no pixels; with one row,
    // those that start at rows 4, 2 and 1. A size of 8 x 8 fills one whole block, and 37 x 23 ends
    // partway through one.
    const QSize sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {5, 5}, {8, 8}, {37, 23}};
    for (const Case& kind : kinds) {
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message()
                         << kind.name << " " << size.width() << " x " << size.height());
            ImageBudget budget;
            // The plain decode is the reference, since palette and 16-bit samples are converted on
            // the way and cannot be compared directly with the bytes written.
            const QImage plain = DecodePng(
                WriteSamplesPng(size.width(), size.height(), kind.colourType, kind.depth, false),
                budget);
            const QImage interlaced = DecodePng(
                WriteSamplesPng(size.width(), size.height(), kind.colourType, kind.depth, true),
                budget);
            ASSERT_EQ(interlaced.size(), size);
            ASSERT_EQ(interlaced.format(), plain.format());
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    ASSERT_EQ(interlaced.pixel(x, y), plain.pixel(x, y)) << x << ", " << y;
                }
            }
        }
    }
}

TEST(PngDecoderTest, RefusesTruncatedCorruptAndOversizedFiles) {
    QImage source(40, 40, QImage::Format_RGB32);
    source.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");
    QByteArray badCrc = png;
    // 8 bytes of signature, 4 of length, 4 of type and 13 of data put the checksum at byte 29.
    badCrc[29] = char(badCrc[29] ^ 0xFF); // inside the IHDR checksum
    QByteArray huge = png;
    huge[16] = char(0x7F); // width 0x7F000028
    for (const QByteArray& data : {png.left(8), png.left(60), badCrc, huge}) {
        ExpectRefused(DecodePng, data);
    }
}

TEST(TiffDecoderTest, DecodesUncompressedAndLzwWithAlpha) {
    ImageBudget budget;
    QTemporaryDir dir;
    for (uint16_t compression : {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_PACKBITS}) {
        SCOPED_TRACE(compression);
        const QImage image =
            DecodeTiff(WriteTiff(dir.filePath(QStringLiteral("t.tif")), compression, 8, 6), budget);
        ASSERT_EQ(image.size(), QSize(8, 6));
        EXPECT_EQ(image.pixel(7, 0), qRgb(0, 255, 0));
        EXPECT_EQ(image.pixel(0, 5), qRgb(0, 0, 255));
        EXPECT_EQ(image.pixel(7, 5), qRgb(255, 255, 255));
        // Only alpha is checked here, as the colour of a fully transparent pixel need not survive
        // a decode.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
}

TEST(TiffDecoderTest, KeepsLibtiffsBuffersWithinTheBudget) {
    QTemporaryDir dir;
    // One uncompressed strip of 64 x 64 x 4 bytes.
    const QByteArray tiff =
        WriteTiff(dir.filePath(QStringLiteral("t.tif")), COMPRESSION_NONE, 64, 64);
    ImageBudget budget;
    // The default limits accept the file, so the refusal below comes from the smaller limit and
    // not from the data.
    EXPECT_EQ(DecodeTiff(tiff, budget).size(), QSize(64, 64));
    ImageLimits small;
    // The strip is 64 * 64 * 4 = 16384 bytes, four times this limit.
    small.maxLibraryBytes = 4096;
    ExpectRefused(DecodeTiff, tiff, small);
}

TEST(TiffDecoderTest, RefusesBadLzwDataAndTruncatedFiles) {
    QTemporaryDir dir;
    const QByteArray good =
        WriteTiff(dir.filePath(QStringLiteral("t.tif")), COMPRESSION_LZW, 64, 64);
    // The LZW strip follows the 8-byte header: fill it with codes beyond any table.
    QByteArray badLzw = good;
    // Thirty-two bytes of ones read as 9-bit codes of 511, while a fresh LZW table ends at 257.
    for (qsizetype i = 8; i < 40; ++i) {
        badLzw[i] = char(0xFF);
    }
    // The first input stops before the directory offset; the second keeps the 8-byte header but
    // ends before the directory it points to.
    for (const QByteArray& data : {QByteArray("II*\0", 4), good.left(20), badLzw}) {
        SCOPED_TRACE(data.size());
        ExpectRefused(DecodeTiff, data);
    }
}

// Public sample files made by other programs, read where they are present: the valid
// ones decode with the right size and pixels (against their PNG renderings where the
// samples have them), the damaged ones are refused with a message.

#include "platform/imagekit/DibDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/PictureReader.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace platform::imagekit;

namespace {

QString CorpusPath(const QString& name) {
    return QStringLiteral(QUILLARET_CORPUS_DIR "/pillow/") + name;
}

bool HaveCorpus() {
    return QDir(CorpusPath(QString())).exists();
}

QImage Load(const QString& name) {
    ImageBudget budget;
    return DecodePicture(ReadPictureFile(CorpusPath(name)), FormatFromExtension(name), budget);
}

// Largest difference of any channel over the whole picture (alpha compared too;
// fully transparent pixels compare equal whatever their colour).
int MaxDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (qAlpha(p) == 0 && qAlpha(q) == 0) {
                continue;
            }
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

// Mean difference per channel, for pictures stored with fewer colours than their
// reference.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q));
        }
    }
    return total / (3.0 * x.width() * x.height());
}

#define SKIP_WITHOUT_CORPUS()                                                                      \
    if (!HaveCorpus()) {                                                                           \
        GTEST_SKIP() << "no sample files at " << QUILLARET_CORPUS_DIR;                             \
    }

} // namespace

TEST(CorpusTest, ValidFilesMatchTheirReferences) {
    SKIP_WITHOUT_CORPUS();
    struct Case {
        const char* file;
        const char* reference;
        int tolerance; // largest channel difference, or with lossy: the mean difference
        bool lossy = false;
    };
    // The renderings of 8-bit pictures differ from their palettes by 1 here and there.
    const Case cases[] = {
        {"bmp/g/pal1.bmp", "bmp/html/pal1.png", 0},
        {"bmp/g/pal1bg.bmp", "bmp/html/pal1bg.png", 0},
        {"bmp/g/pal4.bmp", "bmp/html/pal4.png", 0},
        {"bmp/g/pal4rle.bmp", "bmp/html/pal4.png", 0},
        {"bmp/g/pal8.bmp", "bmp/html/pal8.png", 1},
        {"bmp/g/pal8rle.bmp", "bmp/html/pal8.png", 1},
        {"bmp/g/pal8os2.bmp", "bmp/html/pal8.png", 1},
        {"bmp/g/pal8topdown.bmp", "bmp/html/pal8.png", 1},
        {"bmp/g/pal8v4.bmp", "bmp/html/pal8.png", 1},
        {"bmp/g/pal8v5.bmp", "bmp/html/pal8.png", 1},
        {"bmp/g/pal8w124.bmp", "bmp/html/pal8w124.png", 1},
        {"bmp/g/pal8w125.bmp", "bmp/html/pal8w125.png", 1},
        {"bmp/g/pal8w126.bmp", "bmp/html/pal8w126.png", 1},
        {"bmp/g/rgb16.bmp", "bmp/html/rgb16.png", 4},
        {"bmp/g/rgb16-565.bmp", "bmp/html/rgb16-565.png", 4},
        {"bmp/g/rgb16-565pal.bmp", "bmp/html/rgb16-565.png", 4},
        {"bmp/g/rgb24.bmp", "bmp/html/rgb24.png", 0},
        {"bmp/g/rgb24pal.bmp", "bmp/html/rgb24.png", 0},
        {"bmp/g/rgb32.bmp", "bmp/html/rgb24.png", 0},
        {"bmp/g/rgb32bf.bmp", "bmp/html/rgb24.png", 0},
        {"hopper.bmp", "hopper.png", 0},
        {"hopper_rle8.bmp", "hopper.png", 12, true},
        {"hopper_rle8_row_overflow.bmp", "hopper.png", 12, true},
        {"hopper_8bit_plain.pgm", "hopper_8bit.pgm", 0},
        {"hopper_16bit_plain.pgm", "hopper_16bit.pgm", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            const QImage image = Load(QLatin1String(c.file));
            const QImage reference = Load(QLatin1String(c.reference));
            ASSERT_EQ(image.size(), reference.size());
            if (c.lossy) {
                EXPECT_LE(MeanDifference(image, reference), c.tolerance);
            } else {
                EXPECT_LE(MaxDifference(image, reference), c.tolerance);
            }
        } catch (const ImageKitError& e) {
            ADD_FAILURE() << e.Text().toStdString();
        }
    }
}

TEST(CorpusTest, TgaFilesMatchTheirReferencesInEveryOriginAndEncoding) {
    SKIP_WITHOUT_CORPUS();
    const QDir dir(CorpusPath(QStringLiteral("tga/common")));
    int compared = 0;
    for (const QString& name : dir.entryList({QStringLiteral("*.tga")})) {
        SCOPED_TRACE(name.toStdString());
        // 200x32_rgba_bl_rle.tga -> 200x32_rgba.png
        const QString reference = name.left(name.lastIndexOf(QLatin1Char('_')));
        const QString png =
            reference.left(reference.lastIndexOf(QLatin1Char('_'))) + QStringLiteral(".png");
        try {
            const QImage image = Load(QStringLiteral("tga/common/") + name);
            const QImage expected = Load(QStringLiteral("tga/common/") + png);
            ASSERT_EQ(image.size(), expected.size());
            EXPECT_EQ(MaxDifference(image, expected), 0);
            ++compared;
        } catch (const ImageKitError& e) {
            ADD_FAILURE() << e.Text().toStdString();
        }
    }
    EXPECT_EQ(compared, dir.entryList({QStringLiteral("*.tga")}).size());
}

TEST(CorpusTest, ValidFilesDecodeWithTheirSizes) {
    SKIP_WITHOUT_CORPUS();
    struct Case {
        const char* file;
        int width;
        int height;
    };
    // Icons and cursors give the image nearest 32 x 32; metafiles render at 96 dpi.
    const Case cases[] = {
        {"bmp/g/pal1wb.bmp", 127, 64},
        {"bmp/g/pal8-0.bmp", 127, 64},
        {"bmp/g/pal8nonsquare.bmp", 127, 32},
        {"rgb32bf-abgr.bmp", 127, 64},
        {"rgb32bf-rgba.bmp", 127, 64},
        {"hopper_rle8_grayscale.bmp", 256, 10},
        {"16_bit_binary.pgm", 20, 100},
        {"hopper_16bit.pgm", 128, 128},
        {"pil184.pcx", 447, 144},
        {"p_4_planes.pcx", 1, 1},
        {"odd_stride.pcx", 371, 150},
        {"hopper.ico", 16, 16},
        {"hopper_256x256.ico", 256, 256},
        {"hopper_draw.ico", 16, 16},
        {"hopper_mask.ico", 16, 16},
        {"black_and_white.ico", 16, 16},
        {"python.ico", 32, 32},
        {"pillow.ico", 32, 32},
        {"deerstalker.cur", 32, 32},
        {"mask_1.cur", 1, 4},
        {"mask_L.cur", 1, 4},
        {"tga_id_field.tga", 100, 100},
        {"la.tga", 64, 64},
        {"p_16.tga", 128, 128},
        {"rgba16.tga", 2, 1},
        {"rgb32rle.tga", 199, 199},
        {"rgb32rle_top_right.tga", 199, 199},
        {"rgb32rle_bottom_right.tga", 199, 199},
        {"cross_scan_line.tga", 2, 2},
        {"200x32_p_bl_raw_origin.tga", 200, 32},
        {"drawing.wmf", 110, 110},
        {"drawing.emf", 110, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            const QImage image = Load(QLatin1String(c.file));
            EXPECT_EQ(image.size(), QSize(c.width, c.height));
        } catch (const ImageKitError& e) {
            ADD_FAILURE() << e.Text().toStdString();
        }
    }
}

// Files found by fuzzers: whether today's libtiff reads them or not, each one either
// gives a picture or a message, and those named here are refused.
TEST(CorpusTest, TiffSamplesDecodeOrAreRefused) {
    SKIP_WITHOUT_CORPUS();
    const QStringList refused = {
        "crash-0c7e0e8e11ce787078f00b5b0ca409a167f070e0.tif",
        "crash-86214e58da443d2b80820cff9677a38a33dcbbca.tif",
        "libtiff_segfault.tif",
        "oom-225817ca0f8c663be7ab4b9e717b02c661e66834.tif",
        "seek_too_large.tif",
    };
    const QDir dir(CorpusPath(QStringLiteral("tiff")));
    int decoded = 0;
    for (const QString& name : dir.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        try {
            const QImage image = Load(QStringLiteral("tiff/") + name);
            EXPECT_FALSE(refused.contains(name));
            EXPECT_FALSE(image.isNull());
            ++decoded;
        } catch (const ImageKitError& e) {
            EXPECT_FALSE(e.Text().isEmpty());
        }
    }
    EXPECT_GE(decoded, 30);
}

// The damaged samples. Five BMP suite files are not here because the system reader
// ignores what is wrong with them: bad densities, a wrong file size and image size of
// uncompressed rows (baddens1, baddens2, badfilesize, badbitssize); badrle.bmp has runs
// past the ends of rows, which are cut at the row end as the system does.
TEST(CorpusTest, DamagedFilesAreRefusedWithAMessage) {
    SKIP_WITHOUT_CORPUS();
    const char* files[] = {
        "bmp/b/badbitcount.bmp",
        "bmp/b/badheadersize.bmp",
        "bmp/b/badpalettesize.bmp",
        "bmp/b/badplanes.bmp",
        "bmp/b/badwidth.bmp",
        "bmp/b/pal8badindex.bmp",
        "bmp/b/reallybig.bmp",
        "bmp/b/rletopdown.bmp",
        "bmp/b/shortfile.bmp",
        "l2rgb_read.bmp",
        "cross_scan_line_truncated.tga",
        "p_8.tga",
        "ossfuzz-4836216264589312.pcx",
        "01r_00.pcx",
        "decompression_bomb.ico",
        "no_cursors.cur",
    };
    for (const char* name : files) {
        SCOPED_TRACE(name);
        try {
            const QImage image = Load(QLatin1String(name));
            ADD_FAILURE() << "decoded as " << image.width() << "x" << image.height();
        } catch (const ImageKitError& e) {
            EXPECT_FALSE(e.Text().isEmpty());
        }
    }
}

TEST(CorpusTest, FaultsTheSystemReaderIgnoresStillDecode) {
    SKIP_WITHOUT_CORPUS();
    for (const char* name : {"bmp/b/baddens1.bmp", "bmp/b/baddens2.bmp", "bmp/b/badfilesize.bmp",
                             "bmp/b/badbitssize.bmp", "bmp/b/badrle.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Load(QLatin1String(name)).size(), QSize(127, 64));
    }
}

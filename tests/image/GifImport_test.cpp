// Loading a GIF through the picture files: the first image, its transparent colour, and
// the further images handed to the program environment for import.

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "image/PictureFiles.h"
#include "platform/imagekit/GifDecoder.h"

#include "support/Bytes.h"
#include "support/Giflib.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records what it is given and reads the remaining images as an import does.
class ImportingEnvironment : public ProgramEnvironment {
public:
    ImportingEnvironment() { ProgramEnvironment::Install(this); }
    ~ImportingEnvironment() override { ProgramEnvironment::Install(nullptr); }
    OrvexOptions& Options() override { return options; }
    void GifReadFrames(const QString& /*path*/, platform::imagekit::GifDecoder& decoder,
                       const platform::imagekit::GifImage& first, platform::Point at) override {
        ++calls;
        firstSize = first.picture.size();
        firstAt = at;
        while (std::optional<platform::imagekit::GifImage> image = decoder.ReadNextImage()) {
            delays.push_back(image->state.delay);
        }
    }
    OrvexOptions options;
    int calls = 0;
    QSize firstSize;
    platform::Point firstAt;
    std::vector<int> delays;
};

QString WriteAnimation(const QTemporaryDir& dir, const char* name, bool gif89) {
    testsupport::GiflibFile file;
    file.gif89 = gif89;
    file.width = 3;
    file.height = 2;
    file.globalPalette = {qRgb(0, 0, 0), qRgb(250, 0, 0), qRgb(0, 250, 0), qRgb(0, 0, 250)};
    for (int i = 0; i < 3; ++i) {
        testsupport::GiflibImage image;
        image.width = 3 - i;
        image.height = 2;
        image.indices.assign(static_cast<size_t>(image.width * 2), static_cast<uint8_t>(i + 1));
        image.hasControl = gif89;
        image.delay = 10 * (i + 1);
        image.transparentIndex = gif89 ? 2 : -1;
        file.images.push_back(image);
    }
    return testsupport::WriteFile(dir.filePath(QLatin1String(name)),
                                  testsupport::WriteWithGiflib(file));
}

} // namespace

TEST(GifImportTest, TheFurtherImagesOfAGif89aAreImportedWhenAsked) {
    QTemporaryDir dir;
    const QString gif89 = WriteAnimation(dir, "anim.gif", true);
    const QString gif87 = WriteAnimation(dir, "old.gif", false);
    struct Case {
        const char* name;
        QString path;
        int flag;
        int calls;
        platform::COLORREF key;
    };
    // The first image has no see-through pixel: its transparent colour is not given.
    const Case cases[] = {
        {"import-all", gif89, 1, 1, platform::RGB(1, 2, 3)},
        {"first image only", gif89, 0, 0, platform::RGB(1, 2, 3)},
        {"GIF87a", gif87, 1, 0, platform::RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportingEnvironment importer;
        QImage bitmap;
        QSize size;
        platform::COLORREF key = platform::RGB(1, 2, 3); // kept when the file has none
        ASSERT_TRUE(DrawImageFileByExtension(c.path, bitmap, size, c.flag, &key));
        EXPECT_EQ(size, QSize(3, 2));
        EXPECT_EQ(bitmap.pixel(2, 1), qRgb(250, 0, 0));
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(importer.calls, c.calls);
        if (c.calls > 0) {
            EXPECT_EQ(importer.firstSize, QSize(3, 2));
            EXPECT_EQ(importer.firstAt, platform::Point(0, 0));
            EXPECT_EQ(importer.delays, (std::vector<int>{20, 30}));
        }
    }
    // Without an animation to import into, the load gives the first image.
    QImage bitmap;
    QSize size;
    EXPECT_TRUE(DrawImageFileByExtension(gif89, bitmap, size, 1, nullptr));
    EXPECT_EQ(size, QSize(3, 2));
}

TEST(GifImportTest, APictureKeepsItsScreenItsPlaceAndItsSeeThroughPixelsApart) {
    // A 3 x 2 image at (2, 1) of a 6 x 4 screen: its transparent index 1 is red, and index 2,
    // opaque, is red too; index 3 is the animation's transparent colour, opaque.
    const QRgb red = qRgb(200, 30, 30);
    const QRgb animationKey = qRgb(0, 0, 255);
    testsupport::GiflibFile file;
    file.width = 6;
    file.height = 4;
    file.globalPalette = {qRgb(0, 0, 0), red, red, animationKey};
    testsupport::GiflibImage image;
    image.left = 2;
    image.top = 1;
    image.width = 3;
    image.height = 2;
    image.hasControl = true;
    image.transparentIndex = 1;
    image.indices = {1, 2, 3, 2, 1, 2};
    file.images.push_back(image);
    QTemporaryDir dir;
    const QString path = testsupport::WriteFile(dir.filePath(QStringLiteral("sticker.gif")),
                                                testsupport::WriteWithGiflib(file));
    ImportingEnvironment importer;
    importer.options.TransColor = platform::RGB(0, 0, 255);
    QImage bitmap;
    QSize size;
    platform::COLORREF key = platform::kColorNone;
    ASSERT_TRUE(DrawImageFileByExtension(path, bitmap, size, 1, &key));
    // The picture is the screen, the image at its place; the rest and the image's
    // transparent pixels show nothing, held in the file's transparent colour, which no pixel
    // that shows has: those of its colour, and of the animation's, are a step apart.
    EXPECT_EQ(size, QSize(6, 4));
    ASSERT_EQ(bitmap.size(), QSize(6, 4));
    EXPECT_EQ(key, platform::RGB(200, 30, 30));
    EXPECT_EQ(importer.firstAt, platform::Point(0, 0));
    const QRgb keyed = red;
    const QRgb redShown = qRgb(200, 30, 31);
    const QRgb blueShown = qRgb(0, 0, 254);
    const QRgb expected[4][6] = {
        {keyed, keyed, keyed, keyed, keyed, keyed},
        {keyed, keyed, keyed, redShown, blueShown, keyed},
        {keyed, keyed, redShown, keyed, redShown, keyed},
        {keyed, keyed, keyed, keyed, keyed, keyed},
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(bitmap.pixel(x, y) | 0xFF000000u, expected[y][x]) << x << "," << y;
        }
    }
}

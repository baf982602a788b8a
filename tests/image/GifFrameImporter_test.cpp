// Loading a GIF through the picture files: the first image, its transparent colour, and
// the further images handed to the installed frame importer.

#include "image/GifFrameImporter.h"
#include "image/PictureFiles.h"
#include "platform/imagekit/GifDecoder.h"

#include "support/Giflib.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records what it is given and reads the remaining images as an importer does.
class RecordingImporter : public GifFrameImporter {
public:
    // The decoder arrives with the first image already decoded and passed as first, so the loop
    // starts at the second. It ends when ReadNextImage gives an empty optional, and delays then
    // holds only the further images' delays.
    void GifReadFrames(platform::imagekit::GifDecoder& decoder,
                       const platform::imagekit::GifImage& first) override {
        ++calls;
        firstSize = first.picture.size();
        while (std::optional<platform::imagekit::GifImage> image = decoder.ReadNextImage()) {
            delays.push_back(image->state.delay);
        }
    }
    int calls = 0;
    QSize firstSize;
    std::vector<int> delays;
};

// Writes three images sharing one palette, each narrower than the last: 3 x 2 of index 1 (red), 2
// x 2 of index 2 (green), 1 x 2 of index 3 (blue). With gif89 set they have delays 10, 20 and 30
// and name index 2 as transparent.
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
    const QString path = dir.filePath(QLatin1String(name));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(testsupport::WriteWithGiflib(file));
    return path;
}

// Ties the installed importer to a scope, so that a failed ASSERT, which returns from the test
// early, still uninstalls it.
struct ImporterInstalled {
    explicit ImporterInstalled(GifFrameImporter* importer) { InstallGifFrameImporter(importer); }
    ~ImporterInstalled() { InstallGifFrameImporter(nullptr); }
};

} // namespace

TEST(GifFrameImporterTest, TheFurtherImagesOfAGif89aGoToTheImporterWhenAsked) {
    QTemporaryDir dir;
    const QString gif89 = WriteAnimation(dir, "anim.gif", true);
    const QString gif87 = WriteAnimation(dir, "old.gif", false);
    struct Case {
        const char* name;
        QString path;
        int flag;
        bool installed;
        int calls;
        platform::COLORREF key;
    };
    // The GIF89a rows expect green, palette entry 2, as the key although the first image holds
    // only index 1. The last row keeps the caller's RGB(1, 2, 3).
    const Case cases[] = {
        {"import-all", gif89, 1, true, 1, platform::RGB(0, 250, 0)},
        {"first image only", gif89, 0, true, 0, platform::RGB(0, 250, 0)},
        {"no importer", gif89, 1, false, 0, platform::RGB(0, 250, 0)},
        {"GIF87a", gif87, 1, true, 0, platform::RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingImporter importer;
        // Declared after importer, so it is destroyed first and the installed pointer is cleared
        // while the recorder still exists.
        ImporterInstalled installed(c.installed ? &importer : nullptr);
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
            // The first image's delay of 10 is absent because that image was decoded before the
            // importer was called.
            EXPECT_EQ(importer.delays, (std::vector<int>{20, 30}));
        }
    }
}

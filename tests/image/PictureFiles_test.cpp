// Drawing picture files by extension: each route, its size, and its messages.

#include "image/PictureFiles.h"

#include "platform/PackedDib.h"
#include "platform/PromptService.h"

#include "support/Bytes.h"
#include "support/JpegWriter.h"
#include "support/ScriptedPrompts.h"
#include "support/WorstCases.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::Bytes;

namespace {

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& data) {
    return testsupport::WriteFile(dir.filePath(QLatin1String(name)), data);
}

QImage Red(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(PictureFilesTest, EveryRouteGivesThePictureAndItsSize) {
    QTemporaryDir dir;
    const QByteArray png16 = Png(Red(16, 16));
    const QByteArray ico = Bytes()
                               .u16(0)
                               .u16(1)
                               .u16(1)
                               .raw({16, 16, 0, 0})
                               .u16(1)
                               .u16(32)
                               .u32(uint32_t(png16.size()))
                               .u32(22)
                               .raw(png16);
    QImage half(4, 2, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    half.setPixel(0, 0, qRgb(0, 0, 255));
    half.setPixel(1, 0, qRgba(0, 0, 255, 128));
    struct Case {
        const char* name;
        QByteArray data;
        QSize size;
        QPoint probe;
        QRgb colour;
    };
    const Case cases[] = {
        {"a.bmp",
         platform::PackedDib::FromImage(Red(3, 2)).ToBmpFile(),
         {3, 2},
         {2, 1},
         qRgb(255, 0, 0)},
        {"b.RLE",
         platform::PackedDib::FromImage(Red(3, 2), 8, true).ToBmpFile(),
         {3, 2},
         {0, 0},
         qRgb(255, 0, 0)},
        {"c.png", Png(half), {4, 2}, {0, 0}, qRgb(0, 0, 255)},
        {"d.png", Png(half), {4, 2}, {3, 1}, qRgb(255, 255, 255)}, // transparent on white
        {"h.png", Png(half), {4, 2}, {1, 0}, qRgb(127, 127, 255)}, // half over white
        {"e.tga",
         Bytes().u8(0).u8(0).u8(2).u16(0).u16(0).u8(0).u16(0).u16(0).u16(1).u16(1).u8(24).u8(0).raw(
             {0, 255, 0}),
         {1, 1},
         {0, 0},
         qRgb(0, 255, 0)},
        // An icon comes out 32 x 32, white around the icon drawn at its own size.
        {"f.ico", ico, {32, 32}, {15, 15}, qRgb(255, 0, 0)},
        {"g.ico", ico, {32, 32}, {20, 20}, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage bitmap;
        QSize size(1600, 1600);
        EXPECT_TRUE(DrawImageFileByExtension(Write(dir, c.name, c.data), bitmap, size, 0, nullptr));
        EXPECT_EQ(size, c.size);
        ASSERT_EQ(bitmap.size(), c.size);
        EXPECT_EQ(bitmap.pixel(c.probe), c.colour);
    }
}

TEST(PictureFilesTest, FailuresReportAMessageAndGiveNoBitmapUnlessQuiet) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray data;
        QString message; // the whole text; empty: any text that names the file
    };
    const QString junkBmp = dir.filePath(QStringLiteral("junk.bmp"));
    const Case cases[] = {
        {"junk.bmp", QByteArray(60, 'x'), QStringLiteral("Bad file format.\n\n") + junkBmp},
        {"archive.tar.gz", QByteArray("x"),
         QStringLiteral("Please make sure image file %1 has a supported file extension.")
             .arg(dir.filePath(QStringLiteral("archive.tar.gz")))},
        {"anim.gif", QByteArray("GIF89a"),
         QStringLiteral("The GIF file is damaged: the data ends too early.\n\n") +
             dir.filePath(QStringLiteral("anim.gif"))},
        // Text saved under a picture's name, and a file with nothing in it.
        {"notes.jpg", QByteArray("# notes\n"),
         QStringLiteral("The file is not a JPEG picture.\n\n") +
             dir.filePath(QStringLiteral("notes.jpg"))},
        {"empty.gif", QByteArray(),
         QStringLiteral("The file is empty.\n\n") + dir.filePath(QStringLiteral("empty.gif"))},
        {"empty.jpg", QByteArray(),
         QStringLiteral("The file is empty.\n\n") + dir.filePath(QStringLiteral("empty.jpg"))},
        {"bad.cur", QByteArray(6, 0), QString()},
        {"bad.ani", QByteArray("RIFF"), QString()},
        {"bad.png", QByteArray("\x89PNG"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(dir, c.name, c.data);
        QImage bitmap = Red(1, 1);
        QSize size(1600, 1600);
        {
            testsupport::ScriptedPrompts prompts;
            prompts.ExpectMessageBox(platform::IDOK);
            EXPECT_FALSE(DrawImageFileByExtension(path, bitmap, size, 0, nullptr));
            ASSERT_EQ(prompts.Prompts().size(), 1u);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(prompts.Prompts()[0].text, c.message);
            }
            // Every message names the file it is about.
            EXPECT_TRUE(prompts.Prompts()[0].text.contains(path))
                << prompts.Prompts()[0].text.toStdString();
        }
        EXPECT_TRUE(bitmap.isNull());
        EXPECT_EQ(size, QSize(1600, 1600));
        // The preview loads quietly: no prompt is scripted, none may come.
        EXPECT_FALSE(DrawImageFileByExtension(path, bitmap, size, 0, nullptr, true));
    }
}

TEST(PictureFilesTest, AnOpaquePictureIsTakenAsDecodedWithoutACopy) {
    // A metafile of 4096 x 4096 pixels with rectangles over all of it: the picture and 14
    // rectangles (and their drawing) are nearly as much work as a metafile may ask, and its
    // opaque picture is the bitmap as it is, with no copy of the picture charged beside it.
    // 16 rectangles are too many.
    QTemporaryDir dir;
    struct Case {
        int rectangles;
        bool loaded;
    };
    for (const Case c : {Case{14, true}, Case{16, false}}) {
        SCOPED_TRACE(c.rectangles);
        const QString path =
            Write(dir, "page.wmf", worstcase::RectangleMetafile(4096, c.rectangles));
        QImage bitmap;
        QSize size;
        testsupport::ScriptedPrompts prompts;
        if (!c.loaded) {
            prompts.ExpectMessageBox(platform::IDOK);
        }
        EXPECT_EQ(DrawImageFileByExtension(path, bitmap, size, 0, nullptr), c.loaded);
        EXPECT_EQ(bitmap.size(), c.loaded ? QSize(4096, 4096) : QSize(0, 0));
        if (!c.loaded) {
            ASSERT_EQ(prompts.Prompts().size(), 1u);
            EXPECT_TRUE(prompts.Prompts()[0].text.contains(QStringLiteral("too much work")));
        }
    }
}

TEST(PictureFilesTest, APreviewDecodesAJpegAtTheSmallestScaleThatCoversIt) {
    QTemporaryDir dir;
    QImage photo(801, 600, QImage::Format_RGB32);
    photo.fill(qRgb(200, 40, 40));
    const QString jpeg = Write(dir, "photo.jpg", testsupport::WriteJpeg(photo, false));
    const QString png = Write(dir, "photo.png", Png(Red(40, 30)));
    struct Case {
        QString path;
        QSize fit;
        QSize rendered;
    };
    const Case cases[] = {
        // 1/8 would be 101 x 75, short of 100 x 100: 1/4, its sides rounded up.
        {jpeg, {100, 100}, {201, 150}},
        {jpeg, {100, 75}, {101, 75}},
        {jpeg, {1000, 100}, {801, 600}},
        {png, {10, 10}, {40, 30}}, // other formats are rendered whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fit.width());
        QSize size;
        const QImage preview = PreviewPictureFile(c.path, c.fit, size);
        EXPECT_EQ(preview.size(), c.rendered);
        EXPECT_EQ(size, c.path == jpeg ? QSize(801, 600) : QSize(40, 30));
        EXPECT_LT(std::abs(qRed(preview.pixel(0, 0)) - (c.path == jpeg ? 200 : 255)), 8);
    }
    // A file that cannot be read gives no preview, and no message.
    QSize size(7, 7);
    const QString bad = Write(dir, "bad.jpg", QByteArray("\xFF\xD8"));
    EXPECT_TRUE(PreviewPictureFile(bad, QSize(100, 100), size).isNull());
    EXPECT_EQ(size, QSize(7, 7));
}

TEST(PictureFilesTest, BlitCopiesTheTopLeftPartUnstretched) {
    QImage target(4, 4, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QImage source(3, 3, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    QPainter painter(&target);
    BlitBitmapToRect(&painter, &source, 1, 1, 3, 3);
    painter.end();
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(target.pixel(2, 2)), 0); // copied, not blended
    EXPECT_EQ(target.pixel(3, 3), qRgb(255, 255, 255));
}

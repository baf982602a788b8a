/*
 * Checks that a saved bitmap file holds the exact bytes of ToBmpFile, and that a failed save
 * returns false with one message box naming the path.
 */
#include "common/BmpFile.h"
#include "platform/PackedDib.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(BmpFile, SavesTheBmpFileImageOrReportsOnce) {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // Three pixels of 24 bits take 9 bytes, which a DIB row pads to 12, so the comparison covers
    // padding as well.
    const platform::PackedDib dib = platform::PackedDib::FromImage(picture, 24);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("frame.bmp"));
    ASSERT_TRUE(SaveDibAsBmpFile(dib, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), dib.ToBmpFile());

    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDOK);
    // The folders no/such do not exist, so the file cannot be created.
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("no/such/frame.bmp"));
    EXPECT_FALSE(SaveDibAsBmpFile(dib, missing));
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.startsWith(QStringLiteral("Cannot create file.\n") +
                                                     missing + QStringLiteral("\n\n")));
}

} // namespace

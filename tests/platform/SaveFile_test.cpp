// Saving through a QSaveFile when the disk fills up: the old file stays as it was.

#include "platform/PackedDib.h"
#include "platform/SaveFile.h"

#include "support/Bytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::FileSizeLimit;

namespace {

constexpr rlim_t kDiskRoom = 2000;

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath("kept.bin");
        QFile old(m_path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(kOldBytes);
    }

    QByteArray Contents() const { return testsupport::ReadFile(m_path); }

    QStringList Files() const { return QDir(m_folder.path()).entryList(QDir::Files); }

    static inline const QByteArray kOldBytes = "the old file";
    QTemporaryDir m_folder;
    QString m_path;
};

} // namespace

// The bytes fit Qt's write buffer, so the write itself succeeds; only pushing the buffer
// out fails, which commit() on its own does not notice.
TEST_F(SaveFileTest, AWriteThatFailsInTheBufferKeepsTheOldFile) {
    {
        FileSizeLimit limit(kDiskRoom);
        QSaveFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(5000, 'n')), 5000);
        EXPECT_FALSE(platform::CommitSaveFile(file));
        EXPECT_FALSE(file.errorString().isEmpty());
    }
    EXPECT_EQ(Contents(), kOldBytes);
    EXPECT_EQ(Files(), QStringList{"kept.bin"}); // the cut new file is gone

    QSaveFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5000, 'n'));
    EXPECT_TRUE(platform::CommitSaveFile(file));
    EXPECT_EQ(Contents(), QByteArray(5000, 'n'));
}

TEST_F(SaveFileTest, ABitmapTooBigForTheDiskKeepsTheOldFile) {
    QImage picture(40, 40, QImage::Format_RGB32); // 4854 bytes as a 24-bit BMP file
    picture.fill(Qt::red);
    const platform::PackedDib dib = platform::PackedDib::FromImage(picture);
    {
        FileSizeLimit limit(kDiskRoom);
        EXPECT_FALSE(dib.SaveDibAsBmpFile(m_path));
    }
    EXPECT_EQ(Contents(), kOldBytes);
    EXPECT_TRUE(dib.SaveDibAsBmpFile(m_path));
    EXPECT_EQ(Contents(), dib.ToBmpFile());
}

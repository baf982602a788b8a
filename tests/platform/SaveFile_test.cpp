// Saving through a QSaveFile when the disk fills up or the file is read-only: the old file
// stays as it was, and the reason is the system's. A document's own save goes to Save As
// when its file may not be written.

#include "platform/Archive.h"
#include "platform/Document.h"
#include "platform/PackedDib.h"
#include "platform/SaveFile.h"

#include "support/Bytes.h"
#include "support/FileSizeLimit.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::FileSizeLimit;
using testsupport::OrdinaryUser;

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
        QString reason;
        EXPECT_FALSE(platform::CommitSaveFile(file, &reason));
        EXPECT_EQ(reason, "File too large");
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

// A write that goes past the limit directly, not through the buffer, is cut short; its
// reason is the system's too.
TEST_F(SaveFileTest, AShortWriteIsExplainedInTheSystemsWords) {
    FileSizeLimit limit(kDiskRoom);
    QSaveFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_LT(file.write(QByteArray(50000, 'n')), 50000);
    EXPECT_EQ(platform::WriteFailureReason(file), "File too large");
    EXPECT_EQ(QFileInfo(file.fileName()).size(), qint64(kOldBytes.size()));
}

namespace {

// Opens the folder to every user, so that only the file's own permission stands in the
// way; the file is readable by all and, when asked, writable by all.
void ShareWithEveryone(const QString& folder, const QString& file, bool writable) {
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                     QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, all));
    ASSERT_TRUE(QFile::setPermissions(file, writable ? QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ReadOther | QFile::WriteOther
                                                     : QFile::ReadOwner | QFile::ReadOther));
}

bool SaveThrough(const QString& path, const QByteArray& bytes, QString* reason) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = file.errorString();
        return false;
    }
    file.write(bytes);
    return platform::CommitSaveFile(file, reason);
}

} // namespace

TEST_F(SaveFileTest, AFileTheUserMayNotWriteIsNotReplaced) {
    ShareWithEveryone(m_folder.path(), m_path, false);
    {
        OrdinaryUser user;
        EXPECT_EQ(platform::WriteDenied(m_path), "Permission denied");
        EXPECT_EQ(platform::WriteDenied(m_folder.filePath("new.bin")), QString());
        QString reason;
        EXPECT_FALSE(SaveThrough(m_path, "new bytes", &reason));
        EXPECT_EQ(reason, "Permission denied");
        // A new file in the same folder is written.
        EXPECT_TRUE(SaveThrough(m_folder.filePath("new.bin"), "new bytes", &reason));
    }
    EXPECT_EQ(Contents(), kOldBytes);
    EXPECT_EQ(Files(), QStringList({"kept.bin", "new.bin"}));

    ShareWithEveryone(m_folder.path(), m_path, true);
    OrdinaryUser user;
    QString reason;
    EXPECT_TRUE(SaveThrough(m_path, "new bytes", &reason)) << reason.toStdString();
    EXPECT_EQ(Contents(), "new bytes");
}

namespace {

class NoteDocument : public platform::Document {
public:
    void Serialize(platform::Archive& ar) override { ar.WriteString(text); }
    QString text = QStringLiteral("a note");
};

} // namespace

TEST_F(SaveFileTest, ADocumentWhoseFileMayNotBeWrittenGoesToSaveAs) {
    ShareWithEveryone(m_folder.path(), m_path, false);
    const QString other = m_folder.filePath("other.bin");
    testsupport::ScriptedPrompts prompts;
    NoteDocument doc;
    doc.SetPathName(m_path, false);
    doc.SetModifiedFlag();
    {
        OrdinaryUser user;
        prompts.ExpectPath(std::nullopt);
        EXPECT_FALSE(doc.DoFileSave());
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), m_path);
        prompts.ExpectPath(other);
        EXPECT_TRUE(doc.DoFileSave());
        EXPECT_EQ(doc.GetPathName(), other);
        EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_TRUE(prompts.AllAnswered());
    EXPECT_EQ(Contents(), kOldBytes);
    EXPECT_FALSE(testsupport::ReadFile(other).isEmpty());

    // A full disk: one message with the system's reason.
    doc.text = QString(5000, QLatin1Char('x'));
    prompts.ExpectMessageBox(platform::IDOK);
    {
        FileSizeLimit limit(kDiskRoom);
        EXPECT_FALSE(doc.DoFileSave());
    }
    ASSERT_EQ(prompts.Prompts().size(), 3u);
    EXPECT_TRUE(prompts.Prompts()[2].text.contains("File too large"))
        << prompts.Prompts()[2].text.toStdString();
}

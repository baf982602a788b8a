/*
 * Checks the file helpers against real files: temporary names, copying, existence, removal and the
 * question about read-only files, plus the writers of text and words. The fixture gives a test its
 * own temporary folder by pointing TMPDIR at it, so the numbers in temporary names start from a
 * known state. Message boxes are answered by ScriptedPrompts: a test queues an answer before the
 * call that asks, then reads the recorded text.
 */
#include "common/FileUtil.h"
#include "support/Bytes.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::FileSizeLimit;
using testsupport::ReadFile;
using testsupport::ScriptedPrompts;
using testsupport::WriteFile;

namespace {

// Points the temporary folder at a fresh folder for one test.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The old value is read before it is overwritten, and TearDown puts it back while m_dir
        // still exists, so TMPDIR does not go on naming a removed folder.
        m_previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("TMPDIR", m_previous); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QByteArray m_previous;
};

TEST_F(TempFolderTest, TempFilePathSkipsTakenNumbers) {
    WriteFile(Path(QStringLiteral("QLR1.bmp")), "x");
    WriteFile(Path(QStringLiteral("QLR2.bmp")), "x");
    QString path;
    ASSERT_TRUE(MakeTempFilePath(path, QStringLiteral(".bmp")));
    EXPECT_EQ(path, Path(QStringLiteral("QLR3.bmp")));
    // Numbers are taken per extension: QLR1.bmp does not block QLR1.gif.
    ASSERT_TRUE(MakeTempFilePath(path, QStringLiteral(".gif")));
    EXPECT_EQ(path, Path(QStringLiteral("QLR1.gif")));
}

TEST_F(TempFolderTest, TempFilePathGivesUpWithoutNamingAnExistingFile) {
    WriteFile(Path(QStringLiteral("QLR1.bmp")), "x");
    WriteFile(Path(QStringLiteral("QLR2.bmp")), "x");
    ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDOK);
    QString path = QStringLiteral("old");
    // The limit of 3 is itself not tried: 1 and 2 are taken, so the call fails and empties path
    // instead of leaving the old name in it.
    EXPECT_FALSE(MakeTempFilePath(path, QStringLiteral(".bmp"), 3));
    EXPECT_TRUE(path.isEmpty());
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text,
              QStringLiteral("Cannot create temporary files.\nDisk may be full."));
}

TEST_F(TempFolderTest, TempFileNameCreatesAnEmptyFile) {
    QString first;
    QString second;
    ASSERT_TRUE(MakeTempFileName(first));
    ASSERT_TRUE(MakeTempFileName(second));
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(m_dir.path()));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(QFile(first).size(), 0);
}

TEST_F(TempFolderTest, CopyFileContentsCopiesEveryBlockAndReportsFailure) {
    QByteArray data;
    // 8209 bytes: two blocks of 4096 and a rest of 17, so a lost short block would show.
    for (int i = 0; i < 4096 * 2 + 17; ++i) {
        data.append(static_cast<char>(i * 7));
    }
    const QString source = Path(QStringLiteral("src.bin"));
    const QString destination = Path(QStringLiteral("dst.bin"));
    WriteFile(source, data);
    WriteFile(destination, "old contents that are longer than nothing");
    ASSERT_TRUE(CopyFileContents(source, destination));
    EXPECT_EQ(ReadFile(destination), data);

    ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_FALSE(CopyFileContents(Path(QStringLiteral("missing")), destination));
    // A source that cannot be opened leaves the destination as the first copy made it.
    EXPECT_EQ(ReadFile(destination), data);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.startsWith(Path(QStringLiteral("missing"))));
}

TEST_F(TempFolderTest, ACopyCutShortByTheDiskSaysWhyAndKeepsTheOldFile) {
    const QString source = Path(QStringLiteral("big.bin"));
    const QString destination = Path(QStringLiteral("copy.bin"));
    WriteFile(source, QByteArray(64 * 1024, 'x'));
    WriteFile(destination, "old");
    ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDOK);
    {
        // 64 KB does not fit in 4096 bytes, so writing fails partway; the destination must still
        // hold its old text.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(CopyFileContents(source, destination));
    }
    EXPECT_EQ(ReadFile(destination), QByteArray("old"));
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    // This is the system's own wording for the error, so the message passes on the reason.
    EXPECT_TRUE(prompts.Prompts()[0].text.endsWith(QStringLiteral("File too large")))
        << prompts.Prompts()[0].text.toStdString();
}

TEST_F(TempFolderTest, ExistenceRemovalAndReadOnlyChecks) {
    const QString file = Path(QStringLiteral("a.qlr"));
    const QString missing = Path(QStringLiteral("none.qlr"));
    WriteFile(file, "x");
    ScriptedPrompts prompts;

    EXPECT_TRUE(CheckFileExists(file, true));
    EXPECT_FALSE(CheckFileExists(missing, false));
    prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_FALSE(CheckFileExists(missing, true));
    EXPECT_EQ(prompts.Prompts().back().text, QStringLiteral("File doesn't exist.\n\n") + missing);
    EXPECT_EQ(prompts.Prompts().back().flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);

    // A writable file: no question.
    EXPECT_FALSE(ConfirmMakeWritable(file));
    // A missing file raises no question either.
    EXPECT_FALSE(ConfirmMakeWritable(missing));
    // Read-only, answered No: stays read-only; Yes: becomes writable.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    prompts.ExpectMessageBox(platform::IDNO);
    // True says that the file was read-only and the question was put, not that the answer was Yes;
    // the permissions tell the answers apart.
    EXPECT_TRUE(ConfirmMakeWritable(file));
    EXPECT_EQ(prompts.Prompts().back().text,
              file +
                  QStringLiteral(
                      " is read-only. Do you want it to be writable that you can save changes?"));
    EXPECT_FALSE(QFile::permissions(file) & QFileDevice::WriteOwner);
    prompts.ExpectMessageBox(platform::IDYES);
    EXPECT_TRUE(ConfirmMakeWritable(file));
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteOwner);

    EXPECT_TRUE(RemoveFile(file, true));
    EXPECT_FALSE(QFile::exists(file));
    // The file is gone, so removing it again fails: silently here, with a message when the flag is
    // set.
    EXPECT_FALSE(RemoveFile(file, false));
    prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_FALSE(RemoveFile(file, true));
    EXPECT_EQ(prompts.Prompts().back().text, QStringLiteral("File access denied."));
    EXPECT_TRUE(prompts.AllAnswered());
}

TEST(TextOutput, WritesBytesAndLineEnds) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteTextLine(&buffer, QStringLiteral("<html>"));
    WriteText(&buffer, QStringLiteral("a"));
    WriteCrLf(&buffer, 2);
    // A negative count writes nothing. The total is 6 + 2 for the first line, 1 for the letter, 4
    // for two line ends and 2 for the word, low byte first: 15.
    WriteCrLf(&buffer, -1);
    EXPECT_TRUE(WriteWordLE(0x1234, &buffer));
    EXPECT_EQ(buffer.data(), QByteArray("<html>\r\na\r\n\r\n\x34\x12", 15));
}

} // namespace

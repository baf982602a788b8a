// Saves that fail: the library goes back to what it was, in memory and on disk. And the
// qlb-resave tool.

#include "LibraryFiles.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogObj.h"
#include "platform/ArchiveError.h"
#include "support/FileSizeLimit.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace librarytest;
using testsupport::FileSizeLimit;

namespace {

// Drives saves into failure and checks that the library in memory and the file on disk both return
// to their former state. The fixture opens a three-item file as the active library; AddBigItem
// changes it through ChangeActiveLibrary, which also saves, and ExpectFileHolds reads the file
// back through a separate clsCatalog. Failures come from a file size limit, a removed folder,
// read-only permissions or a change that returns false, with the user's answers scripted in
// m_prompts beforehand. The last part runs the qlb-resave program and checks its exit code,
// messages and output.
std::unique_ptr<clsCatalogObj> BigItem(const char* name) {
    auto item = std::make_unique<clsCatalogObj>();
    item->SetName(name);
    item->SetBlock("Payload", QByteArray(4000, 'p'));
    return item;
}

class CatalogSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterLibraryClasses();
        m_path = m_folder.Write("lib.qlb", LibraryOfSeveralKinds());
        auto library = std::make_unique<clsCatalog>();
        ASSERT_EQ(library->OpenLibraryFile(m_path), 0);
        m_list.ActivateLibrary(m_list.AddLibrary(std::move(library)));
    }

    // The change itself always reports success, so a false result here comes from the save that
    // follows it.
    bool AddBigItem(const char* name) {
        return m_list.ChangeActiveLibrary([&](clsCatalog& library) {
            library.InsertItem(library.GetItemCount(), BigItem(name));
            return true;
        });
    }

    // The file opens and holds the names.
    void ExpectFileHolds(const QStringList& names) {
        // A fresh catalog shows what is on disk, whatever m_list holds in memory. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        clsCatalog reread;
        QString error;
        ASSERT_EQ(reread.OpenLibraryFile(m_path, &error), 0) << error.toStdString();
        QStringList read;
        for (int i = 0; i < reread.GetItemCount(); ++i) {
            read << reread.GetItem(i)->GetName();
        }
        EXPECT_EQ(read, names);
    }

    // Declared first and so destroyed last: the folder outlives the list whose library has its
    // file there.
    TempFolder m_folder;
    QString m_path;
    CatalogList m_list;
    testsupport::ScriptedPrompts m_prompts;
};

TEST_F(CatalogSaveTest, AWriteErrorInAnInPlaceSaveRollsBackMemoryAndFile) {
    const QByteArray before = TempFolder::Read(m_path);
    m_prompts.ExpectMessageBox(platform::IDOK);
    {
        // Leaves room for 100 bytes past the old end, while the new item carries a 4000-byte
        // block, so the append starts and then breaks off partway. The limit is confined to this
        // block because the saves further down must succeed.
        FileSizeLimit limit(rlim_t(before.size()) + 100);
        EXPECT_FALSE(AddBigItem("Big"));
    }
    ASSERT_EQ(m_prompts.Prompts().size(), 1u);
    EXPECT_TRUE(m_prompts.Prompts()[0].text.contains("File too large"))
        << m_prompts.Prompts()[0].text.toStdString();
    EXPECT_EQ(m_list.GetActiveLibrary()->GetItemCount(), 3);
    // Not only do the old items survive: the bytes appended before the error are gone again too.
    EXPECT_EQ(TempFolder::Read(m_path), before);

    // What the library remembers of its file is still true: later saves read back.
    EXPECT_TRUE(AddBigItem("Later"));
    // This save follows a rollback and a successful append, so an offset left over from the failed
    // save would make the file unreadable or give wrong items.
    m_list.GetActiveLibrary()->GetItem(0)->SetName("Renamed");
    ASSERT_EQ(m_list.GetActiveLibrary()->SaveLibraryFile(10), 0);
    ExpectFileHolds({"Renamed", "Bitmap", "Box", "Later"});
}

TEST_F(CatalogSaveTest, AWriteErrorInAWholeRewriteKeepsTheOldFile) {
    // These saves go first so that the next one, made by AddBigItem, rewrites the whole file
    // instead of appending. The content for comparison is read only after them.
    for (int save = 0; save < 10; ++save) {
        ASSERT_EQ(m_list.GetActiveLibrary()->SaveLibraryFile(10), 0);
    }
    const QByteArray before = TempFolder::Read(m_path);
    m_prompts.ExpectMessageBox(platform::IDOK);
    {
        FileSizeLimit limit(2000); // the rewrite needs more than that
        EXPECT_FALSE(AddBigItem("Big"));
    }
    ASSERT_EQ(m_prompts.Prompts().size(), 1u);
    EXPECT_TRUE(m_prompts.Prompts()[0].text.contains("File too large"))
        << m_prompts.Prompts()[0].text.toStdString();
    EXPECT_EQ(TempFolder::Read(m_path), before);
    ExpectFileHolds({"Text", "Bitmap", "Box"});
    EXPECT_TRUE(AddBigItem("Later"));
    ExpectFileHolds({"Text", "Bitmap", "Box", "Later"});
}

TEST_F(CatalogSaveTest, AnInterruptedAppendLeavesTheOldContentReadable) {
    // The header names the new table only after the table is written: a file cut
    // anywhere after the old end, with the header as it was, still reads the old items.
    const QByteArray before = TempFolder::Read(m_path);
    ASSERT_TRUE(AddBigItem("Big"));
    const QByteArray after = TempFolder::Read(m_path);
    // Without growth the cuts below would not fall in newly appended bytes, and the test would
    // prove nothing.
    ASSERT_GT(after.size(), before.size());
    // The three cuts are a file with nothing of the append, one with its first 7 bytes, and one
    // that lacks only the last byte.
    for (qsizetype cut : {before.size(), before.size() + 7, after.size() - 1}) {
        QByteArray crashed = after.left(cut);
        // Puts bytes 8 to 11 of the header back to their old value, as if the writer had stopped
        // before its final step of naming the new table.
        crashed.replace(8, 4, before.mid(8, 4));
        clsCatalog reread;
        ASSERT_EQ(reread.OpenLibraryFile(m_folder.Write("crashed.qlb", crashed)), 0) << cut;
        EXPECT_EQ(reread.GetItemCount(), 3);
    }
}

TEST_F(CatalogSaveTest, AFileThatCannotBeCreatedAsksForANewNameAndCancelRollsBack) {
    clsCatalog* library = m_list.GetActiveLibrary();
    const QString gone = m_folder.Path("gone/lib.qlb");
    QDir().mkdir(m_folder.Path("gone"));
    // The folder must exist for this save to succeed. Removing it afterwards leaves the library
    // with a path at which no file can be created.
    ASSERT_EQ(library->SaveAs(gone), 0);
    QDir(m_folder.Path("gone")).removeRecursively();
    m_prompts.ExpectPath(Cancelled());
    EXPECT_FALSE(AddBigItem("Big"));
    // The active library is fetched again because a rollback puts another object in its place; the
    // pointer taken at the start must not be used after the failed change.
    EXPECT_EQ(m_list.GetActiveLibrary()->GetItemCount(), 3);
    EXPECT_EQ(m_list.GetActiveLibrary()->GetPath(), gone);
    EXPECT_TRUE(m_prompts.AllAnswered());
}

// The user may write the folder but not the file, which was made read-only while open:
// the file is never replaced, whether by its own save or by Save As onto it.
TEST_F(CatalogSaveTest, AReadOnlyFileIsNotReplacedAndSaveAsIsOffered) {
    const QString folder = QFileInfo(m_path).absolutePath();
    const QString other = m_folder.Write("other.qlb", EmptyLibrary());
    const QString copy = m_folder.Path("copy.qlb");
    // Write permission on the folder is enough to swap a file inside it for another, even a
    // read-only one. Granting it means that only the library's own check keeps the two files from
    // being replaced. The permissions are set before the switch to the ordinary user.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::WriteOther | QFile::ExeOther));
    for (const QString& path : {m_path, other}) {
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));
    }
    const QByteArray before = TempFolder::Read(m_path);
    {
        testsupport::OrdinaryUser user;
        // Save As cancelled: the change is undone.
        m_prompts.ExpectPath(Cancelled());
        EXPECT_FALSE(AddBigItem("Big"));
        EXPECT_TRUE(m_prompts.AllAnswered());
        EXPECT_EQ(m_list.GetActiveLibrary()->GetItemCount(), 3);
        // Save As onto another read-only file: refused with the system's reason, undone.
        m_prompts.ExpectPath(other);
        m_prompts.ExpectMessageBox(platform::IDOK);
        EXPECT_FALSE(AddBigItem("Big"));
        // Prompts add up over the test: the cancelled path, the path of the other file, then the
        // message box at index 2.
        ASSERT_EQ(m_prompts.Prompts().size(), 3u);
        EXPECT_TRUE(m_prompts.Prompts()[2].text.contains(other));
        EXPECT_TRUE(m_prompts.Prompts()[2].text.contains("Permission denied"));
        EXPECT_EQ(m_list.GetActiveLibrary()->GetItemCount(), 3);
        // Save As under a new name keeps the change there.
        m_prompts.ExpectPath(copy);
        EXPECT_TRUE(AddBigItem("Big"));
        EXPECT_EQ(m_list.GetActiveLibrary()->GetPath(), copy);
    }
    EXPECT_EQ(TempFolder::Read(m_path), before);
    EXPECT_EQ(TempFolder::Read(other), EmptyLibrary());
    // Points ExpectFileHolds at the copy. "Big" must be there once, although it was added three
    // times, because the first two attempts were undone.
    m_path = copy;
    ExpectFileHolds({"Text", "Bitmap", "Box", "Big"});
}

TEST_F(CatalogSaveTest, AChangeThatFailsPutsTheLibraryBack) {
    clsCatalog* before = m_list.GetActiveLibrary();
    EXPECT_FALSE(m_list.ChangeActiveLibrary([](clsCatalog& library) {
        // The removal succeeds, then the move fails because there is no item 9. The library is
        // thus already altered when the change returns false, and the rollback has real work to
        // undo.
        library.RemoveItem(0);
        return library.MoveItem(9, 0);
    }));
    // The old pointer is compared by address only and not followed.
    EXPECT_NE(m_list.GetActiveLibrary(), before); // the kept copy took its place
    EXPECT_EQ(m_list.GetActiveLibrary()->GetItemCount(), 3);
    EXPECT_EQ(m_list.GetActiveLibrary()->GetItem(0)->GetName(), "Text");
}

// --- qlb-resave ---

struct ToolRun {
    // 0 after a successful save, 1 for a file that cannot be read, 2 when the arguments are
    // incomplete.
    int exitCode;
    QString errors;
};

// Waits up to 60 seconds. A tool that does not start or finish is recorded as a failure, but a
// result is still returned.
ToolRun RunResave(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral(QUILLARET_TOOLS_DIR "/qlb-resave"), args);
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardError())};
}

TEST(QlbResave, SavesWholeAndReportsDamage) {
    TempFolder folder;
    const QByteArray golden = LibraryOfSeveralKinds();
    const QString in = folder.Write("in.qlb", golden);
    const QString out = folder.Path("out.qlb");
    ToolRun run = RunResave({in, out});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Holds only because the sample is already laid out as a whole save writes it; reading and
    // saving must not reorder or renumber anything.
    EXPECT_EQ(TempFolder::Read(out), golden);

    QByteArray damaged = golden;
    damaged[4] = 1; // the format word
    run = RunResave({folder.Write("bad.qlb", damaged), folder.Path("bad-out.qlb")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("bad.qlb")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("it is not a file of this kind")) << run.errors.toStdString();
    // Damaged input must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(folder.Path("bad-out.qlb")));

    EXPECT_EQ(RunResave({in}).exitCode, 2);
}

} // namespace

// A library the program ships (in its read-only data folder) is never written: the first
// change makes the user's copy in the user's data folder, the library's file from then on,
// named the same in the pane and in the open-library list; opening the shipped library
// again opens the copy.

#include "LibraryFiles.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "platform/AppPaths.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace librarytest;

namespace {

// The program as installed in a folder of the test's.
class ShippedFolderEnvironment : public ProgramEnvironment {
public:
    explicit ShippedFolderEnvironment(QString folder) : m_folder(std::move(folder)) {}
    OrvexOptions& Options() override { return options; }
    QString ProgramFolder() const override { return m_folder; }

    OrvexOptions options;

private:
    QString m_folder;
};

constexpr QFile::Permissions kReadOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kReadOnlyFolder =
    kReadOnlyFile | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
constexpr QFile::Permissions kOpenFolder = kReadOnlyFolder | QFile::WriteOwner;

class ShippedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = ProgramEnvironment::Install(&m_environment);
        RegisterLibraryClasses();
        const QString samples = m_folder.Path(QStringLiteral("share/Samples400"));
        ASSERT_TRUE(QDir().mkpath(samples));
        m_shipped =
            m_folder.Write(QStringLiteral("share/") + QLatin1String(platform::kSampleLibrary),
                           LibraryOf({"Box", "Star"}));
        m_shippedBytes = TempFolder::Read(m_shipped);
        // Installed read-only, as a system's data folder is.
        ASSERT_TRUE(QFile::setPermissions(m_shipped, kReadOnlyFile));
        ASSERT_TRUE(QFile::setPermissions(samples, kReadOnlyFolder));
        m_other = m_folder.Write(QStringLiteral("mine.qlb"), LibraryOf({"Mine"}));
        m_copy = platform::UserDataFolder() + QLatin1String(platform::kSampleLibrary);
        QFile::remove(m_copy);
    }
    void TearDown() override {
        ProgramEnvironment::Install(m_previous);
        QFile::setPermissions(m_folder.Path(QStringLiteral("share/Samples400")), kOpenFolder);
        QDir(platform::UserDataFolder()).removeRecursively();
    }

    CatalogList& List() { return m_pane.Libraries(); }
    OrvexOptions& Options() { return m_environment.options; }
    static QStringList Names(const clsCatalog& library) {
        QStringList names;
        for (int i = 0; i < library.GetItemCount(); ++i) {
            names << library.GetItem(i)->GetName();
        }
        return names;
    }
    static QStringList NamesInFile(const QString& path) {
        clsCatalog reread;
        EXPECT_EQ(reread.OpenLibraryFile(path), 0) << path.toStdString();
        return Names(reread);
    }
    bool AddItem(const char* name) {
        return List().ChangeActiveLibrary([name](clsCatalog& library) {
            auto item = std::make_unique<clsCatalogObj>();
            item->SetName(QString::fromLatin1(name));
            library.InsertItem(library.GetItemCount(), std::move(item));
            return true;
        });
    }

    TempFolder m_folder;
    ShippedFolderEnvironment m_environment{m_folder.Path(QStringLiteral("share/"))};
    ProgramEnvironment* m_previous = nullptr;
    QString m_shipped, m_other, m_copy;
    QByteArray m_shippedBytes;
    testsupport::ScriptedPrompts m_prompts; // any prompt fails the test
    clsCatalogManager m_pane;
};

TEST_F(ShippedLibraryTest, TheFirstChangeMakesTheUsersCopyWhichIsOpenedFromThenOn) {
    ASSERT_TRUE(m_pane.OpenLibrary(m_shipped));
    ASSERT_TRUE(m_pane.OpenLibrary(m_other));
    ASSERT_TRUE(m_pane.ActivateLibrary(0));
    // Its installed file is read-only, yet the user may change it.
    EXPECT_FALSE(List().GetActiveLibrary()->IsReadOnly());
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_shipped, m_other}));

    ASSERT_TRUE(AddItem("Fresh"));
    const clsCatalog& library = *List().GetActiveLibrary();
    EXPECT_EQ(library.GetPath(), m_copy);
    EXPECT_EQ(m_pane.GetTitle(0), QStringLiteral("General Library"));
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_copy, m_other}));
    EXPECT_EQ(NamesInFile(m_copy), QStringList({"Box", "Star", "Fresh"}));

    // Further changes go to the copy.
    ASSERT_TRUE(
        List().ChangeActiveLibrary([](clsCatalog& changed) { return changed.RemoveItem(0); }));
    EXPECT_EQ(List().GetActiveLibrary()->GetPath(), m_copy);
    EXPECT_EQ(NamesInFile(m_copy), QStringList({"Star", "Fresh"}));
    EXPECT_EQ(TempFolder::Read(m_shipped), m_shippedBytes);

    // Closed, then opened again by the shipped library's path: the copy opens.
    ASSERT_TRUE(m_pane.CloseLibrary(0));
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_other}));
    ASSERT_TRUE(m_pane.OpenLibrary(m_shipped));
    EXPECT_EQ(List().GetActiveLibrary()->GetPath(), m_copy);
    EXPECT_EQ(Names(*List().GetActiveLibrary()), QStringList({"Star", "Fresh"}));
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_other, m_copy}));
    EXPECT_EQ(TempFolder::Read(m_shipped), m_shippedBytes);
}

// Where the user's data folder cannot take the copy, the change asks for a file name as any
// library that cannot be written does; Cancel takes it back, and the shipped file is not
// touched either way.
TEST_F(ShippedLibraryTest, AChangeWithNowhereToKeepTheCopyAsksForANameAndCancelTakesItBack) {
    // A file stands where the copy's folder would be made.
    ASSERT_TRUE(QDir().mkpath(platform::UserDataFolder()));
    m_folder.Write(QStringLiteral("blocker"), "not a folder");
    ASSERT_TRUE(QFile::copy(m_folder.Path(QStringLiteral("blocker")),
                            platform::UserDataFolder() + QLatin1String(platform::kSamplesFolder)));
    ASSERT_TRUE(m_pane.OpenLibrary(m_shipped));
    m_prompts.ExpectPath(Cancelled());
    EXPECT_FALSE(AddItem("Fresh"));
    EXPECT_TRUE(m_prompts.AllAnswered());
    EXPECT_EQ(List().GetActiveLibrary()->GetPath(), m_shipped);
    EXPECT_EQ(Names(*List().GetActiveLibrary()), QStringList({"Box", "Star"}));
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_shipped}));
    EXPECT_EQ(TempFolder::Read(m_shipped), m_shippedBytes);
}

} // namespace

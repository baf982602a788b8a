// A library the user has open is made read-only behind the program's back: pasting an item
// into it does not replace the file; Save As is offered and Cancel takes the paste back. A
// library that can no longer be read is reported at one start, not at every start. The
// General Library the program ships, in a read-only installed folder, takes a pasted item
// into the user's own copy, which the next start opens; the installed file stays as it was.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "library/CatalogWnd.h"
#include "library/LibraryBar.h"
#include "platform/AppPaths.h"
#include "support/Bytes.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class LibraryFilesTest : public E2eTest {
protected:
    clsCatalogManager* Pane() const { return Main()->GetLibraryBar()->GetCatalogManager(); }
    // A right click on the library's items opens their menu; the item with the key is
    // chosen in it. A disabled item fails the test and closes the menu.
    void ChooseFromItemMenu(char key) {
        QTimer::singleShot(0, [key] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (popup == nullptr) {
                return;
            }
            for (const QAction* action : popup->actions()) {
                if (!action->isEnabled() &&
                    action->text().contains(QStringLiteral("&%1").arg(QLatin1Char(key)),
                                            Qt::CaseInsensitive)) {
                    ADD_FAILURE() << "disabled: " << action->text().toStdString();
                    popup->close();
                    return;
                }
            }
            QTest::keyClick(popup, key);
        });
        QTest::mousePress(Pane()->GetItemWindow()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    }
};

TEST_F(LibraryFilesTest, AReadOnlyLibraryIsNotReplacedAndAnUnreadableOneIsReportedOnce) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Shapes.qlb"));
    ASSERT_EQ(clsCatalog().SaveAs(path), 0);
    // Everyone may write the folder; the file becomes readable only.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::WriteOther | QFile::ExeOther));
    testsupport::ScriptedPrompts prompts;
    Start();
    prompts.ExpectPath(path);
    ChooseFromItemMenu('o'); // Open Library...
    ASSERT_EQ(Pane()->Libraries().GetActiveLibrary()->GetPath(), path);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));
    const QByteArray before = testsupport::ReadFile(path);

    QGuiApplication::clipboard()->setText(QStringLiteral("A note"));
    {
        testsupport::OrdinaryUser user;
        prompts.ExpectPath(std::nullopt); // Save As, cancelled
        ChooseFromItemMenu('p');          // Paste
    }
    EXPECT_TRUE(prompts.AllAnswered());
    EXPECT_EQ(Pane()->Libraries().GetActiveLibrary()->GetItemCount(), 0);
    EXPECT_EQ(testsupport::ReadFile(path), before);

    // Damaged between two runs: one message at the next start, none at the one after.
    Quit();
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    testsupport::WriteFile(path, QByteArray("LCAT\0\0\0\1\xff\xff\0\0", 12));
    prompts.ExpectMessageBox(platform::IDOK);
    Start();
    EXPECT_TRUE(prompts.AllAnswered());
    Quit();
    const size_t shown = prompts.Prompts().size();
    Start();
    EXPECT_EQ(prompts.Prompts().size(), shown);
}

TEST_F(LibraryFilesTest, TheShippedLibraryIsChangedInTheUsersCopyAndItsFileStaysAsShipped) {
    // The program installed with its General Library in a folder no user may write.
    QTemporaryDir installed;
    const QDir share(installed.path());
    ASSERT_TRUE(share.mkpath(QLatin1String(platform::kSamplesFolder)));
    const QString shipped = share.filePath(QLatin1String(platform::kSampleLibrary));
    ASSERT_TRUE(
        QFile::copy(platform::DataFolder() + QLatin1String(platform::kSampleLibrary), shipped));
    const QByteArray shippedBytes = testsupport::ReadFile(shipped);
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions readOnlyFolder =
        readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(shipped, readOnly));
    for (const QString& folder :
         {share.filePath(QLatin1String(platform::kSamplesFolder)), installed.path()}) {
        ASSERT_TRUE(QFile::setPermissions(folder, readOnlyFolder));
    }
    // The user's own data folder is theirs to write.
    const QString userData = platform::UserDataFolder();
    ASSERT_TRUE(QDir().mkpath(userData));
    ASSERT_TRUE(QFile::setPermissions(userData, readOnlyFolder | QFile::WriteOwner |
                                                    QFile::WriteGroup | QFile::WriteOther));
    const QString copy = userData + QLatin1String(platform::kSampleLibrary);
    programFolder = installed.path() + u'/';

    testsupport::ScriptedPrompts prompts;
    Start();
    prompts.ExpectPath(shipped);
    ChooseFromItemMenu('o'); // Open Library...
    const clsCatalog* library = Pane()->Libraries().GetActiveLibrary();
    ASSERT_EQ(library->GetPath(), shipped);
    EXPECT_FALSE(library->IsReadOnly());
    const int items = library->GetItemCount();

    QGuiApplication::clipboard()->setText(QStringLiteral("A note"));
    {
        testsupport::OrdinaryUser user;
        ChooseFromItemMenu('p'); // Paste
    }
    EXPECT_TRUE(prompts.AllAnswered());
    library = Pane()->Libraries().GetActiveLibrary();
    EXPECT_EQ(library->GetPath(), copy);
    EXPECT_EQ(library->GetItemCount(), items + 1);
    EXPECT_EQ(Pane()->GetTitle(Pane()->Libraries().GetActiveIndex()),
              QStringLiteral("General Library"));
    EXPECT_EQ(app->Options().OpenLibraries, QStringList{copy});
    EXPECT_EQ(testsupport::ReadFile(shipped), shippedBytes);

    // The next start opens the user's copy, with the pasted item.
    Quit();
    Start();
    library = Pane()->Libraries().GetActiveLibrary();
    ASSERT_EQ(library->GetPath(), copy);
    ASSERT_EQ(library->GetItemCount(), items + 1);
    EXPECT_EQ(library->GetItem(items)->GetName(), QStringLiteral("A note"));
    EXPECT_EQ(testsupport::ReadFile(shipped), shippedBytes);

    Quit();
    QDir(userData).removeRecursively();
    for (const QString& folder :
         {installed.path(), share.filePath(QLatin1String(platform::kSamplesFolder))}) {
        QFile::setPermissions(folder, readOnlyFolder | QFile::WriteOwner);
    }
}

} // namespace

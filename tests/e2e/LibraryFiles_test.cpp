// A library the user has open is made read-only behind the program's back: pasting an item
// into it does not replace the file; Save As is offered and Cancel takes the paste back. A
// library that can no longer be read is reported at one start, not at every start.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/CatalogWnd.h"
#include "library/LibraryBar.h"
#include "support/Bytes.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class LibraryFilesTest : public E2eTest {
protected:
    clsCatalogManager* Pane() const { return Main()->GetLibraryBar()->GetCatalogManager(); }
    // A right click on the library's items opens their menu; the item with the key is
    // chosen in it.
    void ChooseFromItemMenu(char key) {
        QTimer::singleShot(0, [key] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                QTest::keyClick(popup, key);
            }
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

} // namespace

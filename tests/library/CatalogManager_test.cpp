// The library pane: its rows and the item window between them, the mouse on the rows, the
// row and item menus, and opening, creating and closing libraries (one row per file).

#include "LibraryFiles.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "library/CatalogWnd.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace librarytest;

namespace {

// Chooses the item of the popup menu that opens next, once it is showing; records the
// enabled items it had.
void ChooseFromNextPopup(const QString& text, QStringList* enabled = nullptr) {
    QTimer::singleShot(0, [text, enabled] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (enabled != nullptr && action->isEnabled() && !action->isSeparator()) {
                *enabled << action->text();
            }
            if (action->text() == text) {
                chosen = action;
            }
        }
        if (chosen == nullptr || !chosen->isEnabled()) {
            ADD_FAILURE() << "no enabled item " << text.toStdString();
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

class CatalogManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterLibraryClasses();
        m_savedOptions = Options();
        Options().OpenLibraries.clear();
        m_a = m_folder.Write("a.qlb", LibraryOf({"One", "Two"}));
        m_b = m_folder.Write("b.qlb", LibraryOf({"Three"}));
        m_c = m_folder.Write("c.qlb", LibraryOf({}));
        m_pane.resize(200, 300);
        m_pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_pane));
    }
    void TearDown() override { Options() = m_savedOptions; }

    static OrvexOptions& Options() { return ProgramEnvironment::Get().Options(); }
    CatalogList& List() { return m_pane.Libraries(); }
    QStringList Titles() {
        QStringList titles;
        for (int i = 0; i < List().GetCount(); ++i) {
            titles << m_pane.GetTitle(i);
        }
        return titles;
    }
    void OpenAll() {
        for (const QString& path : {m_a, m_b, m_c}) {
            ASSERT_TRUE(m_pane.OpenLibrary(path));
        }
    }
    // A mouse event sent to the pane, as while the pane holds the mouse.
    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint pos) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, pos, m_pane.mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(&m_pane, &event);
    }
    QPoint RowPoint(int row) { return m_pane.GetRowRect(row).center(); }

    TempFolder m_folder;
    QString m_a, m_b, m_c;
    OrvexOptions m_savedOptions;
    testsupport::ScriptedPrompts m_prompts;
    clsCatalogManager m_pane;
};

TEST_F(CatalogManagerTest, TheItemWindowSitsUnderTheActiveRowAndTheOtherRowsBelowIt) {
    OpenAll();
    ASSERT_EQ(Titles(), QStringList({"a", "b", "c"})); // the untitled library went
    ASSERT_TRUE(m_pane.ActivateLibrary(1));
    const int rh = m_pane.GetRowHeight();
    EXPECT_EQ(m_pane.GetRowRect(0), QRect(0, 0, 200, rh));
    EXPECT_EQ(m_pane.GetRowRect(1), QRect(0, rh, 200, rh));
    EXPECT_EQ(m_pane.GetItemWindowRect(), QRect(0, 2 * rh, 200, 300 - 3 * rh));
    EXPECT_EQ(m_pane.GetItemWindow()->geometry(), m_pane.GetItemWindowRect());
    EXPECT_EQ(m_pane.GetRowRect(2), QRect(0, 300 - rh, 200, rh));
    EXPECT_EQ(m_pane.GetItemWindow()->GetLibrary()->GetTitle(), "b");

    const struct {
        QPoint point;
        int row;
    } hits[] = {
        {{5, 0}, 0},         {{199, rh - 1}, 0}, {{5, rh}, 1},  {{5, 2 * rh}, -1},
        {{5, 299 - rh}, -1}, {{5, 300 - rh}, 2}, {{5, 299}, 2}, {{5, 300}, -1},
        {{-1, 5}, -1},       {{200, 5}, -1},
    };
    for (const auto& hit : hits) {
        EXPECT_EQ(m_pane.HitTestRow(hit.point), hit.row) << hit.point.x() << "," << hit.point.y();
    }

    // A pane shorter than its rows leaves the item window no height.
    m_pane.resize(200, 2 * rh);
    EXPECT_EQ(m_pane.GetItemWindowRect(), QRect(0, 2 * rh, 200, 0));
    EXPECT_EQ(m_pane.HitTestRow({5, 2 * rh - 1}), 1);
}

TEST_F(CatalogManagerTest, TheRowUnderTheReleaseIsActivated) {
    OpenAll();
    ASSERT_TRUE(m_pane.ActivateLibrary(1));
    // Pressed on the first row, released on the last: the last one.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, RowPoint(0));
    EXPECT_TRUE(m_pane.IsPressed());
    EXPECT_EQ(m_pane.GetHotRow(), 0);
    Mouse(QEvent::MouseMove, Qt::NoButton, RowPoint(2));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, RowPoint(2));
    EXPECT_EQ(List().GetActiveIndex(), 2);
    EXPECT_FALSE(m_pane.IsPressed());

    // Released over the item window: nothing is activated.
    const QPoint items = m_pane.GetItemWindowRect().center();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, RowPoint(0));
    Mouse(QEvent::MouseMove, Qt::NoButton, items);
    EXPECT_EQ(m_pane.GetHotRow(), -1);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, items);
    EXPECT_EQ(List().GetActiveIndex(), 2);

    // A press whose pointer then leaves the rows keeps its look until the next update
    // pass of the commands.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, RowPoint(0));
    QCursor::setPos(m_pane.mapToGlobal(RowPoint(0)));
    m_pane.UpdateHover();
    EXPECT_TRUE(m_pane.IsPressed());
    QCursor::setPos(m_pane.mapToGlobal(items));
    m_pane.UpdateHover();
    EXPECT_FALSE(m_pane.IsPressed());
    EXPECT_EQ(m_pane.GetHotRow(), -1);
}

TEST_F(CatalogManagerTest, TheRowMenuActsOnTheClickedRow) {
    OpenAll();
    ASSERT_EQ(List().GetActiveIndex(), 2);
    QStringList enabled;
    ChooseFromNextPopup("Clo&se Library", &enabled);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, RowPoint(0));
    EXPECT_EQ(enabled,
              QStringList({"&Activate", "&Open Library...", "&New Library", "Clo&se Library"}));
    // The first row's library is closed, not the active one; the library now at its
    // index is the active one.
    EXPECT_EQ(Titles(), QStringList({"b", "c"}));
    EXPECT_EQ(List().GetActiveIndex(), 0);
    EXPECT_FALSE(Options().OpenLibraries.contains(QFileInfo(m_a).absoluteFilePath()));
    EXPECT_FALSE(m_pane.IsPressed());
    EXPECT_EQ(m_pane.GetHotRow(), -1);

    // On the active row Activate is off.
    enabled.clear();
    ChooseFromNextPopup("&New Library", &enabled);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, RowPoint(0));
    EXPECT_FALSE(enabled.contains("&Activate"));
    EXPECT_EQ(Titles(), QStringList({"b", "c", "New Library"}));
    EXPECT_EQ(List().GetActiveIndex(), 2);

    ChooseFromNextPopup("&Activate");
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, RowPoint(1));
    EXPECT_EQ(List().GetActiveIndex(), 1);
}

TEST_F(CatalogManagerTest, TheItemMenuOffersTheItemCommandsAndThePanes) {
    ASSERT_TRUE(m_pane.OpenLibrary(m_a));
    QGuiApplication::clipboard()->clear();
    clsCatalogWnd* items = m_pane.GetItemWindow();
    QStringList enabled;
    ChooseFromNextPopup("View N&ames Only", &enabled);
    QTest::mousePress(items->viewport(), Qt::RightButton, {},
                      items->GetItemRect(0, clsCatalogWnd::kIconBox).center());
    EXPECT_EQ(enabled, QStringList({"&Copy", "&Remove", "&View Icons and Names", "View &Icons Only",
                                    "View N&ames Only", "&Open Library...", "&New Library",
                                    "Clo&se Library"}));
    EXPECT_EQ(items->GetViewMode(), 2);

    // The pane's commands reach the pane through it.
    ChooseFromNextPopup("Clo&se Library");
    QTest::mousePress(items->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(Titles(), QStringList({"New Library"}));
}

TEST_F(CatalogManagerTest, OneFileIsOneRowWhateverItsPathLooksLike) {
    ASSERT_TRUE(m_pane.OpenLibrary(m_a));
    ASSERT_TRUE(m_pane.OpenLibrary(m_b));
    const QString folder = QFileInfo(m_a).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    ASSERT_TRUE(QFile::link(m_a, folder + "/link.qlb"));
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(folder + "/sub");
    for (const QString& spelling :
         {m_a, folder + "/sub/../a.qlb", QStringLiteral("../a.qlb"), folder + "/./link.qlb"}) {
        SCOPED_TRACE(spelling.toStdString());
        ASSERT_TRUE(m_pane.OpenLibrary(spelling));
        EXPECT_EQ(Titles(), QStringList({"a", "b"}));
        EXPECT_EQ(List().GetActiveIndex(), 0);
    }
    QDir::setCurrent(oldCurrent);
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_a, m_b}));

    // Another file of the same bytes, and one whose name differs only in letter case, are
    // libraries of their own.
    for (const char* name : {"copy.qlb", "A.qlb"}) {
        ASSERT_TRUE(m_pane.OpenLibrary(m_folder.Write(name, TempFolder::Read(m_a))));
    }
    EXPECT_EQ(Titles(), QStringList({"a", "b", "copy", "A"}));
}

TEST_F(CatalogManagerTest, ClosingAndStartingKeepOneLibraryAndOneUntitledAtMost) {
    // Closing the only library leaves an empty untitled one.
    ASSERT_TRUE(m_pane.CloseLibrary(0));
    EXPECT_EQ(Titles(), QStringList({"New Library"}));
    EXPECT_EQ(List().GetLibrary(0)->GetItemCount(), 0);
    EXPECT_FALSE(m_pane.CloseLibrary(1));

    ASSERT_TRUE(m_pane.OpenLibrary(m_a));
    ASSERT_TRUE(m_pane.NewLibrary());
    ASSERT_TRUE(m_pane.NewLibrary());
    EXPECT_EQ(Titles(), QStringList({"a", "New Library"}));
    ASSERT_TRUE(m_pane.OpenLibrary(m_b));
    EXPECT_EQ(Titles(), QStringList({"a", "b"}));
    // Closing the last row activates the one before it.
    ASSERT_TRUE(m_pane.CloseLibrary(1));
    EXPECT_EQ(Titles(), QStringList({"a"}));
    EXPECT_EQ(List().GetActiveIndex(), 0);
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_a}));
}

TEST_F(CatalogManagerTest, AFileThatCannotBeOpenedChangesNothing) {
    ASSERT_TRUE(m_pane.OpenLibrary(m_a));
    ASSERT_TRUE(m_pane.NewLibrary());
    const QString damaged =
        m_folder.Write("damaged.qlb", QByteArray("LCAT\0\0\0\1\xff\xff\0\0", 12));
    // A file that is gone fails quietly; a damaged one is reported; a cancelled dialog
    // does nothing.
    EXPECT_FALSE(m_pane.OpenLibrary(m_folder.Path("gone.qlb")));
    m_prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_FALSE(m_pane.OpenLibrary(damaged));
    ASSERT_EQ(m_prompts.Prompts().size(), 1u);
    EXPECT_TRUE(m_prompts.Prompts()[0].text.contains(damaged));
    m_prompts.ExpectPath(Cancelled());
    EXPECT_FALSE(m_pane.OpenLibrary());
    EXPECT_EQ(Titles(), QStringList({"a", "New Library"}));
    EXPECT_EQ(List().GetActiveIndex(), 1);
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_a}));

    // The dialog's choice is opened.
    m_prompts.ExpectPath(m_b);
    EXPECT_TRUE(m_pane.OpenLibrary());
    EXPECT_EQ(Titles(), QStringList({"a", "b"}));
}

TEST_F(CatalogManagerTest, AnUntitledLibrarySavedUnderANameJoinsTheListAndOwnsItsFile) {
    ASSERT_TRUE(m_pane.OpenLibrary(m_a));
    ASSERT_TRUE(m_pane.NewLibrary());
    // The new library is saved over the file the first row has open: that row goes, and
    // the file holds the new library only.
    m_prompts.ExpectPath(m_a);
    ASSERT_TRUE(List().ChangeActiveLibrary([](clsCatalog& library) {
        auto item = std::make_unique<clsCatalogObj>();
        item->SetName("Fresh");
        library.InsertItem(0, std::move(item));
        return true;
    }));
    EXPECT_EQ(Titles(), QStringList({"a"}));
    EXPECT_EQ(List().GetActiveIndex(), 0);
    EXPECT_EQ(List().GetActiveLibrary()->GetItem(0)->GetName(), "Fresh");
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_a}));
    clsCatalog reread;
    ASSERT_EQ(reread.OpenLibraryFile(m_a), 0);
    EXPECT_EQ(reread.GetItemCount(), 1);

    // Saved under a new name, it joins the open-library list.
    ASSERT_TRUE(m_pane.NewLibrary());
    const QString fresh = m_folder.Path("fresh.qlb");
    m_prompts.ExpectPath(fresh);
    ASSERT_TRUE(List().ChangeActiveLibrary([](clsCatalog& library) {
        library.InsertItem(0, std::make_unique<clsCatalogObj>());
        return true;
    }));
    EXPECT_EQ(Titles(), QStringList({"a", "fresh"}));
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_a, fresh}));
}

TEST_F(CatalogManagerTest, TheLibrariesOfTheLastRunAreReopened) {
    Options().IsNotFirstTime400 = 1;
    Options().OpenLibraries = {m_a, "x", m_folder.Path("gone.qlb"), m_b};
    m_pane.OpenStartLibraries();
    EXPECT_EQ(Titles(), QStringList({"a", "b"}));
    EXPECT_EQ(List().GetActiveIndex(), 1);
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_a, "x", m_folder.Path("gone.qlb"), m_b}));

    // A file that cannot be read is reported once: it leaves the list, the others stay.
    const QString damaged =
        m_folder.Write("damaged.qlb", QByteArray("LCAT\0\0\0\1\xff\xff\0\0", 12));
    Options().OpenLibraries = {damaged, m_a};
    m_prompts.ExpectMessageBox(platform::IDOK);
    m_pane.OpenStartLibraries();
    EXPECT_EQ(m_prompts.Prompts().size(), 1u);
    EXPECT_EQ(Options().OpenLibraries, QStringList({m_a}));
    m_pane.OpenStartLibraries();
    EXPECT_EQ(m_prompts.Prompts().size(), 1u);
}

TEST_F(CatalogManagerTest, RowsShowTheReadOnlyMarkAndTitlesThatFit) {
    ASSERT_TRUE(QFile::setPermissions(m_b, QFile::ReadOwner | QFile::ReadGroup));
    ASSERT_TRUE(m_pane.OpenLibrary(m_a));
    ASSERT_TRUE(m_pane.OpenLibrary(m_b));
    ASSERT_TRUE(m_pane.ActivateLibrary(0));
    ASSERT_TRUE(List().GetLibrary(1)->IsReadOnly());
    const int rh = m_pane.GetRowHeight();
    const auto markPixels = [&](int row) {
        const QImage image = m_pane.grab(m_pane.GetRowRect(row)).toImage();
        const QRgb face = image.pixel(image.width() / 2, rh - 2);
        int marked = 0;
        for (int y = 1; y < rh - 1; ++y) {
            for (int x = image.width() - 16; x < image.width() - 1; ++x) {
                marked += image.pixel(x, y) != face;
            }
        }
        return marked;
    };
    EXPECT_GT(markPixels(1), 20);
    EXPECT_EQ(markPixels(0), 0);

    const QFontMetrics metrics(QApplication::font());
    const struct {
        QString title;
        int room;
    } cases[] = {{"Short", 200}, {"A rather long library title", 60}, {"W", 0}};
    for (const auto& c : cases) {
        const QString shown = clsCatalogManager::FitTitle(c.title, c.room, metrics);
        if (metrics.horizontalAdvance(c.title) <= c.room) {
            EXPECT_EQ(shown, c.title);
            continue;
        }
        ASSERT_TRUE(shown.endsWith("...")) << shown.toStdString();
        const QString prefix = shown.chopped(3);
        EXPECT_TRUE(c.title.startsWith(prefix));
        EXPECT_LE(metrics.horizontalAdvance(prefix), c.room);
        EXPECT_GT(metrics.horizontalAdvance(c.title.left(prefix.size() + 1)), c.room);
    }

    // A row 40 pixels wide shows no title: only its edges and its icon differ from the face.
    m_pane.resize(40, 300);
    const QImage narrow = m_pane.grab(m_pane.GetRowRect(1)).toImage();
    const QRgb face = narrow.pixel(20, rh - 2);
    for (int x = 18; x < 24; ++x) {
        for (int y = 1; y < rh - 1; ++y) {
            EXPECT_EQ(narrow.pixel(x, y), face) << x << "," << y;
        }
    }
}

} // namespace

// The library's item window: layout, names, selection, renaming, drag and drop and its
// commands, driven by QTest events on the offscreen platform.

#include "LibraryFiles.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogObj.h"
#include "library/CatalogPaintSettings.h"
#include "library/CatalogWnd.h"
#include "platform/ClipboardFormats.h"
#include "support/ScriptedPrompts.h"

#include <QClipboard>
#include <QDrag>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace librarytest;

namespace {

// The window as the program runs it, but a drag drops at a chosen point of a chosen
// window while it runs, as the user would.
class DraggingWnd : public clsCatalogWnd {
public:
    using clsCatalogWnd::clsCatalogWnd;

    QWidget* dropTarget = nullptr;
    QPoint dropPoint;
    QMimeData* dragged = nullptr;

protected:
    // Plays the whole drag in one call: the target gets the enter event, then the drop if it
    // accepted, and the caller gets the resulting action at once. With no target, or a refusal at
    // either step, the result is IgnoreAction.
    Qt::DropAction ExecDrag(QDrag& drag) override {
        dragged = drag.mimeData();
        if (dropTarget == nullptr) {
            return Qt::IgnoreAction;
        }
        QDragEnterEvent over(dropPoint, Qt::CopyAction | Qt::MoveAction, drag.mimeData(),
                             Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dropTarget, &over);
        if (!over.isAccepted()) {
            return Qt::IgnoreAction;
        }
        QDropEvent drop(dropPoint, Qt::CopyAction | Qt::MoveAction, drag.mimeData(), Qt::LeftButton,
                        Qt::NoModifier);
        // A new drop event starts with its own default action, so the action the target settled on
        // while entering is carried over.
        drop.setDropAction(over.dropAction());
        QApplication::sendEvent(dropTarget, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
};

class CatalogWndTest : public ::testing::Test {
protected:
    // Leaves each test with a library file of five items on disk, the same library active in the
    // list, and a window that shows it and has the keyboard focus. The library is activated before
    // the window is told to show it.
    void SetUp() override {
        RegisterLibraryClasses();
        LibraryLayout file;
        std::vector<uint32_t> records;
        for (const char* name : {"One", "Two", "Three", "Four", "Five"}) {
            records.push_back(file.AddItem(name, NullRef(), NullRef(), {{0, "Some", "x"}}));
        }
        // The property item has a record in the table like the others, but the tests count only
        // the five named items.
        records.push_back(file.AddPropertyItem());
        file.AddTable(records);
        m_path = m_folder.Write("lib.qlb", file.Bytes());
        auto library = std::make_unique<clsCatalog>();
        ASSERT_EQ(library->OpenLibraryFile(m_path), 0);
        m_list.ActivateLibrary(m_list.AddLibrary(std::move(library)));
        m_wnd = std::make_unique<DraggingWnd>(m_list, m_settings);
        // The frame is added on both sides so that the client area is 200 by 300, the size from
        // which the expected rectangles and drop points are worked out.
        m_wnd->resize(200 + 2 * m_wnd->frameWidth(), 300 + 2 * m_wnd->frameWidth());
        m_wnd->ShowActiveLibrary();
        m_wnd->show();
        QApplication::setActiveWindow(m_wnd.get());
        // The rename test finds its editor through the application's focus widget, and the
        // highlight depends on the focus, so the window has to be active before a test begins.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_wnd.get()));
        m_wnd->setFocus();
    }

    QWidget* View() { return m_wnd->viewport(); }
    QPoint NameOf(int i) { return m_wnd->GetItemRect(i, clsCatalogWnd::kNameBox).center(); }
    QPoint IconOf(int i) { return m_wnd->GetItemRect(i, clsCatalogWnd::kIconBox).center(); }
    QString Names(const clsCatalog& library) {
        QStringList names;
        for (int i = 0; i < library.GetItemCount(); ++i) {
            names << library.GetItem(i)->GetName();
        }
        return names.join(',');
    }
    // Opens the file again in a separate catalog, so the names are those that were saved and not
    // those the window holds in memory.
    QString FileNames() {
        clsCatalog reread;
        EXPECT_EQ(reread.OpenLibraryFile(m_path), 0);
        return Names(reread);
    }

    // Members are destroyed from the last to the first: the window goes before the settings and
    // the list it was constructed with, and the folder goes after them all.
    TempFolder m_folder;
    QString m_path;
    CatalogList m_list;
    clsCatalogPaintSettings m_settings;
    std::unique_ptr<DraggingWnd> m_wnd;
    testsupport::ScriptedPrompts m_prompts;
};

TEST_F(CatalogWndTest, CellsFollowTheViewModeAndTheClientWidth) {
    const int lh = m_wnd->GetLineHeight();
    // With a line height of 14 the cell is max(70, 76) = 76 high; with 10 it is max(70, 68) = 70.
    const int tall = std::max(70, 2 * lh + 48);
    // 200 px: four cells of 50 in icons-and-names mode, five of 40 in icons-only mode.
    EXPECT_EQ(m_wnd->GetColumns(), 4);
    // Index 4 is the fifth item, so with four columns it opens the second row, at x 0 and one cell
    // down.
    EXPECT_EQ(m_wnd->GetItemRect(5 - 1, clsCatalogWnd::kCell), QRect(0, tall, 50, tall));
    // The icon box, the gap of 2 and the name box are centred together in the cell. For a line
    // height of 10 that gives (70 - 2 - 38 - 24) / 2 = 3 pixels above the icon box.
    const int v = std::max((tall - 2 - 38 - (2 * lh + 4)) / 2, 0);
    // The second cell runs from 50 to 99, so its centre is 75, and half of the 38-pixel box lies
    // left of it.
    EXPECT_EQ(m_wnd->GetItemRect(1, clsCatalogWnd::kIconBox), QRect(75 - 19, v, 38, 38));
    EXPECT_EQ(m_wnd->GetItemRect(1, clsCatalogWnd::kNameBox), QRect(50, v + 40, 50, 2 * lh + 4));

    m_wnd->OnCommand(cmd::kViewIconsOnly);
    EXPECT_EQ(m_wnd->GetColumns(), 5);
    // In five columns index 4 is still in the first row: its cell starts at 4 * 40 = 160 and its
    // centre is at 180.
    EXPECT_EQ(m_wnd->GetItemRect(4, clsCatalogWnd::kIconBox), QRect(160 + 20 - 19, 1, 38, 38));

    m_wnd->OnCommand(cmd::kViewNamesOnly);
    EXPECT_EQ(m_wnd->GetColumns(), 1);
    EXPECT_EQ(m_wnd->GetItemRect(2, clsCatalogWnd::kCell), QRect(0, 2 * (lh + 4), 200, lh + 4));

    m_wnd->OnCommand(cmd::kViewIconsAndNames);
    m_wnd->resize(30, 300); // narrower than one cell: still one column, no margin
    EXPECT_EQ(m_wnd->GetColumns(), 1);
    EXPECT_EQ(m_wnd->GetItemRect(1, clsCatalogWnd::kCell).topLeft(), QPoint(0, tall));
}

TEST_F(CatalogWndTest, DropsGoBeforeOrAfterTheCellUnderThePoint) {
    const QRect second = m_wnd->GetItemRect(1, clsCatalogWnd::kCell);
    // The cell is 50 wide. 10 pixels in is its left half, which inserts before item 1; 40 pixels
    // in is its right half, which inserts after it, at 2.
    EXPECT_EQ(m_wnd->HitTestInsert(second.topLeft() + QPoint(10, 10)), 1);
    EXPECT_EQ(m_wnd->HitTestInsert(second.topLeft() + QPoint(40, 10)), 2);
    EXPECT_EQ(m_wnd->HitTestInsert(QPoint(190, 290)), 5); // below the last item: appended
    EXPECT_EQ(m_wnd->HitTest(IconOf(3)), 3);
    // Past the last item a plain hit test finds nothing, while the insert test above gives the
    // item count.
    EXPECT_EQ(m_wnd->HitTest(QPoint(199, 299)), -1);
}

TEST_F(CatalogWndTest, NamesAreCutIntoLines) {
    const QFontMetrics metrics(QFont("DejaVu Sans", 9));
    // One pixel too narrow for "Hello World", so that text has to break at its space whatever the
    // font's real widths are.
    const int width = metrics.horizontalAdvance("Hello World") - 1;
    const struct {
        QString name;
        QStringList lines;
    } cases[] = {
        {"Hi", {"Hi"}},
        {"Hello World", {"Hello", " World"}},
        {"Hello World Again", {"Hello", " World..."}},
        {"ab\r\ncd", {"ab", "cd"}},
        {"ab\r\ncd\r\nef", {"ab", "cd..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QStringList lines;
        qsizetype pos = 0;
        for (int k = 0; k < 2 && pos < c.name.size(); ++k) {
            // Each call moves pos past the text it used, line break included, so the next call
            // goes on from there. The flag marks the last line allowed, the one that ends in "..."
            // when text is left over: "ab", then "cd..." with "ef" still to come.
            lines << clsCatalogWnd::FitNameLine(c.name, pos, width, k == 1, metrics);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(CatalogWndTest, ASecondClickOnTheNameRenamesTheItem) {
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, IconOf(1));
    EXPECT_EQ(m_wnd->GetSelectedIndex(), 1);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, IconOf(1));
    EXPECT_FALSE(m_wnd->IsRenaming()); // a click on the icon does not rename
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, NameOf(2));
    EXPECT_EQ(m_wnd->GetSelectedIndex(), 2);
    EXPECT_FALSE(m_wnd->IsRenaming()); // the first click only selects

    const struct {
        QString typed;
        QString stored;
        int key;
    } cases[] = {
        {"  New \t", "New", Qt::Key_Return},
        {"   ", "", Qt::Key_Return},
        {"Ignored", "", Qt::Key_Escape},
    };
    // Item 2 stays selected from one case to the next, so a single click on its name opens the
    // editor. The stored names build on each other too: Escape keeps the empty name that the blank
    // entry left, not "Three".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, NameOf(2));
        ASSERT_TRUE(m_wnd->IsRenaming());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        // Selects the old name so that the typed text replaces it instead of being added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key(c.key));
        EXPECT_FALSE(m_wnd->IsRenaming());
        EXPECT_EQ(m_list.GetActiveLibrary()->GetItem(2)->GetName(), c.stored);
    }
    EXPECT_EQ(FileNames(), "One,Two,,Four,Five");
}

TEST_F(CatalogWndTest, DraggingAnItemWithinTheWindowReordersAndSaves) {
    m_wnd->dropTarget = View();
    const struct {
        int from;
        QPoint to;
        QString order;
        int selected;
    } cases[] = {
        {0, QPoint(199, 299), "Two,Three,Four,Five,One", 4},
        {4, QPoint(2, 2), "One,Two,Three,Four,Five", 0},
        {2, IconOf(2) + QPoint(-15, 0), "One,Two,Three,Four,Five", 2}, // onto its own place
    };
    // Each case starts from the order the one before it left. In the first, "One" goes from 0 to
    // insert position 5; taking it out of its old place moves the rest down by one, so it ends at
    // index 4. The second case brings it back to the front.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order.toStdString());
        m_wnd->dropPoint = c.to;
        const QPoint start = IconOf(c.from);
        QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, start);
        // Built by hand so that it reports the left button as held. 20 pixels each way is more
        // than Qt's default distance for starting a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(20, 20)),
                         QPointF(View()->mapToGlobal(start + QPoint(20, 20))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns only when the event has been handled, so the drag and its drop are
        // over before the button is released.
        QApplication::sendEvent(View(), &move);
        QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, start + QPoint(20, 20));
        EXPECT_EQ(Names(*m_list.GetActiveLibrary()), c.order);
        EXPECT_EQ(m_wnd->GetSelectedIndex(), c.selected);
        EXPECT_EQ(FileNames(), c.order);
    }
    ASSERT_NE(m_wnd->dragged, nullptr);
    EXPECT_EQ(m_wnd->dragged->formats().first(), platform::kLibraryObjectMimeType);
}

TEST_F(CatalogWndTest, DataDroppedFromElsewhereBecomesANewItem) {
    QMimeData data;
    data.setText("Dropped");
    // Two pixels into the second cell is its left half, so the new item goes in at index 1, before
    // "Two".
    const QPoint between = m_wnd->GetItemRect(1, clsCatalogWnd::kCell).topLeft() + QPoint(2, 5);
    QDragEnterEvent over(between, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(over.dropAction(), Qt::CopyAction);
    QDropEvent drop(between, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The event offers only a copy, as for data from another program. The dropped text also
    // becomes the item's name.
    QApplication::sendEvent(View(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(FileNames(), "One,Dropped,Two,Three,Four,Five");
    EXPECT_EQ(m_wnd->GetSelectedIndex(), 1);
}

TEST_F(CatalogWndTest, CommandsCopyPasteAndRemove) {
    platform::CommandUpdate update;
    update.id = cmd::kLibraryCopy;
    ASSERT_TRUE(m_wnd->OnUpdateCommand(update));
    EXPECT_FALSE(update.enabled); // nothing selected

    m_wnd->SelectItem(3);
    m_wnd->OnCommand(cmd::kLibraryCopy);
    EXPECT_TRUE(
        QGuiApplication::clipboard()->mimeData()->hasFormat(platform::kLibraryObjectMimeType));
    m_wnd->OnCommand(cmd::kLibraryPaste);
    m_wnd->OnCommand(cmd::kLibraryPaste);
    // A paste goes to the end and not beside the selected item, and a second copy with the same
    // name is accepted. The last one pasted, at index 6, is then selected.
    EXPECT_EQ(FileNames(), "One,Two,Three,Four,Five,Four,Four");
    EXPECT_EQ(m_wnd->GetSelectedIndex(), 6);

    m_wnd->SelectItem(0);
    m_wnd->OnCommand(cmd::kLibraryRemove);
    EXPECT_EQ(FileNames(), "Two,Three,Four,Five,Four,Four");
    // Removing the selected item does not pass the selection on to its neighbour.
    EXPECT_EQ(m_wnd->GetSelectedIndex(), -1);

    update.id = cmd::kViewNamesOnly;
    m_wnd->OnCommand(update.id);
    ASSERT_TRUE(m_wnd->OnUpdateCommand(update));
    EXPECT_EQ(update.check, platform::CommandUpdate::kChecked);
}

TEST_F(CatalogWndTest, AReadOnlyLibraryRefusesChangesButCopies) {
    // The permission is taken away before the library is opened, as the catalog has to find the
    // file read-only at that point.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadUser);
    auto library = std::make_unique<clsCatalog>();
    ASSERT_EQ(library->OpenLibraryFile(m_path), 0);
    ASSERT_TRUE(library->IsReadOnly());
    m_list.ActivateLibrary(m_list.AddLibrary(std::move(library)));
    m_wnd->ShowActiveLibrary();

    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, NameOf(1));
    // The first click selects item 1 and this one would rename it in a writable library. The item
    // stays selected, so Remove is not disabled below merely for want of a selection.
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, NameOf(1));
    EXPECT_FALSE(m_wnd->IsRenaming());
    for (unsigned id : {cmd::kLibraryRemove, cmd::kLibraryPaste, cmd::kLibraryCopy}) {
        platform::CommandUpdate update;
        update.id = id;
        ASSERT_TRUE(m_wnd->OnUpdateCommand(update));
        EXPECT_EQ(update.enabled, id == cmd::kLibraryCopy) << id;
    }
    QMimeData data;
    data.setText("x");
    QDragEnterEvent over(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &over);
    EXPECT_FALSE(over.isAccepted());
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(CatalogWndTest, TheSelectionIsHighlightedOnlyWhileTheWindowHasTheFocus) {
    m_wnd->SelectItem(0);
    const QPoint probe = IconOf(0) - QPoint(15, 15); // inside the icon box, beside the icon
    const QColor highlight = platform::ToQColor(m_settings.highlight.value);
    // grab() paints the viewport anew, so both checks see the current state without waiting for a
    // scheduled repaint.
    EXPECT_EQ(View()->grab().toImage().pixelColor(probe), highlight);
    m_wnd->clearFocus();
    EXPECT_NE(View()->grab().toImage().pixelColor(probe), highlight);
}

} // namespace

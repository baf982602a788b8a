// Every part of the library windows under the mouse. In the item window, in each of its
// four views, a click on an item's icon box or name box selects the item, a second click on
// the selected item's name renames it (on its icon it does not), and a click anywhere else
// (the cell round the boxes, the margins, past the last item) selects nothing. In the pane, a
// click on a library's row activates that library, and one on the item window between the
// rows activates none.

#include "LibraryFiles.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "library/CatalogPaintSettings.h"
#include "library/CatalogWnd.h"
#include "support/ClickWhereShown.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace librarytest;

namespace {

// The window's client width: four cells of 50 and 30 pixels over, half of them left of the
// cells.
constexpr int kClientWidth = 230;
constexpr int kIconBox = 38; // a 32-pixel icon with a margin of 3
constexpr int kGap = 2;      // between the icon box and the name box

TEST(LibraryClicks, EachPartOfAnItemSelectsOrRenamesItAndTheRestSelectsNothing) {
    RegisterLibraryClasses();
    testsupport::ScriptedPrompts prompts;
    TempFolder folder;
    CatalogList libraries;
    auto library = std::make_unique<clsCatalog>();
    ASSERT_EQ(library->OpenLibraryFile(
                  folder.Write("lib.qlb", LibraryOf({"One", "Two", "Three", "Four", "Five"}))),
              0);
    libraries.ActivateLibrary(libraries.AddLibrary(std::move(library)));
    clsCatalogPaintSettings settings;
    clsCatalogWnd items(libraries, settings);
    items.resize(kClientWidth + 2 * items.frameWidth(), 500 + 2 * items.frameWidth());
    items.ShowActiveLibrary();
    items.show();
    QApplication::setActiveWindow(&items);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&items));
    ASSERT_EQ(items.viewport()->width(), kClientWidth);

    // Two lines of names in the icon views, one in the names view, each with 2 pixels
    // above and below; the tall cells hold the icon box, the gap and two lines with room.
    const int line = items.GetLineHeight();
    const int names = 2 * line + 4;
    const int tall = std::max(70, 2 * line + 48);
    // Icons and names: 4 cells of 50 across, 15 pixels in; the boxes centred in the cell.
    const QRect cell(15 + 50, 0, 50, tall); // the second item's
    const int v = std::max((tall - kGap - kIconBox - names) / 2, 0);
    const QRect icon(cell.left() + 25 - 19, v, kIconBox, kIconBox);
    const QRect name(cell.left(), v + kIconBox + kGap, 50, names);
    // Icons only: 5 cells of 40 across, 15 pixels in, the icon box 1 pixel down.
    const QRect iconOnly(15 + 40 + 1, 1, kIconBox, kIconBox); // the second item's
    // Names only: one column of rows a line and 4 high across the client.
    const int row = line + 4;
    // A single column: the tall cells across the client, the icon box centred.
    const QRect columnIcon(kClientWidth / 2 - 19, v, kIconBox, kIconBox);
    const QRect columnName(0, v + kIconBox + kGap, kClientWidth, names);

    constexpr int kNone = -1;
    const struct {
        const char* where;
        int mode;
        QPoint point;
        int item;
        bool onName = false;
    } cases[] = {
        {"an icon's middle", 0, icon.center(), 1},
        {"an icon's left edge", 0, {icon.left(), icon.center().y()}, 1},
        {"a pixel left of the icon, in the cell", 0, {icon.left() - 1, icon.center().y()}, kNone},
        {"an icon's right edge", 0, {icon.right(), icon.center().y()}, 1},
        {"a pixel right of the icon", 0, {icon.right() + 1, icon.center().y()}, kNone},
        {"an icon's top edge", 0, {icon.center().x(), icon.top()}, 1},
        {"above the icon, in the cell", 0, {icon.center().x(), icon.top() - 1}, kNone},
        {"an icon's bottom edge", 0, {icon.center().x(), icon.bottom()}, 1},
        {"the gap between icon and name", 0, {icon.center().x(), icon.bottom() + 1}, kNone},
        {"a name's top edge", 0, {icon.center().x(), name.top()}, 1, true},
        {"a name's middle", 0, name.center(), 1, true},
        {"a name's left edge", 0, {name.left(), name.center().y()}, 1, true},
        {"a pixel left of it: the name before", 0, {name.left() - 1, name.center().y()}, 0, true},
        {"a name's right edge", 0, {name.right(), name.center().y()}, 1, true},
        {"a name's bottom edge", 0, {name.center().x(), name.bottom()}, 1, true},
        {"below the name, in the cell", 0, {name.center().x(), name.bottom() + 1}, kNone},
        {"the next row's name, under the first", 0, name.center() + QPoint(-50, tall), 4, true},
        {"the place past the last item", 0, icon.center() + QPoint(0, tall), kNone},
        {"the left margin", 0, {14, name.center().y()}, kNone},
        {"the first name's left edge", 0, {15, name.center().y()}, 0, true},
        {"the right margin", 0, {15 + 200, name.center().y()}, kNone},
        {"icons only: an icon's middle", 1, iconOnly.center(), 1},
        {"icons only: its left edge", 1, {iconOnly.left(), iconOnly.center().y()}, 1},
        {"icons only: a pixel left of it", 1, {iconOnly.left() - 1, iconOnly.center().y()}, kNone},
        {"icons only: under the icon, where a name would be",
         1,
         {iconOnly.center().x(), iconOnly.bottom() + 1},
         kNone},
        {"icons only: the last item", 1, iconOnly.center() + QPoint(3 * 40, 0), 4},
        {"icons only: past the last item", 1, iconOnly.center() + QPoint(0, 40), kNone},
        {"names only: a row's middle", 2, {kClientWidth / 2, row + row / 2}, 1, true},
        {"names only: its top line", 2, {0, row}, 1, true},
        {"names only: its bottom line at the right", 2, {kClientWidth - 1, 2 * row - 1}, 1, true},
        {"names only: the last row", 2, {5, 4 * row + 1}, 4, true},
        {"names only: below the last row", 2, {5, 5 * row}, kNone},
        {"single column: an icon", 3, columnIcon.center() + QPoint(0, tall), 1},
        {"single column: left of the icon", 3, columnIcon.center() - QPoint(25, -tall), kNone},
        {"single column: a name at the left edge", 3, QPoint(0, columnName.center().y() + tall), 1,
         true},
        {"single column: a name at the right edge", 3,
         QPoint(kClientWidth - 1, columnName.center().y() + tall), 1, true},
    };
    const unsigned views[] = {cmd::kViewIconsAndNames, cmd::kViewIconsOnly, cmd::kViewNamesOnly,
                              cmd::kSingleColumn};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        items.OnCommand(views[c.mode]);
        // Another item selected before: the click must select this one or nothing.
        items.SelectItem(c.item == 3 ? 2 : 3);
        QTest::mouseClick(items.viewport(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(items.GetSelectedIndex(), c.item);
        EXPECT_FALSE(items.IsRenaming());
        if (c.item == kNone) {
            continue;
        }
        // A second click renames the item from its name only.
        QTest::mouseClick(items.viewport(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(items.IsRenaming(), c.onName);
        if (items.IsRenaming()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        EXPECT_FALSE(items.IsRenaming());
        EXPECT_EQ(items.GetSelectedIndex(), c.item);
    }
    EXPECT_EQ(libraries.GetActiveLibrary()->GetItem(1)->GetName(), "Two") << "no name changed";
}

TEST(LibraryClicks, EachRowOfThePaneActivatesItsLibraryAndTheItemsBetweenActivateNone) {
    RegisterLibraryClasses();
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    const OrvexOptions saved = options;
    options.OpenLibraries.clear();
    TempFolder folder;
    clsCatalogManager pane;
    pane.resize(200, 300);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    for (const char* name : {"a.qlb", "b.qlb", "c.qlb"}) {
        ASSERT_TRUE(pane.OpenLibrary(folder.Write(name, LibraryOf({"One"}))));
    }
    ASSERT_EQ(pane.Libraries().GetCount(), 3);
    // Rows one above the other from the top down to the active library's, the item window
    // under it, and the rows after it at the bottom of the pane.
    const int rh = pane.GetRowHeight();
    const auto rowTop = [rh](int row, int active) {
        return row <= active ? row * rh : 300 - (3 - row) * rh;
    };
    const struct {
        const char* where;
        int active; // before the click
        QPoint point;
        int activated; // -1: none
    } cases[] = {
        {"the middle of a row", 1, {100, rowTop(0, 1) + rh / 2}, 0},
        {"its top line", 1, {1, rowTop(0, 1)}, 0},
        {"its bottom line at the right", 1, {199, rowTop(0, 1) + rh - 1}, 0},
        {"a row under the active one", 2, {100, rowTop(1, 2) + rh - 1}, 1},
        {"the top line of a row at the bottom", 0, {100, rowTop(1, 0)}, 1},
        {"the last line of the pane", 0, {100, 299}, 2},
        {"the item window's top line", 0, {100, rh}, -1},
        {"the item window's bottom line", 0, {100, rowTop(1, 0) - 1}, -1},
        {"the item window under the last row", 2, {100, 3 * rh}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(pane.ActivateLibrary(c.active));
        testsupport::ClickWhereShown(&pane, c.point);
        EXPECT_EQ(pane.Libraries().GetActiveIndex(), c.activated < 0 ? c.active : c.activated);
    }
    options = saved;
}

} // namespace

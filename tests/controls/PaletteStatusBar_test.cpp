/*
 * Checks palette bars, the object bar with its combo and its stored dock side, and the frame
 * status bar by driving widgets and reading back geometry, button lists, settings and pane texts.
 * The object bar tests take their tools from one counted table, so the expected ids and positions
 * follow that table. They also share the "Bar" group of the settings, which their fixture empties
 * before and after each test. Where command state matters, the routed target gets its answers and
 * the bar gets the router first, in either order; the update pass then carries the answers to the
 * bar.
 */
#include "BarsFixture.h"
#include "controls/FrameStatusBar.h"
#include "controls/ObjectBar.h"
#include "controls/PaletteBar.h"
#include "layout/FrameworkGlobals.h"
#include "objects/DrawingTools.h"
#include "platform/CommandIds.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <gtest/gtest.h>

using barstest::RoutedTarget;
using platform::Settings;

namespace {

// Entry 0 of the table is the count and the ids follow it, so a table starting with 8 yields
// entries 1 to 8. The result is a copy, which lets a test insert a separator without touching the
// table.
std::vector<unsigned> ToolboxTools() {
    const uint32_t* table = GetToolTable();
    return std::vector<unsigned>(table + 1, table + 1 + table[0]);
}

TEST(PaletteBarTest, ColumnsEndARowAfterEveryNthButton) {
    QMainWindow window;
    clsPaletteBar bar;
    bar.SetButtons({1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(8, bar.ButtonCountSet());
    bar.SetColumns(3);
    std::vector<int> rowLengths;
    int lastTop = -1;
    for (int i = 0; i < bar.GetButtonCount(); ++i) {
        // A change of top marks a new row. With 8 buttons in 3 columns it changes at buttons 0, 3
        // and 6, which gives 3, 3 and 2.
        const int top = bar.GetItemRect(i).top();
        if (top != lastTop) {
            rowLengths.push_back(0);
            lastTop = top;
        }
        ++rowLengths.back();
    }
    EXPECT_EQ((std::vector<int>{3, 3, 2}), rowLengths);
    bar.SetColumns(0); // keeps 3
    EXPECT_EQ(3, bar.Columns());
    // Palette bars keep their rows when docked at a side; at the top or bottom they are one
    // row, one button high.
    window.addToolBar(Qt::LeftToolBarArea, &bar);
    // Room for the whole row at the top and the bottom.
    window.resize(640, 480);
    window.show();
    // Button 2 ends the first row and button 3 starts the second, so this pair shows that the
    // three columns still hold.
    EXPECT_EQ(bar.GetItemRect(0).top(), bar.GetItemRect(2).top());
    EXPECT_NE(bar.GetItemRect(0).top(), bar.GetItemRect(3).top());
    for (Qt::ToolBarArea area : {Qt::TopToolBarArea, Qt::BottomToolBarArea}) {
        window.addToolBar(area, &bar);
        // Qt posts layout requests, so the new geometry is read only after the events have run.
        QApplication::processEvents();
        EXPECT_EQ(bar.GetItemRect(0).top(), bar.GetItemRect(7).top()) << area;
        EXPECT_EQ(bar.ButtonSize().height(), bar.GetItemRect(7).height());
        EXPECT_LT(bar.Strip()->height(), 2 * bar.ButtonSize().height());
    }
    // Back at a side the three columns must return, so the single row must not have overwritten
    // the column count.
    window.addToolBar(Qt::RightToolBarArea, &bar);
    QApplication::processEvents();
    EXPECT_EQ(bar.GetItemRect(0).top(), bar.GetItemRect(2).top());
    EXPECT_NE(bar.GetItemRect(0).top(), bar.GetItemRect(3).top());
}

class ObjectBarTest : public ::testing::Test {
protected:
    // Removing the group takes its keys along. A column count or dock side left by one test would
    // otherwise be read by the next bar made.
    void SetUp() override { Settings::Store().remove(QStringLiteral("Bar")); }
    void TearDown() override { Settings::Store().remove(QStringLiteral("Bar")); }
};

TEST_F(ObjectBarTest, TheComboSitsOnlyOnAFirstSeparator) {
    clsObjectBar bar(cmd::kToolbox);
    bar.SetButtons(ToolboxTools());
    EXPECT_FALSE(bar.HasComboPlace());
    // Creation reports success even without a place, and no combo exists then. Callers must test
    // GetObjectCombo(), not this result.
    EXPECT_TRUE(bar.CreateObjectCombo());
    EXPECT_EQ(nullptr, bar.GetObjectCombo());
    const std::vector<ToolButton> before = bar.Buttons();
    bar.PlaceObjectCombo();
    EXPECT_EQ(before, bar.Buttons());

    std::vector<unsigned> withPlace = ToolboxTools();
    // Id 0 is a separator. At the front of the list it gives the combo its place.
    withPlace.insert(withPlace.begin(), 0);
    bar.SetButtons(withPlace);
    ASSERT_TRUE(bar.CreateObjectCombo());
    QComboBox* combo = bar.GetObjectCombo();
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(bar.FindControl(clsObjectBar::kObjectComboId), combo);
    EXPECT_FALSE(combo->isVisibleTo(&bar));
    EXPECT_EQ(11, combo->font().pixelSize());
    bar.PlaceObjectCombo();
    // Placing turns the separator into an entry with the combo's id. Its iBitmap then holds a
    // width, not an image number.
    EXPECT_EQ(static_cast<int>(clsObjectBar::kObjectComboId), bar.GetButton(0).idCommand);
    EXPECT_EQ(54, bar.GetButton(0).iBitmap);
    bar.FillObjectCombo(ToolboxTools());
    ASSERT_EQ(8, combo->count());
    EXPECT_EQ(QStringLiteral("Brushline"), combo->itemText(0)); // sorted by name
    EXPECT_EQ(60479u, combo->itemData(0).toUInt());
    // Its place is wide enough to show the longest name whole.
    int longest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    }
    // The width is read again here because the combo has been filled since the check for 54.
    EXPECT_GT(bar.GetButton(0).iBitmap - 2, longest);
    EXPECT_GE(combo->width(), combo->sizeHint().width());
}

TEST_F(ObjectBarTest, TheDockSideAndColumnsAreRemembered) {
    // Written before the bar is made, because the constructor already takes its columns from the
    // settings.
    Settings::WriteProfileInt(QStringLiteral("Bar"), QStringLiteral("Columns"), 4);
    {
        QMainWindow window;
        auto* bar = new clsObjectBar(cmd::kToolbox, &window);
        EXPECT_EQ(4, bar->Columns());
        bar->SetButtons(ToolboxTools());
        window.addToolBar(Qt::RightToolBarArea, bar);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(clsObjectBar::kRight, bar->CurrentDockSide());
        // The bar goes while its window is still alive and holds it at the right. The stored side
        // is checked after that.
        delete bar;
    }
    EXPECT_EQ(0x4000, Settings::GetProfileInt(QStringLiteral("Bar"), QStringLiteral("DockBar"), 0));
    EXPECT_EQ(0x4000, clsFrameworkGlobals::Get().m_nToolboxDock);
    {
        QMainWindow window;
        auto* bar = new clsObjectBar(cmd::kToolbox, &window);
        window.addToolBar(Qt::TopToolBarArea, bar);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Changing the window flags makes the docked bar a window of its own and hides it, hence
        // the show() below.
        bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        bar->move(120, 90);
        bar->show();
        delete bar;
    }
    // Floating is stored as 0. The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(0, Settings::GetProfileInt(QStringLiteral("Bar"), QStringLiteral("DockBar"), -1));
    EXPECT_EQ(4, Settings::GetProfileInt(QStringLiteral("Bar"), QStringLiteral("Columns"), 0));
}

TEST_F(ObjectBarTest, ToolButtonsAreCheckedByCommandThroughTheUpdatePass) {
    QMainWindow window;
    clsObjectBar bar(cmd::kToolbox);
    window.addToolBar(&bar);
    bar.SetButtons(ToolboxTools());
    bar.SetColumns(-1);
    RoutedTarget routed;
    for (unsigned id : ToolboxTools()) {
        // Every tool answers as enabled, and the rectangle alone as checked.
        routed.target.Answer(id, true, id == cmd::kToolRectangle ? 1 : 0);
    }
    bar.SetCommandRouter(&routed.router);
    routed.router.UpdateAll();
    for (const ToolButton& button : bar.Buttons()) {
        EXPECT_EQ(button.idCommand == cmd::kToolRectangle, button.Has(ToolButton::kChecked));
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A press shows the prompt for dragging and notes the tool; the click runs it.
    barstest::Click(bar, 4);
    // The list has no separator here, so button 4 is also entry 4 of the tool list. The whole list
    // is compared, so a second run would show.
    EXPECT_EQ(std::vector<unsigned>{ToolboxTools()[4]}, routed.target.ran);
    EXPECT_EQ(-1, bar.PressedTool());
}

TEST(FrameStatusBarTest, ReportsSetTheRectangleOrClearTheLastPane) {
    QMainWindow window;
    // No delete is needed: the main window owns its status bar.
    auto* bar = new clsFrameStatusBar;
    ASSERT_TRUE(bar->Create(&window));
    EXPECT_EQ(bar, window.statusBar());
    EXPECT_EQ(1, bar->GetPaneCount());
    bar->SetPaneText(0, QStringLiteral("Ready"));
    EXPECT_EQ(QStringLiteral("Ready"), bar->GetPaneText(0));
    const platform::Rect moved(10, 20, 110, 70);
    EXPECT_EQ(0, bar->OnObjectInfo(clsFrameStatusBar::kObjectRect, &moved));
    EXPECT_EQ(moved, bar->ObjectRect());
    // Modes 0 and 3, and mode 2 with a rectangle, change nothing.
    const platform::Rect other(1, 2, 3, 4);
    bar->OnObjectInfo(clsFrameStatusBar::kObjectInfo, nullptr, 7);
    bar->OnObjectInfo(3, &other);
    bar->OnObjectInfo(clsFrameStatusBar::kClearLastPane, &other);
    EXPECT_EQ(moved, bar->ObjectRect());
    EXPECT_EQ(QStringLiteral("Ready"), bar->GetPaneText(0));
    // With a single pane the last pane is also pane 0, so "Ready" goes.
    bar->OnObjectInfo(clsFrameStatusBar::kClearLastPane);
    EXPECT_TRUE(bar->GetPaneText(0).isEmpty());
}

TEST(FrameStatusBarTest, PanesShowTheirCommandsTextWhileEnabled) {
    constexpr unsigned kPagePane = 61001;
    constexpr unsigned kCapsPane = 61002;
    clsFrameStatusBar bar;
    bar.SetIndicators({clsFrameStatusBar::kSeparatorIndicator, kPagePane, kCapsPane});
    ASSERT_EQ(3, bar.GetPaneCount());
    // Set before the update pass, so that an empty pane afterwards proves that the pass cleared
    // it.
    bar.SetPaneText(2, QStringLiteral("CAP"));
    RoutedTarget routed;
    bar.SetCommandRouter(&routed.router);
    routed.target.Answer(kPagePane, true);
    routed.router.UpdateAll();
    EXPECT_TRUE(bar.GetPaneText(2).isEmpty()); // nobody enables it
    // The pass leaves the text of an enabled pane alone, so text set from outside stays.
    bar.SetPaneText(1, QStringLiteral("320 x 240"));
    routed.router.UpdateAll();
    EXPECT_EQ(QStringLiteral("320 x 240"), bar.GetPaneText(1));
    // Clearing the last pane clears the caps pane, not the prompt.
    bar.showMessage(QStringLiteral("prompt"));
    bar.SetPaneText(2, QStringLiteral("CAP"));
    bar.OnObjectInfo(clsFrameStatusBar::kClearLastPane);
    EXPECT_TRUE(bar.GetPaneText(2).isEmpty());
    EXPECT_EQ(QStringLiteral("prompt"), bar.GetPaneText(0));
}

} // namespace

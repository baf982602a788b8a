// Every part of the toolbox under the mouse, docked at a side in rows of three as the user
// set it: a click anywhere on a button, to its edges, runs that button's tool; the bar's
// borders, the place past the last button and a disabled button run nothing, and neither
// does a press on one button released on another.

#include "BarsFixture.h"
#include "controls/ObjectBar.h"
#include "objects/DrawingTools.h"
#include "platform/Settings.h"
#include "support/ClickWhereShown.h"

#include <QApplication>
#include <QMainWindow>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// The toolbox's buttons are 25 by 25, standing against each other from the bar's left
// border of 3 and top border of 2, three to a row.
constexpr int kButton = 25;
constexpr QPoint kFirst(3, 2);
constexpr int kColumns = 3;

QRect ButtonRect(int index) {
    return QRect(kFirst + QPoint(kButton * (index % kColumns), kButton * (index / kColumns)),
                 QSize(kButton, kButton));
}

TEST(ToolboxClicks, EachPartOfTheToolboxRunsItsButtonsToolOrNothing) {
    platform::Settings::Store().remove(QStringLiteral("Bar"));
    const uint32_t* table = GetToolTable();
    const std::vector<unsigned> tools(table + 1, table + 1 + table[0]);
    ASSERT_EQ(tools.size(), 8u);
    QMainWindow window;
    auto* toolbox = new clsObjectBar(cmd::kToolbox, &window);
    toolbox->SetButtons(tools);
    toolbox->SetColumns(kColumns);
    toolbox->SetSizes(kButton, kButton, 18, 18);
    window.addToolBar(Qt::LeftToolBarArea, toolbox);
    barstest::RoutedTarget routed;
    const int disabled = 6;
    for (size_t i = 0; i < tools.size(); ++i) {
        routed.target.Answer(tools[i], int(i) != disabled);
    }
    toolbox->SetCommandRouter(&routed.router);
    routed.router.UpdateAll();
    window.resize(400, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QRect middle = ButtonRect(4); // the middle of the middle row
    const struct {
        const char* where;
        QPoint point; // on the toolbox's strip of buttons
        int button;   // whose tool runs; -1 for none
    } cases[] = {
        {"the middle of a button", middle.center(), 4},
        {"its top left corner", middle.topLeft(), 4},
        {"its bottom right corner", middle.bottomRight(), 4},
        {"its top right corner", middle.topRight(), 4},
        {"a pixel left of it: the button before", middle.topLeft() - QPoint(1, 0), 3},
        {"a pixel right of it: the button after", middle.topRight() + QPoint(1, 0), 5},
        {"a pixel above it: the button above", middle.topLeft() - QPoint(0, 1), 1},
        {"a pixel below it: the button below", middle.bottomLeft() + QPoint(0, 1), 7},
        {"the first button's top left corner", kFirst, 0},
        {"the left border", ButtonRect(0).center() - QPoint(ButtonRect(0).width() / 2 + 1, 0), -1},
        {"the top border", ButtonRect(1).center() - QPoint(0, ButtonRect(1).height() / 2 + 1), -1},
        {"the last column's right edge", ButtonRect(2).topRight(), 2},
        {"right of the last column", ButtonRect(2).topRight() + QPoint(1, 0), -1},
        {"the place past the last button", ButtonRect(8).center(), -1},
        {"below the last row", ButtonRect(7).bottomLeft() + QPoint(0, 1), -1},
        {"a disabled button", ButtonRect(disabled).center(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        routed.target.ran.clear();
        testsupport::ClickWhereShown(&window, toolbox->Strip()->mapTo(&window, c.point));
        const std::vector<unsigned> expected =
            c.button < 0 ? std::vector<unsigned>{} : std::vector<unsigned>{tools[size_t(c.button)]};
        EXPECT_EQ(routed.target.ran, expected);
    }

    // Pressed on one button and released on the next: nothing runs.
    routed.target.ran.clear();
    QTest::mousePress(toolbox->Strip(), Qt::LeftButton, {}, ButtonRect(0).center());
    QTest::mouseMove(toolbox->Strip(), ButtonRect(1).center());
    QTest::mouseRelease(toolbox->Strip(), Qt::LeftButton, {}, ButtonRect(1).center());
    EXPECT_TRUE(routed.target.ran.empty());
    EXPECT_EQ(toolbox->PressedTool(), -1);
    delete toolbox;
    platform::Settings::Store().remove(QStringLiteral("Bar"));
}

} // namespace

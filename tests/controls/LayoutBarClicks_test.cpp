// Every part of the Layout bar's drop-down buttons under the mouse: the face, to its edges,
// runs the first command of its box at once; the arrow, to its edges, opens the box and runs
// nothing; in the open box the first cell runs that command and closes the box. The pixel of
// the separator round the drop-down does nothing.

#include "BarsFixture.h"
#include "controls/CoolCombo.h"
#include "controls/CoolComboPopup.h"
#include "controls/FormatBar.h"
#include "support/ClickWhereShown.h"

#include <QApplication>
#include <QMainWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The drop-downs of the Layout bar and the commands of their boxes, first to last.
const struct {
    clsDropLayoutBar::DropDown which;
    const char* name;
    std::vector<unsigned> commands;
} kDropDowns[] = {
    {clsDropLayoutBar::kAlign, "Align Objects", {60417, 60418, 60419, 60420, 60425, 60426}},
    {clsDropLayoutBar::kCenter, "Center in Frame", {60424, 60423}},
    {clsDropLayoutBar::kSpace, "Space", {60421, 60422}},
    {clsDropLayoutBar::kSameSize, "Make Same Size", {60427, 60428, 60429}},
    {clsDropLayoutBar::kOrder, "Object Order", {60601, 60602, 60439, 60440}},
};

TEST(LayoutBarClicks, EachPartOfADropDownRunsItsFirstCommandOrOpensItsBox) {
    QMainWindow window;
    auto* bar = new clsFormatBar(&window);
    bar->SetBarId(28561);
    ASSERT_TRUE(bar->Init());
    barstest::RoutedTarget routed;
    for (const auto& dropDown : kDropDowns) {
        routed.target.Answer(clsDropLayoutBar::ButtonOf(dropDown.which), true);
        for (unsigned command : dropDown.commands) {
            routed.target.Answer(command, true);
        }
    }
    bar->SetCommandRouter(&routed.router);
    window.addToolBar(bar);
    bar->show();
    window.resize(700, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    routed.router.UpdateAll();
    bar->OnUpdateCmdUI();

    // A drop-down stands one pixel in on every side of the separator that takes its button's
    // place, (b - 2) / 2 + b wide for the bar's button height b; its arrow at the right is
    // min((2h - 4) / 3, (w - 2) / 3) wide for the drop-down's own w and h, the face the rest.
    const int b = bar->GetItemRect(0).height();
    const int h = b - 2;
    const int w = (b - 2) / 2 + b - 2;
    const int arrow = std::min((2 * h - 4) / 3, (w - 2) / 3);
    const int face = w - arrow;
    // The box's first cell starts 3 edges of 2 from its left and an edge and 1 from its top.
    const QPoint firstCell(6 + 2, 3 + 2);
    enum class Does { kNothing, kRunsFirst, kOpensBox };
    const struct {
        const char* where;
        QPoint point; // on the drop-down
        Does does;
    } cases[] = {
        {"the face's middle", {face / 2, h / 2}, Does::kRunsFirst},
        {"the face's left edge", {0, h / 2}, Does::kRunsFirst},
        {"the face's top edge", {face / 2, 0}, Does::kRunsFirst},
        {"the face's bottom edge", {face / 2, h - 1}, Does::kRunsFirst},
        {"the face's last column", {face - 1, h / 2}, Does::kRunsFirst},
        {"the arrow's first column", {face, h / 2}, Does::kOpensBox},
        {"the arrow's middle", {face + arrow / 2, h / 2}, Does::kOpensBox},
        {"the arrow's right edge", {w - 1, h / 2}, Does::kOpensBox},
        {"the arrow's bottom right corner", {w - 1, h - 1}, Does::kOpensBox},
        {"the separator's pixel left of the face", {-1, h / 2}, Does::kNothing},
        {"the separator's pixel above the face", {face / 2, -1}, Does::kNothing},
        {"the separator's pixel right of the arrow", {w, h / 2}, Does::kNothing},
        {"the separator's pixel below the arrow", {w - 2, h}, Does::kNothing},
    };
    for (const auto& dropDown : kDropDowns) {
        clsCoolCombo* control = bar->GetDropDown(dropDown.which);
        ASSERT_NE(control, nullptr) << dropDown.name;
        ASSERT_EQ(control->size(), QSize(w, h)) << dropDown.name;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(dropDown.name) + ": " + c.where);
            routed.target.ran.clear();
            testsupport::ClickWhereShown(&window, control->mapTo(&window, c.point));
            QApplication::processEvents();
            clsCoolComboPopup* box = control->Popup();
            const bool open = box != nullptr && box->isVisible();
            EXPECT_EQ(open, c.does == Does::kOpensBox);
            if (c.does == Does::kRunsFirst) {
                EXPECT_EQ(routed.target.ran, std::vector<unsigned>{dropDown.commands.front()});
                continue;
            }
            EXPECT_TRUE(routed.target.ran.empty());
            if (c.does == Does::kNothing || !open) {
                continue;
            }
            // The mouse comes in from the box's edge, as a user's does.
            QTest::mouseMove(box, QPoint(1, 1));
            QTest::mouseMove(box, firstCell);
            QTest::mouseClick(box, Qt::LeftButton, {}, firstCell);
            QApplication::processEvents();
            EXPECT_EQ(routed.target.ran, std::vector<unsigned>{dropDown.commands.front()})
                << "the box's first cell";
            EXPECT_TRUE(control->Popup() == nullptr || !control->Popup()->isVisible())
                << "the box closes";
        }
    }
}

} // namespace

// Every part of the Property Sheet under the mouse: a click on a row's name only selects the
// row, a click on its value starts the value's edit (the edit box, the dropped-down choice
// box or the colour dialog), a press within 4 pixels of the column divider drags the divider
// instead, and a click below the last row changes nothing; the tab strip, the object list and
// the disabled "..." button do what their places say.

#include "SheetFixture.h"

#include "controls/ControlId.h"
#include "objects/RectObj.h"
#include "objects/properties/TabStrip.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetWnd.h"
#include "support/ClickWhereShown.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using platform::ChoiceOutcome;
using platform::Rect;
using platform::RGB;

namespace {

// Where the user leaves the column divider before clicking.
constexpr int kDivider = 100;

enum class Outcome {
    kNothing,   // the row that was current stays, nothing opens
    kSelects,   // the row becomes current, nothing opens
    kEdits,     // the row's edit box opens over its value
    kDropsDown, // the row's choice box opens dropped down
    kAsksColour // the row's colour dialog opens
};

class SheetClicks {
public:
    SheetClicks() {
        box = f.Add<clsRectObj>(Rect(20, 30, 90, 70), "Box");
        f.ClickObject(*box);
        // The divider dragged to its place, from where the list shows it.
        const int shown = f.List()->columnWidth(clsPropListModel::kNameColumn);
        QWidget* rows = f.List()->viewport();
        QTest::mousePress(rows, Qt::LeftButton, {}, QPoint(shown, 5));
        QTest::mouseMove(rows, QPoint(kDivider, 5));
        QTest::mouseRelease(rows, Qt::LeftButton, {}, QPoint(kDivider, 5));
        // The list shows a row a line of its font high, with a margin of 1 above and below
        // and a grid line.
        rowHeight = f.List()->fontMetrics().height() + 3;
    }

    // Puts the list back as the user left it: no edit open, the row current.
    void StartFrom(int row) {
        if (QWidget* editor = f.Editor()) {
            QTest::keyClick(editor->focusProxy() ? editor->focusProxy() : editor, Qt::Key_Escape);
        }
        QApplication::processEvents();
        ASSERT_EQ(f.Editor(), nullptr);
        f.List()->setCurrentIndex(f.Model().index(row, clsPropListModel::kNameColumn));
        f.List()->setFocus();
    }
    int Current() const { return f.List()->currentIndex().row(); }

    SheetFixture f;
    clsRectObj* box = nullptr;
    int rowHeight = 0;
};

TEST(SheetClicks, EachPartOfARowSelectsItEditsItsValueOrDragsTheDivider) {
    testsupport::ScriptedPrompts prompts;
    SheetClicks s;
    const int width = s.f.List()->viewport()->width();
    ASSERT_GT(width, kDivider + 40);
    const int h = s.rowHeight;
    const int left = s.f.RowOf("Left");
    const int style = s.f.RowOf("Border Style");
    const int fill = s.f.RowOf("Fill Color");
    ASSERT_GT(left, 0);
    ASSERT_LT(left + 1, s.f.Model().rowCount());
    const int middle = left * h + h / 2;
    const int lastBottom = s.f.Model().rowCount() * h;
    ASSERT_LT(lastBottom + 2, s.f.List()->viewport()->height()) << "every row shows";
    const struct {
        const char* where;
        QPoint point;
        int row; // the row acted on; -1 for none
        Outcome outcome;
        bool drags = false; // the press takes the divider
    } cases[] = {
        {"the middle of a name", {kDivider / 2, middle}, left, Outcome::kSelects},
        {"the left edge of a name", {0, middle}, left, Outcome::kSelects},
        {"the last pixel of the name short of the divider",
         {kDivider - 5, middle},
         left,
         Outcome::kSelects},
        {"4 pixels left of the divider", {kDivider - 4, middle}, -1, Outcome::kNothing, true},
        {"on the divider", {kDivider, middle}, -1, Outcome::kNothing, true},
        {"4 pixels right of the divider", {kDivider + 4, middle}, -1, Outcome::kNothing, true},
        {"5 pixels right of the divider", {kDivider + 5, middle}, left, Outcome::kEdits},
        {"the middle of a value", {(kDivider + width) / 2, middle}, left, Outcome::kEdits},
        {"the right end of a value, its button", {width - 2, middle}, left, Outcome::kEdits},
        {"the top line of a value", {kDivider + 20, left * h}, left, Outcome::kEdits},
        {"the bottom line of a value", {kDivider + 20, left * h + h - 1}, left, Outcome::kEdits},
        {"the line under a row's name, the next row's",
         {20, left * h + h},
         left + 1,
         Outcome::kSelects},
        {"the line above a row's value, the row before's",
         {kDivider + 20, left * h - 1},
         left - 1,
         Outcome::kEdits},
        {"a choice's value", {kDivider + 20, style * h + h / 2}, style, Outcome::kDropsDown},
        {"a choice's name", {20, style * h + h / 2}, style, Outcome::kSelects},
        {"a colour's value", {kDivider + 40, fill * h + h / 2}, fill, Outcome::kAsksColour},
        {"a colour's name", {20, fill * h + h / 2}, fill, Outcome::kSelects},
        {"below the last row, under the names", {20, lastBottom + 1}, -1, Outcome::kNothing},
        {"below the last row, under the values",
         {kDivider + 20, lastBottom + 1},
         -1,
         Outcome::kNothing},
    };
    // The row current before each click: one the clicks never act on.
    const int before = s.f.RowOf("(Name)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        s.StartFrom(before);
        const size_t asked = prompts.Prompts().size();
        if (c.outcome == Outcome::kAsksColour) {
            prompts.ExpectColor({ChoiceOutcome::Cancelled, 0});
        }
        QWidget* rows = s.f.List()->viewport();
        QTest::mousePress(rows, Qt::LeftButton, {}, c.point);
        EXPECT_EQ(s.f.List()->IsDraggingDivider(), c.drags);
        QTest::mouseRelease(rows, Qt::LeftButton, {}, c.point);
        QApplication::processEvents();
        EXPECT_EQ(s.Current(), c.row >= 0 ? c.row : before);
        EXPECT_EQ(s.f.List()->columnWidth(clsPropListModel::kNameColumn), kDivider)
            << "a click moves no divider";
        QWidget* editor = s.f.Editor();
        auto* combo = qobject_cast<QComboBox*>(editor);
        EXPECT_EQ(qobject_cast<QLineEdit*>(editor) != nullptr, c.outcome == Outcome::kEdits);
        EXPECT_EQ(combo != nullptr && combo->view()->isVisible(), c.outcome == Outcome::kDropsDown);
        if (combo != nullptr) {
            combo->hidePopup();
        }
        EXPECT_EQ(prompts.Prompts().size() - asked, c.outcome == Outcome::kAsksColour ? 1u : 0u);
    }
    EXPECT_TRUE(prompts.AllAnswered());
}

TEST(SheetClicks, TheTabsTheObjectListAndTheBrowseButtonDoWhatTheirPlacesSay) {
    SheetClicks s;
    s.f.Add<clsRectObj>(Rect(120, 30, 190, 70), "Other");
    s.f.ClickObject(*s.box);
    clsPropSheetWnd* sheet = s.f.Sheet();
    const QRect tabs = sheet->TabStrip()->geometry();
    const QRect combo = sheet->ObjectCombo()->geometry();
    const QRect browse = FindControlById(sheet, clsPropSheetWnd::kBrowseButton)->geometry();
    const int tabWidth = tabs.width() / 2;
    const int row = s.f.RowOf("Width");
    const struct {
        const char* where;
        QPoint point; // in the sheet
        int current;  // the row current afterwards
        bool opensObjectList;
    } cases[] = {
        // The tab strip: "Events" holds no rows, so the sheet goes back to "Normal" and
        // its first row; "Normal" is shown again the same way.
        {"the second tab", {tabs.left() + tabWidth + tabWidth / 2, tabs.center().y()}, 0, false},
        {"the first tab", {tabs.left() + tabWidth / 2, tabs.center().y()}, 0, false},
        {"the object list", combo.center(), row, true},
        {"the disabled \"...\" button", browse.center(), row, false},
        {"the sheet between its controls", {tabs.center().x(), tabs.top() - 1}, row, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        s.StartFrom(row);
        testsupport::ClickWhereShown(sheet, c.point);
        QApplication::processEvents();
        EXPECT_EQ(s.Current(), c.current);
        EXPECT_EQ(sheet->TabStrip()->GetSelected(), 0);
        QComboBox* objects = sheet->ObjectCombo();
        EXPECT_EQ(objects->view()->isVisible(), c.opensObjectList);
        if (objects->view()->isVisible()) {
            objects->hidePopup();
        } else {
            EXPECT_TRUE(s.f.List()->hasFocus()) << "the list keeps or takes the keys";
        }
        EXPECT_EQ(s.f.view->GetFocusedObject(), s.box) << "the selection stays";
    }
}

} // namespace

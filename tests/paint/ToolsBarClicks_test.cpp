// Every part of the Image Editor's Tools bar and of the boxes its drop-downs open, under the
// mouse: a button chooses its tool or runs its command, a drop-down's face and arrow open its
// box (the arrow-style face chooses the Line/Arrow tool), the picker's arrow opens the colour
// box; in a box a click on a cell picks its value, on the text or extra button does what the
// button says, and anywhere else closes the box without a change. Separators, borders and the
// space between rows do nothing.

#include "PaintFixture.h"
#include "controls/ColorPicker.h"
#include "controls/CoolCombo.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintToolsBar.h"
#include "support/ClickWhereShown.h"
#include "support/ScriptedPrompts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <array>
#include <functional>
#include <optional>

using namespace painttest;
using platform::COLORREF;
using platform::RGB;

namespace {

// The bar as the user sees it: buttons of 25 by 24 (an 18-pixel picture with the room a
// toolbar button keeps round it) from a border of 1, three to a row; the eraser-width and
// arrow-style drop-downs are one and a half buttons wide and the line width takes the rest of
// three, the picker 10/13 of three buttons; a row with a drop-down or the picker ends in a
// separator 8 wide that leaves 8 pixels under the row.
constexpr int kButtonWidth = 25;
constexpr int kButtonHeight = 24;
constexpr int kSeparator = 8;

int PlaceWidth(int place) {
    switch (place) {
    case 10:
    case 12:
        return 3 * kButtonWidth / 2;
    case 13:
        return 3 * kButtonWidth - 3 * kButtonWidth / 2;
    case 21:
        return 3 * kButtonWidth * 10 / 13;
    case 11:
    case 14:
    case 22:
        return kSeparator;
    default:
        return kButtonWidth;
    }
}

// Where a place of the bar lies on its strip of buttons.
QRect PlaceRect(int place) {
    constexpr std::array<int, 9> kRowEnds{2, 5, 8, 11, 14, 17, 20, 22, 25};
    QPoint at(1, 1);
    for (int i = 0; i < place; ++i) {
        at.rx() += PlaceWidth(i);
        if (std::find(kRowEnds.begin(), kRowEnds.end(), i) != kRowEnds.end()) {
            const bool separator = PlaceWidth(i) == kSeparator;
            at = QPoint(1, at.y() + kButtonHeight + (separator ? kSeparator : 0));
        }
    }
    return QRect(at, QSize(PlaceWidth(place), kButtonHeight));
}

// The arrow of a drop-down standing on a place (one pixel in from its top and bottom): as
// wide as two thirds of its height less 4, or a third of its width less 2, at the right.
QRect ArrowOf(int place) {
    const QRect control = PlaceRect(place).adjusted(0, 1, 0, -1);
    const int arrow = std::min((2 * control.height() - 4) / 3, (control.width() - 2) / 3);
    return QRect(control.right() - arrow + 1, control.top(), arrow, control.height());
}
QRect FaceOf(int place) {
    const QRect control = PlaceRect(place).adjusted(0, 1, 0, -1);
    return QRect(control.topLeft(),
                 QSize(control.width() - ArrowOf(place).width(), control.height()));
}

class ToolsBarClicks : public ::testing::Test {
protected:
    ToolsBarClicks() {
        editor.PaintCtrl().CreateBlankImage(40, 30, 1, 24);
        editor.show();
        editor.EnsureInitDialog();
        QGuiApplication::clipboard()->clear();
    }
    clsPaintToolsBar& Bar() { return editor.ToolsBar(); }
    clsPaintCtrl& Ctrl() { return editor.PaintCtrl(); }
    // A click at a point of the bar's strip, on whatever shows there.
    void ClickBar(QPoint point) {
        testsupport::ClickWhereShown(&editor, Bar().Strip()->mapTo(&editor, point));
        QApplication::processEvents();
    }
    // The box a drop-down has open; null when none.
    static clsCoolComboPopup* OpenBox(const clsCoolCombo* dropDown) {
        clsCoolComboPopup* box = dropDown->Popup();
        return box != nullptr && box->isVisible() ? box : nullptr;
    }
    std::vector<clsCoolCombo*> DropDowns() {
        return {Bar().EraserWidthDropDown(), Bar().ArrowStyleDropDown(), Bar().LineWidthDropDown(),
                Bar().ColorPicker()};
    }
    void CloseBoxes() {
        for (clsCoolCombo* dropDown : DropDowns()) {
            dropDown->ClosePopup();
        }
        QApplication::processEvents();
    }

    PaintEnvironment env;
    clsPaintBitmapEditDlg editor;
};

TEST_F(ToolsBarClicks, EachPlaceChoosesItsToolRunsItsCommandOrOpensItsBox) {
    enum class Does { kNothing, kTool, kDialog, kCopies, kCuts, kOpensBox };
    const QRect pen = PlaceRect(5);
    const struct {
        const char* where;
        QPoint point;
        Does does;
        int tool = kToolNone;        // kTool
        clsCoolCombo* box = nullptr; // kOpensBox
    } cases[] = {
        {"Area Selection", PlaceRect(0).center(), Does::kTool, kToolAreaSelection},
        {"Undo, disabled before the first change", PlaceRect(1).center(), Does::kNothing},
        {"Redo, disabled", PlaceRect(2).center(), Does::kNothing},
        {"Resize/Crop", PlaceRect(3).center(), Does::kDialog},
        {"Add Text", PlaceRect(4).center(), Does::kTool, kToolAddText},
        {"Pen", pen.center(), Does::kTool, kToolPen},
        {"the Pen's top left corner", pen.topLeft(), Does::kTool, kToolPen},
        {"the Pen's bottom right corner", pen.bottomRight(), Does::kTool, kToolPen},
        {"a pixel left of the Pen: Add Text", pen.topLeft() - QPoint(1, 0), Does::kTool,
         kToolAddText},
        {"a pixel below the Pen: Airbrush", pen.bottomLeft() + QPoint(0, 1), Does::kTool,
         kToolAirbrush},
        {"a pixel right of the Pen, past its row", pen.topRight() + QPoint(1, 0), Does::kNothing},
        {"the bar's border above Area Selection", PlaceRect(0).center() - QPoint(0, 12),
         Does::kNothing},
        {"Select Color", PlaceRect(6).center(), Does::kTool, kToolSelectColor},
        {"Flood Fill", PlaceRect(7).center(), Does::kTool, kToolFloodFill},
        {"Airbrush", PlaceRect(8).center(), Does::kTool, kToolAirbrush},
        {"Eraser", PlaceRect(9).center(), Does::kTool, kToolEraser},
        {"the eraser width's face", FaceOf(10).center(), Does::kOpensBox, kToolNone,
         Bar().EraserWidthDropDown()},
        {"the eraser width's arrow", ArrowOf(10).center(), Does::kOpensBox, kToolNone,
         Bar().EraserWidthDropDown()},
        {"the eraser width's arrow at its right edge", ArrowOf(10).topRight(), Does::kOpensBox,
         kToolNone, Bar().EraserWidthDropDown()},
        {"the separator after it", PlaceRect(11).center(), Does::kNothing},
        {"the space under the eraser's row", PlaceRect(9).bottomLeft() + QPoint(5, 4),
         Does::kNothing},
        {"the arrow style's face", FaceOf(12).center(), Does::kTool, kToolLineArrow},
        {"the arrow style's face at its left edge",
         {FaceOf(12).left(), FaceOf(12).center().y()},
         Does::kTool,
         kToolLineArrow},
        {"the arrow style's arrow", ArrowOf(12).center(), Does::kOpensBox, kToolNone,
         Bar().ArrowStyleDropDown()},
        {"the arrow style's face at its last column",
         {FaceOf(12).right(), FaceOf(12).center().y()},
         Does::kTool,
         kToolLineArrow},
        {"the arrow style's arrow at its first column",
         {ArrowOf(12).left(), ArrowOf(12).center().y()},
         Does::kOpensBox,
         kToolNone,
         Bar().ArrowStyleDropDown()},
        {"the line width's face", FaceOf(13).center(), Does::kOpensBox, kToolNone,
         Bar().LineWidthDropDown()},
        {"the line width's arrow", ArrowOf(13).center(), Does::kOpensBox, kToolNone,
         Bar().LineWidthDropDown()},
        {"the separator after them", PlaceRect(14).center(), Does::kNothing},
        {"Rectangle", PlaceRect(15).center(), Does::kTool, kToolRectangle},
        {"Round Rectangle", PlaceRect(16).center(), Does::kTool, kToolRoundRectangle},
        {"Ellipse", PlaceRect(17).center(), Does::kTool, kToolEllipse},
        {"Filled Rectangle", PlaceRect(18).center(), Does::kTool, kToolFilledRectangle},
        {"Filled Round Rectangle", PlaceRect(19).center(), Does::kTool, kToolFilledRoundRectangle},
        {"Filled Ellipse", PlaceRect(20).center(), Does::kTool, kToolFilledEllipse},
        {"the picker's face", FaceOf(21).center(), Does::kNothing},
        {"the picker's arrow", ArrowOf(21).center(), Does::kOpensBox, kToolNone,
         Bar().ColorPicker()},
        {"right of the picker, past its separator", PlaceRect(22).topRight() + QPoint(2, 5),
         Does::kNothing},
        {"Copy", PlaceRect(24).center(), Does::kCopies},
        {"Paste, with nothing to paste", PlaceRect(25).center(), Does::kNothing},
        {"below the last row", PlaceRect(23).bottomLeft() + QPoint(3, 1), Does::kNothing},
        {"Cut", PlaceRect(23).center(), Does::kCuts},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        CloseBoxes();
        QGuiApplication::clipboard()->clear();
        // A tool the click must keep or change: the Pen, or for the Pen the Eraser.
        const int before = c.tool == kToolPen ? kToolEraser : kToolPen;
        Bar().OnToolCommand(before == kToolPen ? clsPaintToolsBar::kPen
                                               : clsPaintToolsBar::kEraser);
        bool dialog = false;
        if (c.does == Does::kDialog) {
            testsupport::WhenModal([&dialog](QDialog&) { dialog = true; });
        }
        const bool couldUndo = Ctrl().CanUndo();
        ClickBar(c.point);
        EXPECT_EQ(Ctrl().GetTool(), c.does == Does::kTool ? c.tool : before);
        EXPECT_EQ(dialog, c.does == Does::kDialog);
        EXPECT_EQ(!QGuiApplication::clipboard()->image().isNull(),
                  c.does == Does::kCopies || c.does == Does::kCuts);
        EXPECT_EQ(Ctrl().CanUndo(), couldUndo || c.does == Does::kCuts);
        for (clsCoolCombo* dropDown : DropDowns()) {
            EXPECT_EQ(OpenBox(dropDown) != nullptr, dropDown == c.box)
                << dropDown->toolTip().toStdString();
        }
    }
    CloseBoxes();
}

// A box of the bar: the drop-down that opens it, how its cells stand, what it sets and the
// value each of its cells and buttons gives.
struct Box {
    const char* name;
    clsCoolCombo* dropDown;
    int place; // of the drop-down on the bar
    QSize cell;
    int columns;
    int count;
    bool textButton;
    bool extraButton;
    std::function<int(const clsPaintCtrl&)> value;
    std::function<void(clsPaintCtrl&, int)> setValue;
    std::function<int(int)> valueOfCell;
};

TEST_F(ToolsBarClicks, EachPartOfABoxPicksItsValueOrNothing) {
    testsupport::ScriptedPrompts prompts;
    constexpr std::array<int, 4> kEraserWidths{4, 6, 8, 10};
    // The colour box is the picker's table: 13 columns of web-safe colours, rows from yellow
    // (FF FF 00, FF FF 33 ...) down to black, greys in the last column.
    const auto tableColour = [](int cell) {
        switch (cell) {
        case 0:
            return int(RGB(0xFF, 0xFF, 0x00));
        case 1:
            return int(RGB(0xFF, 0xFF, 0x33));
        case 13:
            return int(RGB(0xFF, 0xCC, 0x00));
        case 233:
            return int(RGB(0x00, 0x00, 0x00));
        default:
            ADD_FAILURE() << "no colour written down for cell " << cell;
            return -1;
        }
    };
    const Box boxes[] = {
        {"eraser width",
         Bar().EraserWidthDropDown(),
         10,
         {16, 16},
         1,
         4,
         false,
         false,
         [](const clsPaintCtrl& c) { return c.GetEraserWidth(); },
         [](clsPaintCtrl& c, int v) { c.SetEraserWidth(v); },
         [kEraserWidths](int i) { return kEraserWidths[size_t(i)]; }},
        {"line width",
         Bar().LineWidthDropDown(),
         13,
         {32, 32},
         1,
         10,
         false,
         false,
         [](const clsPaintCtrl& c) { return c.GetLineWidth(); },
         [](clsPaintCtrl& c, int v) { c.SetLineWidth(v); },
         [](int i) { return i + 1; }},
        {"arrow style",
         Bar().ArrowStyleDropDown(),
         12,
         {16, 16},
         6,
         6,
         false,
         true,
         [](const clsPaintCtrl& c) { return c.GetArrowStyle(); },
         [](clsPaintCtrl& c, int v) { c.SetArrowStyle(v); },
         [](int i) { return i; }},
        {"colour",
         Bar().ColorPicker(),
         21,
         {18, 18},
         13,
         234,
         true,
         true,
         [](const clsPaintCtrl& c) { return int(c.GetDrawColor()); },
         [](clsPaintCtrl& c, int v) { c.SetDrawColor(COLORREF(v)); },
         tableColour},
    };
    // What a click does in a box: picks a cell, presses the text or extra button, or nothing.
    constexpr int kNone = -1;
    constexpr int kText = -2;
    constexpr int kExtra = -3;
    constexpr COLORREF kChosenInDialog = RGB(1, 2, 3);
    for (const Box& box : boxes) {
        // The box's layout, with edges of 2: the grid 6 pixels in from the left, 3 from the
        // top, with an edge of 2 under its cells; a text button (a line of the box's font and
        // twice 2 edges high) 5 from the top moves the grid down by itself and 2 edges; under
        // the grid, an edge apart, a separator of 2, then the extra button.
        constexpr int kEdge = 2;
        const int buttonHeight = QFontMetrics(QApplication::font()).height() + 4 * kEdge + 1;
        const int rows = (box.count + box.columns - 1) / box.columns;
        const QRect text(QPoint(3 * kEdge, 2 * kEdge + 1),
                         QSize(box.cell.width() * box.columns, buttonHeight + 1));
        const QPoint grid(3 * kEdge, kEdge + 1 + (box.textButton ? 2 * kEdge + text.height() : 0));
        const int gridBottom = grid.y() + rows * box.cell.height() + kEdge;
        const QRect separator(QPoint(3 * kEdge, gridBottom + kEdge), QSize(text.width(), 2));
        const QRect extra(QPoint(3 * kEdge, separator.bottom() + 1 + kEdge),
                          QSize(text.width(), buttonHeight));
        const auto cell = [&](int i) {
            return QRect(grid + QPoint((i % box.columns) * box.cell.width(),
                                       (i / box.columns) * box.cell.height()),
                         box.cell);
        };
        const struct {
            const char* where;
            QPoint point;
            int item;
        } cases[] = {
            {"the middle of the first cell", cell(0).center(), 0},
            {"its top left corner", cell(0).topLeft(), 0},
            {"its bottom right corner", cell(0).bottomRight(), 0},
            {"a pixel left of it, in the box's edge", cell(0).topLeft() - QPoint(1, 0), kNone},
            {"a pixel above it", cell(0).topLeft() - QPoint(0, 1), kNone},
            {"a pixel right of it", cell(0).topRight() + QPoint(1, 0), box.columns > 1 ? 1 : kNone},
            {"a pixel below it", cell(0).bottomLeft() + QPoint(0, 1),
             box.count > box.columns ? box.columns : kNone},
            {"the middle of the last cell", cell(box.count - 1).center(), box.count - 1},
            {"a pixel below the last row", cell(box.count - 1).bottomRight() + QPoint(0, 1), kNone},
            {"the text button", box.textButton ? text.center() : QPoint(-5, -5),
             box.textButton ? kText : kNone},
            {"the separator", box.extraButton ? separator.center() : QPoint(-5, -5), kNone},
            {"the extra button", box.extraButton ? extra.center() : QPoint(-5, -5),
             box.extraButton ? kExtra : kNone},
            {"outside the box", {-5, -5}, kNone},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(box.name) + ": " + c.where);
            CloseBoxes();
            // A value the click must keep or change.
            const int before = box.valueOfCell(c.item == 0 ? 1 : 0);
            box.setValue(Ctrl(), before);
            Bar().OnUpdateCmdUI();
            ClickBar(ArrowOf(box.place).center());
            clsCoolComboPopup* open = OpenBox(box.dropDown);
            ASSERT_NE(open, nullptr);
            QTest::mouseMove(open, c.point);
            // What the click opens is answered once it is open (the move runs the events
            // queued before it).
            bool dialog = false;
            std::optional<int> expected;
            if (c.item >= 0) {
                expected = box.valueOfCell(c.item);
            } else if (c.item == kText) {
                expected = int(RGB(0, 0, 0)); // the picker's "Transparent": black
            } else if (c.item == kExtra && box.dropDown == Bar().ColorPicker()) {
                prompts.ExpectColor({platform::ChoiceOutcome::Chosen, kChosenInDialog});
                expected = int(kChosenInDialog);
            } else if (c.item == kExtra) {
                testsupport::WhenModal([&dialog](QDialog&) { dialog = true; });
            }
            QTest::mouseClick(open, Qt::LeftButton, {}, c.point);
            QApplication::processEvents();
            EXPECT_EQ(box.value(Ctrl()), expected.value_or(before));
            EXPECT_EQ(dialog, c.item == kExtra && !expected) << "the Arrow Settings dialog";
            EXPECT_EQ(OpenBox(box.dropDown), nullptr) << "the box closes";
        }
    }
    EXPECT_TRUE(prompts.AllAnswered());
    CloseBoxes();
}

} // namespace

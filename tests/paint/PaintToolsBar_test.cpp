// The Image Editor's Tools bar: its buttons choose the control's tools and show its
// state, its drop-downs and colour picker follow the control's settings.

#include "PaintFixture.h"
#include "controls/ColorPicker.h"
#include "paint/PaintToolsBar.h"

using namespace painttest;

namespace {

// Each test drives a real bar attached to a real paint control and compares the two after every
// step. Commands, picks and clicks enter through the bar and are checked on the control. Changes
// made directly on the control are checked on the bar, after OnUpdateCmdUI has carried them over.
// The red pen of width 1 comes from the options record that the control's fixture installs.
class ToolsBarTest : public ::testing::Test {
protected:
    // The default depth lets TEST_F construct the fixture without arguments.
    explicit ToolsBarTest(int bits = 24) : paint(100, 20, 20, bits) {
        bar.CreateToolsBar(&paint.ctrl);
        bar.show();
    }
    // Reads the state the button already holds and refreshes nothing, so a test that changes the
    // control behind the bar's back calls OnUpdateCmdUI first.
    bool Checked(unsigned id) {
        return bar.GetButton(bar.CommandToIndex(int(id))).Has(ToolButton::kChecked);
    }
    bool Enabled(unsigned id) {
        return bar.GetButton(bar.CommandToIndex(int(id))).Has(ToolButton::kEnabled);
    }

    // Declared before the bar, so it is built first and destroyed last: the bar is attached to
    // this control and must not outlive it.
    PaintControl paint;
    clsPaintToolsBar bar;
};

} // namespace

TEST_F(ToolsBarTest, ToolCommandsChooseTheirToolsAndCheckTheirButtons) {
    // Line/Arrow is left out because its state is read through IsArrowStyleActive, not from a
    // checked button.
    const std::pair<unsigned, int> tools[] = {
        {clsPaintToolsBar::kAreaSelection, kToolAreaSelection},
        {clsPaintToolsBar::kAddText, kToolAddText},
        {clsPaintToolsBar::kPen, kToolPen},
        {clsPaintToolsBar::kSelectColor, kToolSelectColor},
        {clsPaintToolsBar::kFloodFill, kToolFloodFill},
        {clsPaintToolsBar::kAirbrush, kToolAirbrush},
        {clsPaintToolsBar::kEraser, kToolEraser},
        {clsPaintToolsBar::kRectangle, kToolRectangle},
        {clsPaintToolsBar::kRoundRectangle, kToolRoundRectangle},
        {clsPaintToolsBar::kEllipse, kToolEllipse},
        {clsPaintToolsBar::kFilledRectangle, kToolFilledRectangle},
        {clsPaintToolsBar::kFilledRoundRectangle, kToolFilledRoundRectangle},
        {clsPaintToolsBar::kFilledEllipse, kToolFilledEllipse},
    };
    for (const auto& [command, tool] : tools) {
        bar.OnToolCommand(command);
        EXPECT_EQ(paint.ctrl.GetTool(), tool) << command;
        EXPECT_TRUE(Checked(command)) << command;
        EXPECT_FALSE(bar.IsArrowStyleActive());
    }
    // The loop ended on the filled ellipse, so the first tool's button must have been released on
    // the way.
    EXPECT_FALSE(Checked(clsPaintToolsBar::kAreaSelection));

    // Line/Arrow sits under the arrow-style drop-down, which shows it in use.
    bar.OnToolCommand(clsPaintToolsBar::kLineArrow);
    EXPECT_EQ(paint.ctrl.GetTool(), kToolLineArrow);
    EXPECT_TRUE(bar.IsArrowStyleActive());
    bar.OnToolCommand(clsPaintToolsBar::kPen);
    EXPECT_FALSE(bar.IsArrowStyleActive());

    // A click on the bar's button runs its command.
    const QRect rect = bar.GetItemRect(bar.CommandToIndex(clsPaintToolsBar::kFloodFill));
    // The item's rectangle is used in the coordinates of the strip, which is why the strip and not
    // the bar gets the click.
    QTest::mouseClick(bar.Strip(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(paint.ctrl.GetTool(), kToolFloodFill);
}

TEST_F(ToolsBarTest, UndoIsEnabledByTheFirstChangeAndSelectColorReturnsToThePen) {
    bar.OnToolCommand(clsPaintToolsBar::kPen);
    EXPECT_FALSE(Enabled(clsPaintToolsBar::kUndo));
    EXPECT_FALSE(Enabled(clsPaintToolsBar::kRedo));
    EXPECT_TRUE(Enabled(clsPaintToolsBar::kResizeCrop));
    // The stroke runs along row 2 from x = 2 to x = 8, so pixel (5, 2), read after the undo, lies
    // in its middle.
    paint.Drag(2, 2, 8, 2);
    bar.OnUpdateCmdUI();
    EXPECT_TRUE(Enabled(clsPaintToolsBar::kUndo));
    bar.OnToolCommand(clsPaintToolsBar::kUndo);
    EXPECT_EQ(paint.Pixel(5, 2), kWhite);
    EXPECT_TRUE(Enabled(clsPaintToolsBar::kRedo));

    // Blue differs from both the red pen and the white image, so the picker can show it only if
    // the click took it from this pixel.
    paint.ctrl.GetImage().SetPixelRGB(4, 4, qRgb(0, 0, 255));
    bar.OnToolCommand(clsPaintToolsBar::kSelectColor);
    EXPECT_TRUE(Checked(clsPaintToolsBar::kSelectColor));
    paint.Click(4, 4);
    // The click made the control go back to the pen by itself, without a bar command, so the
    // buttons need this refresh.
    bar.OnUpdateCmdUI();
    EXPECT_EQ(paint.ctrl.GetTool(), kToolPen);
    EXPECT_TRUE(Checked(clsPaintToolsBar::kPen));
    EXPECT_EQ(bar.ColorPicker()->GetColor(), platform::RGB(0, 0, 255));
}

TEST_F(ToolsBarTest, DropDownsFollowTheControlsWidthsAndStyle) {
    // A pick is a place in the list, not a width: place 6 gives width 7, and place 3 of the
    // eraser's list below gives 10.
    bar.OnDropDownPick(clsPaintToolsBar::kLineWidth, 6);
    EXPECT_EQ(paint.ctrl.GetLineWidth(), 7);
    EXPECT_EQ(bar.LineWidthDropDown()->GetCurSel(), 6);
    EXPECT_EQ(paint.environment.options.PenWidth, 7);

    bar.OnDropDownPick(clsPaintToolsBar::kEraserWidth, 3);
    EXPECT_EQ(paint.ctrl.GetEraserWidth(), 10);
    // A width the table lacks shows no choice.
    paint.ctrl.SetEraserWidth(5);
    bar.OnUpdateCmdUI();
    EXPECT_EQ(bar.EraserWidthDropDown()->GetCurSel(), clsCoolComboPopup::kNoItem);

    bar.OnDropDownPick(clsPaintToolsBar::kLineArrow, 2);
    EXPECT_EQ(paint.ctrl.GetArrowStyle(), 2);
    EXPECT_EQ(bar.ArrowStyleDropDown()->GetCurSel(), 2);
    // Picks outside the tables change nothing.
    bar.OnDropDownPick(clsPaintToolsBar::kLineArrow, 6);
    bar.OnDropDownPick(clsPaintToolsBar::kLineWidth, -1);
    EXPECT_EQ(paint.ctrl.GetArrowStyle(), 2);
    EXPECT_EQ(paint.ctrl.GetLineWidth(), 7);

    // For the colour the second argument is the colour value itself, not a place in a list.
    bar.OnDropDownPick(clsPaintToolsBar::kColor, int(platform::RGB(0, 128, 0)));
    EXPECT_EQ(paint.ctrl.GetDrawColor(), platform::RGB(0, 128, 0));
    // The default is black, not the red that the fixture's options start with.
    bar.OnDropDownDefault(clsPaintToolsBar::kColor);
    EXPECT_EQ(paint.ctrl.GetDrawColor(), platform::RGB(0, 0, 0));
    EXPECT_EQ(bar.ColorPicker()->GetColor(), platform::RGB(0, 0, 0));
}

TEST(PaintToolsBar, ThePickerOffersTheNamedColoursOfSmallImagesOnly) {
    // Pairs of image depth and the number of colours the picker must offer: 2 at 1 bit, 16 at 4
    // bits, the whole built-in table from 8 bits up.
    const std::pair<int, size_t> cases[] = {{1, 2},
                                            {4, 16},
                                            {8, size_t(ColorTable::kBuiltInCount)},
                                            {24, size_t(ColorTable::kBuiltInCount)}};
    for (const auto& [bits, count] : cases) {
        PaintControl paint(100, 8, 8, bits);
        clsPaintToolsBar bar;
        bar.CreateToolsBar(&paint.ctrl);
        const auto& table = bar.ColorPicker()->GetColorTable();
        // Must stop the test on a wrong count, since entries 1 and 15 are read below.
        ASSERT_EQ(table.size(), count) << bits;
        if (count == 2) {
            EXPECT_STREQ(table[1].name.data(), "White");
            EXPECT_EQ(table[1].Color(), platform::RGB(255, 255, 255));
        }
        if (count == 16) {
            EXPECT_STREQ(table[15].name.data(), "Light grey");
        }
    }
}

TEST(PaintToolsBar, ToolTipsNameEveryPlaceOfTheTableAndTheEmbeddedControls) {
    EXPECT_EQ(clsPaintToolsBar::ToolTipText(clsPaintToolsBar::kEraserWidth), "Eraser Width");
    EXPECT_EQ(clsPaintToolsBar::ToolTipText(clsPaintToolsBar::kLineArrow),
              "Line/Arrow (using Line Width)");
    EXPECT_EQ(clsPaintToolsBar::ToolTipText(clsPaintToolsBar::kPaste), "Paste");
    EXPECT_EQ(clsPaintToolsBar::ToolTipText(52779), ""); // a separator
    EXPECT_EQ(clsPaintToolsBar::ToolTipText(1), "");

    PaintControl paint(100);
    clsPaintToolsBar bar;
    bar.CreateToolsBar(&paint.ctrl);
    EXPECT_EQ(bar.GetButtonCount(), clsPaintToolsBar::kButtonCount);
    EXPECT_EQ(bar.LineWidthDropDown()->toolTip(), "Line Width");
    EXPECT_EQ(bar.ColorPicker()->toolTip(), "Color");
    // Without a control every command is disabled.
    clsPaintToolsBar idle;
    // Both flags start as true, so a false afterwards can only have been written by the call.
    bool enabled = true;
    bool checked = true;
    EXPECT_TRUE(idle.OnUpdateToolButton(clsPaintToolsBar::kPen, &enabled, &checked));
    EXPECT_FALSE(enabled);
}

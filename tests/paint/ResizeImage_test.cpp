// The Resize Image dialog's sizes and ranges, its control states, and the control's crop,
// resize and new-image commands that run it.

#include "PaintFixture.h"
#include "ResizeImageControls.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/ResizeImageDlg.h"
#include "paint/SpinNumberEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using namespace painttest;
using namespace painttest::resize;
using platform::Rect;
using platform::Size;

namespace {

// One row of the size table. Of keepX, keepY and percent, the row fills only the one its kind
// reads and leaves the others 0.
struct AspectCase {
    int w, h, kind, keepX, keepY, percent;
    Size expected;
};

} // namespace

// Each row calls the static function, so no dialog or options are needed. A row over the limit:
// 1000 x 100 at 300 percent would be 3000 x 300, and the factor 1600/3000 brings it to 1600 x 160.
// At the other end, 1 x 1 at 1 percent would round to nothing and is held at 1 x 1.
TEST(ResizeImageDlg, ComputesTheSizeThatKeepsTheAspectRatioWithinTheLimits) {
    const AspectCase cases[] = {
        {400, 300, clsResizeImageDlg::kByWidth, 800, 0, 0, Size(800, 600)},
        {400, 300, clsResizeImageDlg::kByHeight, 0, 150, 0, Size(200, 150)},
        {400, 300, clsResizeImageDlg::kByPercent, 0, 0, 50, Size(200, 150)},
        {3, 2, clsResizeImageDlg::kByWidth, 4, 0, 0, Size(4, 3)}, // 2 x 4/3 = 2.67, rounded
        // Beyond 1600 a side both sides come down by the same factor.
        {1000, 100, clsResizeImageDlg::kByPercent, 0, 0, 300, Size(1600, 160)},
        {1000, 100, clsResizeImageDlg::kByWidth, 3000, 0, 0, Size(1600, 160)},
        {1, 1, clsResizeImageDlg::kByPercent, 0, 0, 1, Size(1, 1)},
        // An image without a size: no division by zero, the following side is 1.
        {0, 0, clsResizeImageDlg::kByWidth, 100, 0, 0, Size(100, 1)},
        {0, 300, clsResizeImageDlg::kByWidth, 100, 0, 0, Size(100, 1)},
        {400, 0, clsResizeImageDlg::kByHeight, 0, 50, 0, Size(1, 50)},
        {0, 0, clsResizeImageDlg::kByPercent, 0, 0, 50, Size(1, 1)},
    };
    for (const AspectCase& c : cases) {
        // The source size and kind are printed on failure, since the rows share this one
        // assertion.
        EXPECT_EQ(
            clsResizeImageDlg::ComputeAspectSize(c.w, c.h, c.kind, c.keepX, c.keepY, c.percent),
            c.expected)
            << c.w << " x " << c.h << " kind " << c.kind;
    }
}

// The ranges come from the image's size, so SetImageInfo has to run before OnInitDialog, which
// sets up the boxes. For 1000 x 100 the longer side sets the upper limit: 1600 / 1000 gives 160
// percent.
TEST(ResizeImageDlg, RangesLetNoSideLeaveOneTo1600Pixels) {
    PaintEnvironment env;
    env.options.KeepX = 5000;
    clsResizeImageDlg wide;
    wide.SetImageInfo(1000, 100, 24);
    wide.OnInitDialog();
    // One percent of the shorter side, 100 pixels, is still a whole pixel.
    EXPECT_EQ(wide.MinPercent(), 1);
    EXPECT_EQ(wide.MaxPercent(), 160);
    auto* width = Control<clsSpinNumberEdit>(wide, kWidth);
    EXPECT_EQ(width->Edit()->GetMaximum(), 1600);
    EXPECT_EQ(width->Value(), 1600); // KeepX lowered to the largest width
    // The height box is limited by the width it implies: at height 160 the width is already 1600.
    EXPECT_EQ(Control<clsSpinNumberEdit>(wide, kHeight)->Edit()->GetMaximum(), 160);

    clsResizeImageDlg dot;
    dot.SetImageInfo(1, 1, 8);
    dot.OnInitDialog();
    // Anything under 100 percent would take a one-pixel side below 1, while 160000 percent takes
    // it to 1600.
    EXPECT_EQ(dot.MinPercent(), 100);
    EXPECT_EQ(dot.MaxPercent(), 160000);

    clsResizeImageDlg none;
    none.SetImageInfo(0, 0, 8);
    none.OnInitDialog();
    // Without a size there is no ratio to derive limits from, so the percentage ends at a fixed
    // 1000 and the width box keeps the full 1600.
    EXPECT_EQ(none.MaxPercent(), 1000);
    EXPECT_EQ(Control<clsSpinNumberEdit>(none, kWidth)->Edit()->GetMaximum(), 1600);
}

// The dialog is driven without being shown modally: clicks and edits update the size text and the
// enabled states at once, before anything is accepted.
TEST(ResizeImageDlg, ControlsFollowTheChoicesAndAnEmptyBoxEmptiesTheSize) {
    PaintEnvironment env;
    env.options.ResizeType = 7; // not 0 or 1: resize
    env.options.AspectType = 0;
    env.options.KeepType = 0;
    env.options.KeepX = 800;
    clsResizeImageDlg dialog;
    dialog.SetImageInfo(400, 300, 24);
    dialog.OnInitDialog();
    EXPECT_TRUE(Control<QRadioButton>(dialog, kResize)->isChecked());
    // Width 800 is twice the image's 400, so the height doubles from 300 to 600.
    EXPECT_EQ(dialog.SizeText(), "w 800 x h 600");
    // Only the number box of the chosen way to resize is enabled.
    EXPECT_TRUE(Control<QWidget>(dialog, kWidth)->isEnabled());
    EXPECT_FALSE(Control<QWidget>(dialog, kPercent)->isEnabled());
    EXPECT_FALSE(Control<QWidget>(dialog, kFixedWidth)->isEnabled());

    // Crop disables every size control.
    Control<QRadioButton>(dialog, kCrop)->click();
    for (int id : {kKeepAspect, kFixedSize, kByWidth, kByHeight, kByPercent, kWidth, kHeight,
                   kPercent, kFixedWidth, kFixedHeight, kSizeText}) {
        EXPECT_FALSE(Control<QWidget>(dialog, id)->isEnabled()) << id;
    }
    // Zoomed is not a size control and stays available while cropping.
    EXPECT_TRUE(Control<QWidget>(dialog, kZoomed)->isEnabled());

    Control<QRadioButton>(dialog, kResize)->click();
    Control<QRadioButton>(dialog, kByPercent)->click();
    EXPECT_TRUE(Control<QWidget>(dialog, kPercent)->isEnabled());
    auto* percent = Control<clsSpinNumberEdit>(dialog, kPercent);
    percent->Edit()->setText("25");
    EXPECT_EQ(dialog.SizeText(), "w 100 x h 75");
    // An empty box empties the size and leaves the other controls until it holds a number.
    percent->Edit()->clear();
    EXPECT_EQ(dialog.SizeText(), "");
    Control<QRadioButton>(dialog, kFixedSize)->click();
    // The radio button has changed, but the enabled states are not refreshed while the percent box
    // is empty, so the fixed width is still disabled.
    EXPECT_FALSE(Control<QWidget>(dialog, kFixedWidth)->isEnabled());
    percent->Edit()->setText("50");
    // The text gives the size by percentage, half of 400 x 300, even though Fixed Size is now the
    // choice. The number also lets the postponed refresh enable the fixed width.
    EXPECT_EQ(dialog.SizeText(), "w 200 x h 150");
    EXPECT_TRUE(Control<QWidget>(dialog, kFixedWidth)->isEnabled());
    // The resulting width follows the chosen Fixed Size, not the size shown in the text.
    EXPECT_EQ(dialog.GetNewWidth(), env.options.FixedX);
}

// The control's Resize/Crop command with the dialog answered as a user would.
class ResizeCommand : public ::testing::Test {
protected:
    // A white 20 x 10 image with one red pixel, which shows where a crop or stretch puts the
    // content. ResetState comes after the pixel is written, so that each test starts with nothing
    // to undo.
    ResizeCommand() : paint(100, 20, 10, 24) {
        paint.ctrl.GetImage().SetPixelRGB(5, 5, kRed);
        paint.ctrl.ResetState();
    }
    PaintControl paint;
};

// WhenModal has to be set up before ResizeImage, because that call runs the dialog and returns
// only once it is closed.
TEST_F(ResizeCommand, CropsToTheSelectionAsOneUndoStepAndStoresTheChoices) {
    paint.ctrl.SetSelectionRect(Rect(5, 5, 9, 8), false);
    WhenModal([](QDialog& dialog) {
        Control<QRadioButton>(dialog, kCrop)->click();
        dialog.accept();
    });
    EXPECT_TRUE(paint.ctrl.ResizeImage());
    // The right and bottom edges are exclusive: 9 - 5 by 8 - 5 gives 4 x 3, and the red pixel at
    // (5, 5) becomes (0, 0).
    EXPECT_EQ(paint.ctrl.GetImageSize(), Size(4, 3));
    EXPECT_EQ(paint.Pixel(0, 0), kRed);
    EXPECT_EQ(paint.Pixel(1, 0), kWhite);
    EXPECT_EQ(paint.environment.options.ResizeType, 0);
    // The whole image is selected afterwards.
    EXPECT_EQ(paint.ctrl.GetSelectionRect(), Rect(0, 0, 4, 3));

    // A single undo must bring back both the size and the pixels.
    paint.ctrl.OnEditUndo();
    EXPECT_EQ(paint.ctrl.GetImageSize(), Size(20, 10));
    EXPECT_EQ(paint.Pixel(5, 5), kRed);
}

TEST_F(ResizeCommand, ResizesByWidthOrToAFixedSize) {
    // Smoothing would blend the red pixel with its white neighbours, and the exact colour
    // comparison below would fail.
    paint.ctrl.SetSmoothZoom(false);
    WhenModal([](QDialog& dialog) {
        Control<QRadioButton>(dialog, kResize)->click();
        Control<QRadioButton>(dialog, kKeepAspect)->click();
        Control<QRadioButton>(dialog, kByWidth)->click();
        Control<clsSpinNumberEdit>(dialog, kWidth)->Edit()->setText("40");
        Control<QCheckBox>(dialog, kZoomed)->setChecked(true);
        dialog.accept();
    });
    ASSERT_TRUE(paint.ctrl.ResizeImage());
    // Width 40 doubles the 20 x 10 image, so pixel (5, 5) covers 10 to 11 on both axes.
    EXPECT_EQ(paint.ctrl.GetImageSize(), Size(40, 20));
    EXPECT_EQ(paint.ctrl.GetImage().GetBitCount(), 24);
    // Zoomed: the red pixel is stretched to two by two.
    EXPECT_EQ(paint.Pixel(11, 11), kRed);
    EXPECT_EQ(paint.environment.options.KeepX, 40);
    EXPECT_EQ(paint.environment.options.ResizeTypeZoomed, 1);

    // This run starts from the 40 x 20 result and does not click Resize again: the dialog opens
    // with the choice stored by the first run. A fixed size ignores the ratio, hence 7 x 9.
    WhenModal([](QDialog& dialog) {
        Control<QRadioButton>(dialog, kFixedSize)->click();
        Control<clsSpinNumberEdit>(dialog, kFixedWidth)->Edit()->setText("7");
        Control<clsSpinNumberEdit>(dialog, kFixedHeight)->Edit()->setText("9");
        Control<QCheckBox>(dialog, kZoomed)->setChecked(false);
        dialog.accept();
    });
    ASSERT_TRUE(paint.ctrl.ResizeImage());
    EXPECT_EQ(paint.ctrl.GetImageSize(), Size(7, 9));
    EXPECT_EQ(paint.environment.options.FixedX, 7);
    EXPECT_EQ(paint.environment.options.KeepType, 1);
}

TEST_F(ResizeCommand, CancelChangesNothing) {
    // Read beforehand, so the test does not depend on the default width.
    const int keepX = paint.environment.options.KeepX;
    WhenModal([](QDialog& dialog) {
        Control<clsSpinNumberEdit>(dialog, kWidth)->Edit()->setText("3");
        dialog.reject();
    });
    EXPECT_FALSE(paint.ctrl.ResizeImage());
    EXPECT_EQ(paint.ctrl.GetImageSize(), Size(20, 10));
    EXPECT_FALSE(paint.ctrl.CanUndo());
    EXPECT_EQ(paint.environment.options.KeepX, keepX);
}

TEST(NewImage, AsksForTheSizeAndTheEditorCancelsWithIt) {
    PaintEnvironment env;
    env.options.KeepType = 1;
    env.options.FixedX = 64;
    env.options.FixedY = 48;
    clsPaintCtrl ctrl;
    WhenModal([](QDialog& dialog) { dialog.accept(); });
    // Negative sizes make NewImage ask through the dialog, which opens with the fixed 64 x 48 from
    // the options. A bit depth of -1 gives an 8-bit image.
    ASSERT_TRUE(ctrl.NewImage(-1, -1, -1));
    EXPECT_EQ(ctrl.GetImageSize(), Size(64, 48));
    EXPECT_EQ(ctrl.GetImage().GetBitCount(), 8);
    EXPECT_EQ(ctrl.GetImage().PixelRGB(3, 3), kWhite);
    // The options are not stored.
    env.options.FixedX = 10;
    WhenModal([](QDialog& dialog) { dialog.accept(); });
    ASSERT_TRUE(ctrl.NewImage(-1, -1, 24));
    EXPECT_EQ(env.options.FixedX, 10);

    // The editor without an image asks first; Cancel there cancels the editor.
    clsPaintBitmapEditDlg editor;
    WhenModal([](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(editor.DoModal(), QDialog::Rejected);
    EXPECT_TRUE(editor.PaintCtrl().GetImage().IsEmpty());
}

// The effect dialogs run from the Image Editor's buttons: their previews, Cancel giving
// back the exact original, hue and saturation back at 0, and the Rotation dialog.

#include "PaintFixture.h"
#include "controls/ColorPicker.h"
#include "controls/HoverButton.h"
#include "paint/AdjustColorDlg.h"
#include "paint/EffectSlider.h"
#include "paint/HueSaturationDlg.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/RotationDlg.h"
#include "paint/SmoothnessDlg.h"
#include "paint/SpinNumberEdit.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace painttest;
using platform::Size;

namespace {

// An Image Editor on a 12 x 8 picture of four colours, ready for its buttons.
class EffectTest : public ::testing::Test {
protected:
    EffectTest() {
        env.options.PenColor = platform::RGB(255, 0, 0);
        env.options.PenWidth = 1;
        clsPaintCtrl& ctrl = editor.PaintCtrl();
        ctrl.CreateBlankImage(12, 8, 1, 24);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 12; ++x) {
                ctrl.GetImage().SetPixelRGB(x, y, qRgb(20 * x, 30 * y, 100));
            }
        }
        editor.show();
        editor.EnsureInitDialog();
    }
    clsPaintCtrl& Ctrl() { return editor.PaintCtrl(); }
    QImage Picture() { return Ctrl().GetImage().ToImage(); }
    void Click(clsPaintBitmapEditDlg::EffectButton which) { editor.EffectButtonAt(which)->click(); }

    PaintEnvironment env;
    clsPaintBitmapEditDlg editor;
};

} // namespace

TEST_F(EffectTest, AdjustColorPreviewsOnReleaseAndCancelGivesBackTheExactOriginal) {
    const QImage before = Picture();
    QImage previewed;
    WhenModal([&](QDialog& d) {
        auto& dialog = static_cast<clsAdjustColorDlg&>(d);
        QSlider* brightness = dialog.Brightness()->Slider();
        // A drag shows the value and changes nothing until the slider is let go.
        brightness->setSliderDown(true);
        brightness->setValue(20);
        EXPECT_EQ(dialog.Brightness()->ShownText(), "50");
        EXPECT_EQ(Picture(), before);
        brightness->setSliderDown(false);
        previewed = Picture();
        EXPECT_NE(previewed, before);
        // A second preview starts again from the saved state, not from the first.
        dialog.Contrast()->Slider()->setValue(5); // -25
        dialog.Contrast()->Slider()->setValue(10);
        EXPECT_EQ(Picture(), previewed);
        dialog.reject();
    });
    Click(clsPaintBitmapEditDlg::kColorButton);
    EXPECT_EQ(Picture(), before);
    // Redo brings back the last adjusted picture.
    ASSERT_TRUE(Ctrl().CanRedo());
    Ctrl().OnEditRedo();
    EXPECT_EQ(Picture(), previewed);
}

TEST_F(EffectTest, GrayScaleAndNegativeApplyAtOnceAndOKKeepsThemAsOneStep) {
    const QImage before = Picture();
    WhenModal([&](QDialog& dialog) {
        Control<QPushButton>(dialog, 28501)->click(); // Negative
        EXPECT_EQ(Ctrl().GetImage().PixelRGB(0, 0), qRgb(255, 255, 155));
        dialog.accept();
    });
    Click(clsPaintBitmapEditDlg::kColorButton);
    EXPECT_EQ(Ctrl().GetImage().PixelRGB(0, 0), qRgb(255, 255, 155));
    Ctrl().OnEditUndo();
    EXPECT_EQ(Picture(), before);
    EXPECT_FALSE(Ctrl().CanUndo());
}

TEST_F(EffectTest, HueAndSaturationBackAtZeroKeepTheEditsMadeBeforeTheDialog) {
    const QImage original = Picture();
    // An edit before the dialog: one undo step.
    Ctrl().SaveUndoState();
    Ctrl().GetImage().SetPixelRGB(3, 3, qRgb(255, 0, 0));
    const QImage edited = Picture();

    WhenModal([&](QDialog& d) {
        auto& dialog = static_cast<clsHueSaturationDlg&>(d);
        dialog.Hue()->Slider()->setValue(20);
        EXPECT_NE(Picture(), edited);
        dialog.Hue()->Slider()->setValue(10); // both at 0: the image from before the dialog
        EXPECT_EQ(Picture(), edited);
        dialog.Saturation()->Slider()->setValue(15);
        dialog.accept();
    });
    Click(clsPaintBitmapEditDlg::kHueSaturationButton);
    const QImage saturated = Picture();
    EXPECT_NE(saturated, edited);
    // The preview worked on the edited picture, and both steps are still there.
    Ctrl().OnEditUndo();
    EXPECT_EQ(Picture(), edited);
    Ctrl().OnEditUndo();
    EXPECT_EQ(Picture(), original);

    // Back at 0, then Cancel: exactly the picture from before the dialog.
    Ctrl().OnEditRedo();
    WhenModal([&](QDialog& d) {
        auto& dialog = static_cast<clsHueSaturationDlg&>(d);
        dialog.Saturation()->Slider()->setValue(0);
        dialog.Saturation()->Slider()->setValue(10);
        dialog.reject();
    });
    Click(clsPaintBitmapEditDlg::kHueSaturationButton);
    EXPECT_EQ(Picture(), edited);
    Ctrl().OnEditUndo();
    EXPECT_EQ(Picture(), original);
}

TEST(HueSaturationDlg, ColorizeValuesOfTheShownValues) {
    // Cut as the double 2.55 gives it: 100 x 2.55 is just below 255.
    const std::pair<int, int> cases[] = {{0, 0}, {-50, 0}, {-45, 12}, {5, 140}, {50, 254}};
    for (const auto& [shown, value] : cases) {
        EXPECT_EQ(clsHueSaturationDlg::ColorizeValue(shown), value) << shown;
    }
}

TEST_F(EffectTest, SmoothnessInTheMiddleShowsZeroAndLeavesTheImage) {
    Ctrl().GetImage().SetPixelRGB(5, 4, qRgb(255, 255, 255));
    const QImage before = Picture();
    WhenModal([&](QDialog& d) {
        auto& dialog = static_cast<clsSmoothnessDlg&>(d);
        EXPECT_EQ(dialog.Smoothness()->ShownText(), "0");
        dialog.Smoothness()->Slider()->setValue(9);
        EXPECT_EQ(dialog.Smoothness()->ShownText(), "4");
        EXPECT_NE(Picture(), before);
        dialog.Smoothness()->Slider()->setValue(5);
        EXPECT_EQ(Picture(), before);
        dialog.accept();
    });
    Click(clsPaintBitmapEditDlg::kSmoothnessButton);
    EXPECT_EQ(Picture(), before);
}

TEST(RotationDlg, PreviewSizeFitsEightyByOneHundredTwenty) {
    EXPECT_EQ(clsPaintBitmapEditDlg::RotationPreviewSize(400, 300), Size(80, 60));
    EXPECT_EQ(clsPaintBitmapEditDlg::RotationPreviewSize(40, 30), Size(80, 60));
    EXPECT_EQ(clsPaintBitmapEditDlg::RotationPreviewSize(10, 300), Size(4, 120));
    EXPECT_EQ(clsPaintBitmapEditDlg::RotationPreviewSize(0, 30), Size(0, 0));
}

TEST_F(EffectTest, RotationEnablesTheDegreesOnlyForTurningByThemAndOKAppliesTheChoice) {
    env.options.RotationType = 5;
    env.options.RotationDegree = 45;
    WhenModal([&](QDialog& d) {
        auto& dialog = static_cast<clsRotationDlg&>(d);
        EXPECT_TRUE(dialog.DegreeBox()->isEnabled());
        EXPECT_TRUE(dialog.BackgroundPicker()->isEnabled());
        // The preview: the reduced copy turned by 45 degrees on the background colour.
        clsDIBSection turned;
        ASSERT_TRUE(dialog.PreviewPicture(turned));
        EXPECT_GT(turned.GetWidth(), 80);

        dialog.KindButton(clsRotationDlg::kMirror)->click();
        EXPECT_FALSE(dialog.DegreeBox()->isEnabled());
        EXPECT_FALSE(dialog.BackgroundPicker()->isEnabled());
        ASSERT_TRUE(dialog.PreviewPicture(turned));
        EXPECT_EQ(turned.GetSize(), Size(80, 53));
        dialog.accept();
    });
    const QRgb left = Ctrl().GetImage().PixelRGB(0, 2);
    Click(clsPaintBitmapEditDlg::kRotationButton);
    EXPECT_EQ(env.options.RotationType, clsRotationDlg::kMirror);
    EXPECT_EQ(env.options.RotationDegree, 45);
    EXPECT_EQ(Ctrl().GetImage().PixelRGB(11, 2), left);
    Ctrl().OnEditUndo();
    EXPECT_EQ(Ctrl().GetImage().PixelRGB(0, 2), left);

    // Cancel stores and changes nothing.
    WhenModal([](QDialog& d) {
        static_cast<clsRotationDlg&>(d).KindButton(clsRotationDlg::kLeft)->click();
    });
    Click(clsPaintBitmapEditDlg::kRotationButton);
    EXPECT_EQ(env.options.RotationType, clsRotationDlg::kMirror);
    EXPECT_EQ(Ctrl().GetImageSize(), Size(12, 8));
}

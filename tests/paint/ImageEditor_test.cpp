// The Image Editor: its zoom slider, its status lines, editing an image record with OK
// and Cancel, and the placement its dialogs keep.

#include "PaintFixture.h"
#include "image/ExtDib.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintToolsBar.h"
#include "platform/Settings.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>

using namespace painttest;
using platform::Settings;

namespace {

// Fixture for tests that drive an editor directly, without a modal run: a blank 40 x 30 picture of
// 24 bits goes in first, then the window is shown and its dialog set up, so the slider and status
// lines are read on a known picture.
class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        editor.PaintCtrl().CreateBlankImage(40, 30, 1, 24);
        editor.show();
        editor.EnsureInitDialog();
    }
    // Declared before the editor, so the environment and its options are built first and destroyed
    // last; swapping the two members would leave the editor running outside them.
    PaintEnvironment env;
    clsPaintBitmapEditDlg editor;
};

// A 6 x 4 picture record of 8 bits with a file name and a transparent colour.
void MakeRecord(clsExtDib& image) {
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    // A failed ASSERT only returns from this helper, which must therefore return void; the calling
    // test goes on with an unfinished record.
    ASSERT_TRUE(image.CreateFromBitmap(picture, 8, false));
    // The name and the source kind are set because OK resets both while Cancel must keep the name.
    image.SetFileName(QStringLiteral("/pictures/dot.bmp"));
    image.SetSourceKind(clsExtDib::kindFile);
    image.SetTransparentColor(platform::RGB(255, 255, 255));
}

} // namespace

// A position stands for 25% each, so 3 gives 75% and 40 gives 1000%; position 0 is the exception
// and gives 10% instead of 0.
TEST_F(EditorTest, TheSliderStepsTheZoomByAQuarterAndPagesThroughTheZoomTable) {
    QSlider* slider = editor.ZoomSlider();
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(editor.ZoomText(), "100%");
    const std::pair<int, int> positions[] = {{0, 10}, {1, 25}, {3, 75}, {40, 1000}};
    for (const auto& [position, percent] : positions) {
        slider->setValue(position);
        EXPECT_EQ(editor.PaintCtrl().GetZoomPercent(), percent) << position;
        EXPECT_EQ(editor.ZoomText(), QString("%1%").arg(percent));
    }
    slider->setValue(4);
    // A page step follows the zoom table rather than the slider's own steps: from 100% it goes
    // straight to 200%, position 8, passing over 5 to 7.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(slider->value(), 8);
    EXPECT_EQ(editor.PaintCtrl().GetZoomPercent(), 200);
    slider->setValue(1);
    slider->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(editor.PaintCtrl().GetZoomPercent(), 10);

    // A zoom set by the control moves the slider.
    editor.PaintCtrl().SetZoomPercent(400);
    // 400% / 25% = position 16.
    EXPECT_EQ(slider->value(), 16);
}

TEST_F(EditorTest, OpensWithAreaSelectionAndShowsTheStatusLines) {
    EXPECT_EQ(editor.PaintCtrl().GetTool(), kToolAreaSelection);
    EXPECT_EQ(editor.ImageStatusText(), " Image:  w 40 x h 30  (24 bit color)");
    EXPECT_EQ(editor.SelectionStatusText(), " Selection:  w 40 x h 30");
    EXPECT_FALSE(editor.ToolsBar()
                     .GetButton(editor.ToolsBar().CommandToIndex(clsPaintToolsBar::kUndo))
                     .Has(ToolButton::kEnabled));
    // One click reverses the grid the editor opened with. The comparison relies on the click
    // leaving ShowGrid400 itself alone, since the option is only written on OK.
    editor.GridBox()->click();
    EXPECT_EQ(editor.GetGrid(), env.options.ShowGrid400 == 0);
}

TEST(ImageEditor, OKPutsTheEditedPixelsBackAndStoresTheSettings) {
    PaintEnvironment env;
    // The starting values differ from those expected at the end (grid 1 to 0, width 2 to 9), so
    // the checks below cannot pass unless OK stores the settings.
    env.options.ShowGrid400 = 1;
    env.options.PenWidth = 2;
    clsExtDib image;
    MakeRecord(image);
    // The step has to be registered before EditImage, which does not return until the dialog has
    // been closed from inside it.
    WhenModal([](QDialog& d) {
        auto& editor = static_cast<clsPaintBitmapEditDlg&>(d);
        clsPaintCtrl& ctrl = editor.PaintCtrl();
        EXPECT_EQ(ctrl.GetImage().PixelRGB(1, 1), qRgb(0, 0, 255));
        ctrl.SaveUndoState();
        ctrl.GetImage().SetPixelRGB(4, 2, qRgb(0, 0, 255)); // a colour of the table
        ctrl.SetLineWidth(9);
        ctrl.SetEraserWidth(8);
        ctrl.SetDrawColor(platform::RGB(1, 2, 3));
        editor.GridBox()->click();
        editor.accept();
    });
    ASSERT_TRUE(clsPaintBitmapEditDlg::EditImage(image));
    EXPECT_EQ(image.GetWidth(), 6);
    // The record stays at 8 bits, so an edited pixel comes back through a colour table. Blue is
    // already used at (1, 1), which lets the test ask for the exact colour at (4, 2).
    EXPECT_EQ(image.GetBitCount(), 8);
    QSize size;
    // The qualified call takes clsDib's own version, whatever clsExtDib declares under that name.
    const QImage shown = image.clsDib::SelectIntoDC(&size);
    EXPECT_EQ(shown.pixel(4, 2), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(3, 2), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.GetTransparentColor(), platform::RGB(255, 255, 255));
    // After OK the record no longer refers to its file: the name is empty and the kind goes from
    // kindFile to kindMade, while the transparent colour survives.
    EXPECT_EQ(image.GetFileName(), "");
    EXPECT_EQ(image.GetSourceKind(), clsExtDib::kindMade);
    EXPECT_EQ(env.options.ShowGrid400, 0);
    EXPECT_EQ(env.options.PenWidth, 9);
    EXPECT_EQ(env.options.EraserWidth, 8);
    EXPECT_EQ(env.options.PenColor, platform::RGB(1, 2, 3));
}

TEST(ImageEditor, CancelLeavesTheImageAndTheOptions) {
    PaintEnvironment env;
    clsExtDib image;
    MakeRecord(image);
    clsExtDib before;
    before.CopyFrom(&image);
    // A copy by value, not a reference; otherwise the checks at the end would compare the options
    // with themselves.
    const OrvexOptions options = env.options;
    WhenModal([](QDialog& d) {
        auto& editor = static_cast<clsPaintBitmapEditDlg&>(d);
        // Written straight into the control's picture with no undo step, so the record stays equal
        // only if the editor works on pixels of its own.
        editor.PaintCtrl().GetImage().SetPixelRGB(0, 0, qRgb(255, 0, 0));
        editor.PaintCtrl().SetEraserWidth(10);
        editor.GridBox()->click();
        editor.reject();
    });
    EXPECT_FALSE(clsPaintBitmapEditDlg::EditImage(image));
    EXPECT_TRUE(image.IsEqual(&before));
    EXPECT_EQ(image.GetFileName(), "/pictures/dot.bmp");
    EXPECT_EQ(env.options.ShowGrid400, options.ShowGrid400);
    EXPECT_EQ(env.options.EraserWidth, options.EraserWidth);
}

TEST(PaintDlg, RestoresAStoredPlacementOnlyWhenItLiesOnTheWorkArea) {
    PaintEnvironment env;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    constexpr int kTemplate = 28199;
    // The key is made from the template number, so each dialog built below with kTemplate reads
    // the values written here.
    const QString section = QStringLiteral("PaintDlg:%1").arg(kTemplate);
    struct Case {
        QRect stored;
        bool keepsPlace;
    };
    // The second rectangle starts left of the screen's edge; the third starts 100 pixels before
    // the right edge, leaving 399 of its 500 columns outside. Both lose their place but keep their
    // size, and are centred on the work area.
    const Case cases[] = {
        {QRect(work.left() + 10, work.top() + 20, 500, 300), true},
        {QRect(-5, work.top() + 20, 500, 300), false},
        {QRect(work.right() - 100, work.top() + 20, 500, 300), false},
    };
    for (const Case& c : cases) {
        Settings::WriteProfileInt(section, "X", c.stored.x());
        Settings::WriteProfileInt(section, "Y", c.stored.y());
        Settings::WriteProfileInt(section, "Width", c.stored.width());
        Settings::WriteProfileInt(section, "Height", c.stored.height());
        // The stored placement is the window's with its frame, as shown.
        clsPaintDlg dialog(kTemplate, nullptr);
        // A size unlike the stored one, so a frame of 500 x 300 after show() can only come from
        // the settings.
        dialog.resize(300, 150);
        dialog.show();
        EXPECT_EQ(dialog.frameGeometry().size(), c.stored.size());
        if (c.keepsPlace) {
            EXPECT_EQ(dialog.frameGeometry().topLeft(), c.stored.topLeft());
        } else {
            EXPECT_EQ(dialog.frameGeometry().center(), work.center()) << c.stored.x();
        }
    }
    // Too small a stored size opens at least 400 by 200, and a move is stored at once.
    Settings::WriteProfileInt(section, "Width", 100);
    Settings::WriteProfileInt(section, "Height", 50);
    clsPaintDlg dialog(kTemplate, nullptr);
    dialog.resize(300, 150);
    dialog.show();
    // Both the stored 100 x 50 and the 300 x 150 asked for above give way to the minimum.
    EXPECT_EQ(dialog.frameGeometry().size(), QSize(400, 200));
    dialog.move(work.left() + 30, work.top() + 40);
    // Read while the dialog is still open, so the value cannot come from closing it. move() places
    // the frame's corner, the same point that is stored.
    EXPECT_EQ(Settings::GetProfileInt(section, "X", -1), work.left() + 30);
    EXPECT_EQ(Settings::GetProfileInt(section, "Y", -1), work.top() + 40);
}

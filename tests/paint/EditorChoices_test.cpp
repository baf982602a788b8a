// Every choice of the Image Editor's effect dialogs, taken with OK: each kind of turn and
// flip of the Rotation dialog, each slider setting and button of Adjust Color, Hue &
// Saturation and Smoothness, and each way of the Resize Image dialog, checked on the
// pixels they leave.

#include "PaintFixture.h"
#include "ResizeImageControls.h"
#include "controls/ColorPicker.h"
#include "controls/HoverButton.h"
#include "paint/AdjustColorDlg.h"
#include "paint/EffectSlider.h"
#include "paint/HueSaturationDlg.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/ResizeImageDlg.h"
#include "paint/RotationDlg.h"
#include "paint/SmoothnessDlg.h"
#include "paint/SpinNumberEdit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cmath>

using namespace painttest;
using namespace painttest::resize;
using platform::Size;

namespace {

using Editor = clsPaintBitmapEditDlg;

// An Image Editor on the picture, shown and ready for its buttons.
class EditorChoices : public ::testing::Test {
protected:
    void Open(const QImage& picture) {
        clsPaintCtrl& ctrl = editor.PaintCtrl();
        ASSERT_TRUE(ctrl.CreateBlankImage(picture.width(), picture.height(), 1, 24));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                ctrl.GetImage().SetPixelRGB(x, y, picture.pixel(x, y));
            }
        }
        ctrl.ResetState();
        editor.show();
        editor.EnsureInitDialog();
    }
    // The effect button clicked, its dialog answered by the step and then taken with OK.
    void RunWithOk(Editor::EffectButton button, const std::function<void(QDialog&)>& step) {
        bool shown = false;
        WhenModal([&](QDialog& dialog) {
            shown = true;
            step(dialog);
            dialog.accept();
        });
        editor.EffectButtonAt(button)->click();
        EXPECT_TRUE(shown);
    }
    QImage Picture() {
        return editor.PaintCtrl().GetImage().ToImage().convertToFormat(QImage::Format_RGB32);
    }

    PaintEnvironment env;
    Editor editor;
};

// A 12 x 8 picture whose every pixel has a colour of its own.
QImage Numbered() {
    QImage picture(12, 8, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(20 * x, 30 * y, 100));
        }
    }
    return picture;
}

struct TurnCase {
    int kind;
    Size size;
    // Where the source pixel (x, y) of a w x h picture lands.
    std::function<QPoint(int x, int y, int w, int h)> to;
};

} // namespace

TEST_F(EditorChoices, EachTurnAndFlipMovesEveryPixelWhereItsKindTakesIt) {
    const QImage source = Numbered();
    const TurnCase cases[] = {
        // A turn to the left takes the top-left corner to the bottom-left.
        {clsRotationDlg::kLeft, Size(8, 12),
         [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); }},
        {clsRotationDlg::kRight, Size(8, 12),
         [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); }},
        {clsRotationDlg::kInvert, Size(12, 8),
         [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); }},
        {clsRotationDlg::kMirror, Size(12, 8),
         [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); }},
        {clsRotationDlg::kUpsideDown, Size(12, 8),
         [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); }},
    };
    Open(source);
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.kind);
        env.options.RotationDegree = 33;
        RunWithOk(Editor::kRotationButton, [&c](QDialog& d) {
            static_cast<clsRotationDlg&>(d).KindButton(c.kind)->click();
        });
        const QImage turned = Picture();
        ASSERT_EQ(Size::FromQSize(turned.size()), c.size);
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                ASSERT_EQ(turned.pixel(c.to(x, y, source.width(), source.height())),
                          source.pixel(x, y))
                    << x << ", " << y;
            }
        }
        EXPECT_EQ(env.options.RotationType, c.kind);
        EXPECT_EQ(env.options.RotationDegree, 33);
        editor.PaintCtrl().OnEditUndo();
        ASSERT_EQ(Picture(), source);
    }

    // By 45 degrees to the left on the colour chosen: the picture's corners cut off show the
    // colour, its top-right corner becomes the top and its middle stays in the middle.
    const QRgb green = qRgb(0, 255, 0);
    RunWithOk(Editor::kRotationButton, [&](QDialog& d) {
        auto& dialog = static_cast<clsRotationDlg&>(d);
        dialog.BackgroundPicker()->SetColor(platform::RGB(0, 255, 0));
        dialog.DegreeBox()->Edit()->setText(QStringLiteral("45"));
        dialog.KindButton(clsRotationDlg::kByDegree)->click();
    });
    EXPECT_EQ(env.options.RotationType, clsRotationDlg::kByDegree);
    EXPECT_EQ(env.options.RotationDegree, 45);
    EXPECT_EQ(env.options.RotationBKColor, platform::RGB(0, 255, 0));
    const QImage turned = Picture();
    // The bounds of a 12 x 8 box turned by 45 degrees: (12 + 8) / sqrt(2) a side.
    const int side = int(std::lround(20 / std::sqrt(2.0)));
    ASSERT_EQ(turned.size(), QSize(side, side));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1), QPoint(side - 1, side - 1)}) {
        EXPECT_EQ(turned.pixel(corner), green) << corner.x() << ", " << corner.y();
    }
    // The top: red of the source's right-hand columns, green of its top rows.
    const QRgb top = turned.pixel(side / 2 + 1, 1);
    EXPECT_GE(qRed(top), 180);
    EXPECT_LE(qGreen(top), 60);
    const QRgb middle = turned.pixel(side / 2, side / 2);
    EXPECT_NEAR(qRed(middle), 20 * 6, 20);
    EXPECT_NEAR(qGreen(middle), 30 * 4, 30);
}

namespace {

// 72 x 40: grey 100 left of column 40, white from there; one colour at (1, 1) and a
// lighter grey dot at (4, 4).
constexpr int kEdge = 40;
QImage GreyAndWhite() {
    QImage picture(72, 40, QImage::Format_RGB32);
    picture.fill(qRgb(100, 100, 100));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = kEdge; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    picture.setPixel(1, 1, qRgb(200, 130, 30));
    picture.setPixel(4, 4, qRgb(120, 120, 120));
    return picture;
}

struct PixelOut {
    QPoint at;
    QRgb colour;
};

struct EffectCase {
    const char* what;
    Editor::EffectButton button;
    std::function<void(QDialog&)> choose;
    std::vector<PixelOut> pixels;
};

// The slider at the position, let go there.
void Slide(clsEffectSlider* slider, int position) {
    slider->Slider()->setValue(position);
}

std::function<void(QDialog&)> AdjustColor(int brightness, int contrast) {
    return [=](QDialog& d) {
        auto& dialog = static_cast<clsAdjustColorDlg&>(d);
        Slide(dialog.Brightness(), brightness);
        Slide(dialog.Contrast(), contrast);
    };
}

std::function<void(QDialog&)> HueSaturation(int hue, int saturation) {
    return [=](QDialog& d) {
        auto& dialog = static_cast<clsHueSaturationDlg&>(d);
        Slide(dialog.Hue(), hue);
        Slide(dialog.Saturation(), saturation);
    };
}

std::function<void(QDialog&)> Smoothness(int position) {
    return [=](QDialog& d) { Slide(static_cast<clsSmoothnessDlg&>(d).Smoothness(), position); };
}

std::function<void(QDialog&)> Button(int id) {
    return [=](QDialog& dialog) { Control<QPushButton>(dialog, id)->click(); };
}

QRgb Grey(int v) {
    return qRgb(v, v, v);
}

} // namespace

TEST_F(EditorChoices, EachEffectSettingTakenWithOkGivesItsPixels) {
    // Slider positions: brightness, contrast, hue and saturation 0 to 20 for -50 to 50 in
    // steps of 5; smoothness 0 to 10, 5 the middle. The values below follow from the
    // brightness x 5.1 added to each byte, the contrast factor ((2c + 100) / 100, cubed above
    // 0) about 127, the hue and saturation values (value + 50) x 2.55 given at half
    // strength, and the sharpening kernel (1 -2 1 / -2 5 -2 / 1 -2 1) at strength 1, 3, 5, 7
    // and 9 tenths for positions 6 to 10.
    const QPoint colour(1, 1), grey(10, 10), dot(4, 4), beside(3, 4);
    const std::vector<EffectCase> cases = {
        {"brightness +10",
         Editor::kColorButton,
         AdjustColor(12, 10),
         {{colour, qRgb(251, 181, 81)}, {grey, Grey(151)}}},
        {"brightness -25",
         Editor::kColorButton,
         AdjustColor(5, 10),
         {{colour, qRgb(73, 3, 0)}, {grey, Grey(0)}}},
        {"contrast +25",
         Editor::kColorButton,
         AdjustColor(10, 15),
         {{colour, qRgb(255, 137, 0)}, {grey, Grey(35)}}},
        {"contrast -25",
         Editor::kColorButton,
         AdjustColor(10, 5),
         {{colour, qRgb(163, 128, 78)}, {grey, Grey(113)}}},
        {"brightness +50, contrast -50",
         Editor::kColorButton,
         AdjustColor(20, 0),
         {{colour, Grey(127)}, {grey, Grey(127)}}},
        {"Gray Scale",
         Editor::kColorButton,
         Button(28500),
         {{colour, Grey(140)}, {grey, Grey(100)}}},
        {"Negative",
         Editor::kColorButton,
         Button(28501),
         {{colour, qRgb(55, 125, 225)}, {grey, Grey(155)}}},
        {"hue 0, saturation +50",
         Editor::kHueSaturationButton,
         HueSaturation(10, 20),
         {{grey, qRgb(149, 50, 50)}, {dot, qRgb(179, 60, 60)}}},
        {"hue +15, saturation +50",
         Editor::kHueSaturationButton,
         HueSaturation(13, 20),
         {{grey, qRgb(50, 61, 149)}}},
        {"hue +15, saturation 0",
         Editor::kHueSaturationButton,
         HueSaturation(13, 10),
         {{colour, qRgb(157, 122, 72)}, {grey, Grey(100)}}},
        {"hue +15, then both back to 0: the picture as it was",
         Editor::kHueSaturationButton,
         [](QDialog& d) {
             HueSaturation(13, 20)(d);
             HueSaturation(10, 10)(d);
         },
         {{colour, qRgb(200, 130, 30)}, {grey, Grey(100)}, {dot, Grey(120)}}},
        {"sharpen 1",
         Editor::kSmoothnessButton,
         Smoothness(6),
         {{dot, Grey(128)}, {beside, Grey(96)}}},
        {"sharpen 2",
         Editor::kSmoothnessButton,
         Smoothness(7),
         {{dot, Grey(144)}, {beside, Grey(88)}}},
        {"sharpen 3",
         Editor::kSmoothnessButton,
         Smoothness(8),
         {{dot, Grey(160)}, {beside, Grey(80)}}},
        {"sharpen 4",
         Editor::kSmoothnessButton,
         Smoothness(9),
         {{dot, Grey(176)}, {beside, Grey(72)}}},
        {"sharpen 5",
         Editor::kSmoothnessButton,
         Smoothness(10),
         {{dot, Grey(192)}, {beside, Grey(64)}}},
    };
    const QImage source = GreyAndWhite();
    Open(source);
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunWithOk(c.button, c.choose);
        const QImage changed = Picture();
        for (const PixelOut& p : c.pixels) {
            EXPECT_EQ(changed.pixel(p.at), p.colour) << p.at.x() << ", " << p.at.y();
        }
        editor.PaintCtrl().OnEditUndo();
        ASSERT_EQ(Picture(), source);
    }

    // Blurring, positions 0 to 4: a Gaussian of radius 10, 8, 6, 4 or 2 pixels spreads the
    // white across the edge; one radius left of it, far from the other pixels, the grey has
    // taken the share of white that lies beyond the edge.
    for (int position = 0; position <= 4; ++position) {
        SCOPED_TRACE(position);
        const int radius = (5 - position) * 2;
        RunWithOk(Editor::kSmoothnessButton, Smoothness(position));
        const double beyond = 0.5 * std::erfc((radius - 0.5) / radius / std::sqrt(2.0));
        const int row = source.height() - 1;
        EXPECT_NEAR(qRed(Picture().pixel(kEdge - radius, row)), 100 + 155 * beyond, 4);
        editor.PaintCtrl().OnEditUndo();
        ASSERT_EQ(Picture(), source);
    }
}

namespace {

struct ResizeCase {
    const char* what;
    int way;    // kByWidth, kByHeight, kByPercent or kFixedSize
    int first;  // the width, height or percentage typed; the fixed width
    int second; // the fixed height
    bool zoomed;
    Size size;
    // The option that keeps the number typed, and its value.
    std::pair<int32_t OrvexOptions::*, int> stored;
    std::vector<PixelOut> pixels;
};

} // namespace

TEST(ResizeChoices, EachWayOfResizingGivesItsSizeAndPlacesThePicture) {
    // A 20 x 10 white picture with a 2 x 2 red block at (4, 4) and a 2 x 2 blue block at
    // (0, 0). Zoomed, the picture is stretched over the new size; not zoomed, it stays at
    // its size in the top-left corner, cut off or on white.
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    const ResizeCase cases[] = {
        {"by height, zoomed",
         kByHeight,
         20,
         0,
         true,
         Size(40, 20),
         {&OrvexOptions::KeepY, 20},
         {{{0, 3}, blue}, {{4, 4}, white}, {{8, 8}, red}, {{11, 11}, red}, {{12, 12}, white}}},
        {"by height, not zoomed",
         kByHeight,
         5,
         0,
         false,
         Size(10, 5),
         {&OrvexOptions::KeepY, 5},
         {{{1, 1}, blue}, {{4, 4}, red}, {{5, 4}, red}, {{6, 4}, white}}},
        {"by width, not zoomed",
         kByWidth,
         30,
         0,
         false,
         Size(30, 15),
         {&OrvexOptions::KeepX, 30},
         {{{5, 5}, red}, {{6, 6}, white}, {{25, 12}, white}, {{19, 9}, white}}},
        {"by percentage, zoomed",
         kByPercent,
         50,
         0,
         true,
         Size(10, 5),
         {&OrvexOptions::KeepPercent, 50},
         {{{0, 0}, blue}, {{2, 2}, red}, {{4, 4}, white}}},
        {"by percentage, not zoomed",
         kByPercent,
         200,
         0,
         false,
         Size(40, 20),
         {&OrvexOptions::KeepPercent, 200},
         {{{5, 5}, red}, {{11, 11}, white}, {{30, 15}, white}}},
        {"fixed, zoomed",
         kFixedSize,
         40,
         30,
         true,
         Size(40, 30),
         {&OrvexOptions::FixedY, 30},
         {{{1, 5}, blue}, {{9, 14}, red}, {{7, 14}, white}, {{9, 11}, white}}},
        {"fixed, not zoomed",
         kFixedSize,
         30,
         5,
         false,
         Size(30, 5),
         {&OrvexOptions::FixedX, 30},
         {{{1, 1}, blue}, {{5, 4}, red}, {{25, 2}, white}}},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        PaintControl paint(100, 20, 10, 24);
        paint.ctrl.SetSmoothZoom(false);
        paint.ctrl.GetImage().FillRect(platform::Rect(0, 0, 2, 2), platform::RGB(0, 0, 255));
        paint.ctrl.GetImage().FillRect(platform::Rect(4, 4, 6, 6), platform::RGB(255, 0, 0));
        paint.ctrl.ResetState();
        WhenModal([&c](QDialog& dialog) {
            Control<QRadioButton>(dialog, kResize)->click();
            if (c.way == kFixedSize) {
                Control<QRadioButton>(dialog, kFixedSize)->click();
                Control<clsSpinNumberEdit>(dialog, kFixedWidth)
                    ->Edit()
                    ->setText(QString::number(c.first));
                Control<clsSpinNumberEdit>(dialog, kFixedHeight)
                    ->Edit()
                    ->setText(QString::number(c.second));
            } else {
                Control<QRadioButton>(dialog, kKeepAspect)->click();
                Control<QRadioButton>(dialog, c.way)->click();
                const int box = c.way == kByWidth    ? kWidth
                                : c.way == kByHeight ? kHeight
                                                     : kPercent;
                Control<clsSpinNumberEdit>(dialog, box)->Edit()->setText(QString::number(c.first));
            }
            Control<QCheckBox>(dialog, kZoomed)->setChecked(c.zoomed);
            dialog.accept();
        });
        ASSERT_TRUE(paint.ctrl.ResizeImage());
        ASSERT_EQ(paint.ctrl.GetImageSize(), c.size);
        for (const PixelOut& p : c.pixels) {
            EXPECT_EQ(paint.Pixel(p.at.x(), p.at.y()), p.colour) << p.at.x() << ", " << p.at.y();
        }
        const OrvexOptions& options = paint.environment.options;
        EXPECT_EQ(options.ResizeType, clsResizeImageDlg::kResize);
        EXPECT_EQ(options.ResizeTypeZoomed, c.zoomed ? 1 : 0);
        EXPECT_EQ(options.KeepType, c.way == kFixedSize ? clsResizeImageDlg::kFixedSize
                                                        : clsResizeImageDlg::kKeepAspect);
        EXPECT_EQ(options.*c.stored.first, c.stored.second);
        if (c.way != kFixedSize) {
            EXPECT_EQ(options.AspectType, c.way == kByWidth    ? clsResizeImageDlg::kByWidth
                                          : c.way == kByHeight ? clsResizeImageDlg::kByHeight
                                                               : clsResizeImageDlg::kByPercent);
        }
    }
}

// A click without moving, with every tool that paints, at every width and zoom.

#include "PaintFixture.h"

#include <QImage>
#include <cmath>

using namespace painttest;
using platform::RGB;

namespace {

constexpr int kSide = 40;
constexpr int kAt = 20; // the pixel clicked

class PaintClicks : public ::testing::TestWithParam<int> {
protected:
    // A control at the zoom with a 40 x 40 image of the colour.
    std::unique_ptr<PaintControl> Control(QRgb background) const {
        auto p = std::make_unique<PaintControl>(GetParam(), kSide, kSide);
        p->ctrl.GetImage().FillAll(platform::FromQRgb(background));
        return p;
    }
};

// Within two steps a channel: the edges of the smooth figures and their fill.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

// The image is the background with one round dot of the colour and the width centred on the
// middle of the clicked pixel: the pixels wholly inside the disc have its colour, those
// wholly outside are untouched, and the dot reaches as far in each of the four directions.
::testing::AssertionResult IsRoundDot(const clsDIBSection& image, int width, QRgb color,
                                      QRgb background) {
    const double radius = std::max(width, 1) / 2.0;
    int left = kAt, right = kAt, top = kAt, bottom = kAt;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const QRgb pixel = image.PixelRGB(x, y) & 0xFFFFFF;
            const double d = std::hypot(x - kAt, y - kAt);
            if (width <= 1 ? (x == kAt && y == kAt) : d <= radius - 0.75) {
                if (width <= 1 ? pixel != (color & 0xFFFFFF) : !Near(pixel, color)) {
                    return ::testing::AssertionFailure()
                           << "width " << width << ": (" << x << "," << y << ") is " << std::hex
                           << pixel << ", not the dot's colour " << color;
                }
            } else if (width <= 1 || d >= radius + 0.75) {
                if (pixel != (background & 0xFFFFFF)) {
                    return ::testing::AssertionFailure()
                           << "width " << width << ": (" << x << "," << y << ") off the dot is "
                           << std::hex << pixel;
                }
            }
            if (pixel != (background & 0xFFFFFF)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (kAt - left != right - kAt || kAt - top != bottom - kAt || right - left != bottom - top) {
        return ::testing::AssertionFailure()
               << "width " << width << ": the dot is not round: " << left << "-" << right
               << " across, " << top << "-" << bottom << " down";
    }
    if (right - left + 1 < width) {
        return ::testing::AssertionFailure()
               << "width " << width << ": the dot is " << right - left + 1 << " pixels across";
    }
    return ::testing::AssertionSuccess();
}

QImage Pixels(const clsDIBSection& image) {
    return image.ToImage().convertToFormat(QImage::Format_RGB32);
}

struct DotTool {
    int tool;
    int arrowStyle; // the Line tool's
    const char* name;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Zooms, PaintClicks, ::testing::Values(100, 400));

// A click with the pen and no movement paints one round dot of the line width; the
// eraser's is in the erase colour (the key colour, or white), the line's (a line from a
// point to itself, with or without arrowheads, which have no direction) in the pen's. Its
// one undo step takes back exactly the dot, and Redo brings it back.
TEST_P(PaintClicks, APenEraserOrLineClickPaintsARoundDotOfItsWidth) {
    const DotTool tools[] = {
        {kToolPen, 0, "pen"},           {kToolEraser, 0, "eraser"},
        {kToolLineArrow, 0, "line"},    {kToolLineArrow, 1, "arrow 1"},
        {kToolLineArrow, 3, "arrow 3"}, {kToolLineArrow, 5, "arrow 5"},
    };
    constexpr QRgb kBlack = 0xFF000000;
    for (const DotTool& t : tools) {
        for (int width = 1; width <= 10; ++width) {
            SCOPED_TRACE(testing::Message() << t.name << ", width " << width);
            const bool eraser = t.tool == kToolEraser;
            const QRgb background = eraser ? kBlack : kWhite;
            auto p = Control(background);
            p->ctrl.SetTool(t.tool);
            p->ctrl.SetArrowStyle(t.arrowStyle);
            p->ctrl.SetLineWidth(width);
            p->ctrl.SetEraserWidth(width);
            const QImage before = Pixels(p->ctrl.GetImage());

            p->Click(kAt, kAt);
            EXPECT_TRUE(IsRoundDot(p->ctrl.GetImage(), width, eraser ? kWhite : kRed, background));
            const QImage dot = Pixels(p->ctrl.GetImage());
            ASSERT_TRUE(p->ctrl.CanUndo());
            p->ctrl.OnEditUndo();
            EXPECT_EQ(Pixels(p->ctrl.GetImage()), before) << "Undo takes the dot back";
            EXPECT_FALSE(p->ctrl.CanUndo()) << "one step";
            ASSERT_TRUE(p->ctrl.CanRedo());
            p->ctrl.OnEditRedo();
            EXPECT_EQ(Pixels(p->ctrl.GetImage()), dot) << "Redo brings it back";
        }
    }
}

TEST_P(PaintClicks, AnEraserClickErasesToTheKeyColour) {
    constexpr QRgb kMagenta = 0xFFFF00FF;
    for (int width : {4, 6, 8, 10}) {
        SCOPED_TRACE(width);
        auto p = Control(qRgb(0, 0, 0));
        p->ctrl.SetTransparentColor(RGB(255, 0, 255));
        p->ctrl.SetTool(kToolEraser);
        p->ctrl.SetEraserWidth(width);
        p->Click(kAt, kAt);
        EXPECT_TRUE(IsRoundDot(p->ctrl.GetImage(), width, kMagenta, qRgb(0, 0, 0)));
    }
}

// The fill and the figures: a click paints the point clicked in the pen's colour (an outline
// from the point to itself is a blob the pen's width across, with no hole in it), and its one
// undo step takes back what it painted.
TEST_P(PaintClicks, EveryPaintingToolsClickPaintsWhatItsUndoTakesBack) {
    const int tools[] = {kToolFloodFill,    kToolRectangle,       kToolRoundRectangle,
                         kToolEllipse,      kToolFilledRectangle, kToolFilledRoundRectangle,
                         kToolFilledEllipse};
    for (int tool : tools) {
        for (int width = 1; width <= 10; ++width) {
            SCOPED_TRACE(testing::Message() << "tool " << tool << ", width " << width);
            auto p = Control(kWhite);
            p->ctrl.SetTool(tool);
            p->ctrl.SetLineWidth(width);
            const QImage before = Pixels(p->ctrl.GetImage());
            p->Click(kAt, kAt);
            const QImage after = Pixels(p->ctrl.GetImage());
            EXPECT_NE(after, before) << "the click painted";
            EXPECT_TRUE(Near(p->Pixel(kAt, kAt), kRed))
                << "the point clicked is " << std::hex << p->Pixel(kAt, kAt);
            EXPECT_EQ(p->UndoSteps(), 1);
            EXPECT_EQ(Pixels(p->ctrl.GetImage()), before);
        }
    }
}

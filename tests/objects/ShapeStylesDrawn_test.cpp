// Rectangles and ellipses drawn with each fill, border and style a user can give them,
// unturned and turned, at several zooms: each compared with the picture its geometry gives,
// the fill inside the shape, the border along its edge, nothing outside.

#include "DrawingFixture.h"
#include "ExpectedInk.h"

#include "objects/CircleObj.h"
#include "objects/RectObj.h"

#include <gmock/gmock.h>

using platform::COLORREF;
using platform::Rect;

namespace {

class ShapeStylesDrawn : public DrawingTest {};

// Under translucent shapes: a colour whose bits differ from the fill's.
const QColor kBackdrop(100, 160, 220);
constexpr COLORREF kRed = platform::RGB(220, 30, 30);
constexpr COLORREF kBlue = platform::RGB(20, 40, 200);
constexpr COLORREF kYellow = platform::RGB(250, 230, 40);

const Rect kBox(40, 60, 120, 100);
const QPointF kCentre(80, 80);

struct ShapeCase {
    const char* what;
    COLORREF fill;
    COLORREF border;
    int width;
    int lineStyle;
    int drawingStyle;
};

const ShapeCase kCases[] = {
    {"fill and border", kRed, kBlue, 2, clsLumenObj::kSolid, clsLumenObj::kOpaque},
    {"thick border", kRed, kBlue, 7, clsLumenObj::kSolid, clsLumenObj::kOpaque},
    {"fill without border colour", kRed, platform::kColorNone, 3, clsLumenObj::kSolid,
     clsLumenObj::kOpaque},
    {"fill with border width 0", kRed, kBlue, 0, clsLumenObj::kSolid, clsLumenObj::kOpaque},
    {"border without fill", platform::kColorNone, kBlue, 4, clsLumenObj::kSolid,
     clsLumenObj::kOpaque},
    {"fill in the transparent colour", kKeyGreen, kBlue, 1, clsLumenObj::kSolid,
     clsLumenObj::kOpaque},
    {"dotted border", platform::kColorNone, kBlue, 3, clsLumenObj::kDot, clsLumenObj::kOpaque},
    {"dashed border", kYellow, kBlue, 3, clsLumenObj::kDash, clsLumenObj::kOpaque},
    {"translucent fill", kYellow, platform::kColorNone, 2, clsLumenObj::kSolid,
     clsLumenObj::kTranslucent},
};

bool Shown(COLORREF colour) {
    return colour != platform::kColorNone && colour != kKeyGreen;
}

// What a translucent fill shows over the background: a rectangle, and any turned shape,
// masks its colour into the background (a bit stays where both have it); an unturned
// ellipse lays it over the background at the translucent alpha.
QColor TranslucentFill(COLORREF fill, QColor background, bool blended) {
    const QColor colour = platform::ToQColor(fill);
    if (blended) {
        return Blend(colour, 219, background);
    }
    return QColor(colour.red() & background.red(), colour.green() & background.green(),
                  colour.blue() & background.blue());
}

// The picture of the case's shape turned and zoomed, worked out from its box.
ExpectedInk Expected(const ShapeCase& c, bool ellipse, const Turn& turn, QColor background) {
    ExpectedInk ink({turn.zoom, kCanvasOrigin}, background);
    const QRectF box(kBox.left, kBox.top, kBox.Width(), kBox.Height());
    QPainterPath outline;
    if (ellipse) {
        outline.addEllipse(box);
    } else {
        outline.addRect(box);
    }
    outline = Turned(outline, turn.degrees, kCentre);
    if (Shown(c.fill)) {
        const bool blended = ellipse && turn.degrees == 0;
        ink.Area(outline, c.drawingStyle == clsLumenObj::kTranslucent
                              ? TranslucentFill(c.fill, background, blended)
                              : platform::ToQColor(c.fill));
    }
    if (c.width > 0 && Shown(c.border)) {
        QPen pen(platform::ToQColor(c.border), c.width);
        // Turned, the corners are rounded.
        pen.setJoinStyle(turn.degrees == 0 ? Qt::MiterJoin : Qt::RoundJoin);
        ink.Stroke(outline, pen, c.lineStyle);
    }
    return ink;
}

} // namespace

TEST_F(ShapeStylesDrawn, EveryFillBorderAndStyleLandsOnTheShapeTurnedOrNot) {
    env.options.TransColor = kKeyGreen;
    for (bool ellipse : {false, true}) {
        for (const ShapeCase& c : kCases) {
            for (const Turn& turn : kTurns) {
                const std::string name = std::string(ellipse ? "ellipse, " : "rectangle, ") +
                                         c.what + ", turned " + std::to_string(turn.degrees) +
                                         " at " + std::to_string(turn.zoom) + "%";
                SCOPED_TRACE(name);
                clsLumenDrawObj* shape =
                    ellipse ? static_cast<clsLumenDrawObj*>(Add<clsCircleObj>(kBox))
                            : Add<clsRectObj>(kBox);
                shape->m_fillColor = c.fill;
                shape->m_lineColor = c.border;
                shape->m_lineWidth = c.width;
                shape->m_lineStyle = c.lineStyle;
                shape->m_drawingStyle = c.drawingStyle;
                if (turn.degrees != 0) {
                    TurnAsTheViewDoes(*shape, turn.degrees);
                }
                const QColor background =
                    c.drawingStyle == clsLumenObj::kTranslucent ? kBackdrop : kPaper;
                const ExpectedInk expected = Expected(c, ellipse, turn, background);
                EXPECT_THAT(expected.Differences(expected.Drawn(*shape, view)),
                            ::testing::IsEmpty());
            }
        }
    }
}

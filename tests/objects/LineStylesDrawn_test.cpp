// Straight lines, polylines and pen and brush strokes drawn with each arrowhead setting,
// line width, line style, drawing style and colour a user can give them, drawn in each
// direction and turned (a straight line) or running in several directions (a polyline), at
// several zooms: each compared with the picture that the geometry of its ends and heads gives.

#include "DrawingFixture.h"
#include "ExpectedInk.h"

#include "objects/ArrowGeometry.h"
#include "objects/BrushObj.h"
#include "objects/LineObj.h"
#include "objects/PenObj.h"
#include "objects/PolyLineObj.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

using platform::COLORREF;
using platform::Point;
using platform::Rect;

namespace {

class LineStylesDrawn : public DrawingTest {};

constexpr COLORREF kInk = platform::RGB(30, 30, 160);
constexpr COLORREF kRed = platform::RGB(220, 30, 30);
const char* const kTypeNames[] = {"", "open", "stealth", "block", "hollow", "oval"};
const char* const kEndNames[] = {"", "at the start", "at the end", "at both ends"};

struct Head {
    int type;
    int length;
    int height;
};

// The pen a line is drawn with.
struct LinePen {
    QColor colour;
    int width;
    int lineStyle;
};

// The segment drawn with the pen: solid with the cap, or marks of the dots' or dashes'
// length with gaps.
void AddSegment(ExpectedInk& ink, QPointF from, QPointF to, const LinePen& pen,
                Qt::PenCapStyle cap = Qt::RoundCap) {
    QPainterPath path(from);
    path.lineTo(to);
    QPen stroke(pen.colour, pen.width);
    stroke.setCapStyle(cap);
    ink.Stroke(path, stroke, pen.lineStyle);
}

// The head at `end` of a line coming from `from`: its tip stops short of the end by as much
// as a head outlined with the line's width needs for its mitred tip to land on the end; its
// corners lie the head's length behind the tip and its height apart. Returns where the
// shaft stops: the tip for open and oval heads, the notch half a length behind it for a
// stealth head, the base for block and hollow heads.
QPointF AddHead(ExpectedInk& ink, QPointF from, QPointF end, const Head& head, const LinePen& pen) {
    const QPointF along = end - from;
    const QPointF u = along / std::hypot(along.x(), along.y());
    const QPointF across(-u.y(), u.x());
    const double halfAngle = std::atan2(head.height / 2.0, head.length);
    const QPointF tip = end - u * (pen.width / 2.0 / std::sin(halfAngle));
    const QPointF base = tip - u * head.length;
    const QPointF corner1 = base + across * (head.height / 2.0);
    const QPointF corner2 = base - across * (head.height / 2.0);
    const QPointF notch = tip - u * (head.length / 2.0);
    const LinePen solid{pen.colour, pen.width, clsLumenObj::kSolid};
    QPainterPath shape;
    switch (head.type) {
    case kArrowOpen:
        AddSegment(ink, corner1, tip, solid, Qt::FlatCap);
        AddSegment(ink, corner2, tip, solid, Qt::FlatCap);
        return tip;
    case kArrowStealth:
        shape.addPolygon(QPolygonF({tip, corner1, notch, corner2}));
        ink.Area(shape, pen.colour);
        return notch;
    case kArrowBlock:
        shape.addPolygon(QPolygonF({tip, corner1, corner2}));
        ink.Area(shape, pen.colour);
        return base;
    case kArrowHollow: {
        shape.addPolygon(QPolygonF({tip, corner1, corner2, tip}));
        QPen outline(pen.colour, pen.width);
        outline.setJoinStyle(Qt::MiterJoin);
        outline.setMiterLimit(30);
        ink.Stroke(shape, outline);
        return base;
    }
    default: {
        const double radius = head.height / 2; // whole pixels
        shape.addEllipse(tip, radius, radius);
        ink.Area(shape, pen.colour);
        return tip;
    }
    }
}

// The line from `from` to `to` with heads at the ends the arrowhead setting names.
void AddArrowedLine(ExpectedInk& ink, QPointF from, QPointF to, int arrowhead, const Head& head,
                    const LinePen& pen) {
    QPointF start = from;
    QPointF stop = to;
    if ((arrowhead & clsBaseLineObj::kArrowStart) != 0) {
        start = AddHead(ink, to, from, head, pen);
    }
    if ((arrowhead & clsBaseLineObj::kArrowEnd) != 0) {
        stop = AddHead(ink, from, to, head, pen);
    }
    AddSegment(ink, start, stop, pen);
}

// The colour a line is drawn in: translucent lines let what lies below show through.
QColor Shown(COLORREF colour, int drawingStyle) {
    return WithAlpha(platform::ToQColor(colour),
                     drawingStyle == clsLumenObj::kTranslucent ? 219 : 255);
}

bool Drawn(COLORREF colour) {
    return colour != platform::kColorNone && colour != kKeyGreen;
}

std::string Named(const std::string& what, int zoom) {
    return what + ", at " + std::to_string(zoom) + "%";
}

// What a user can set of a line in the Property Sheet and the format bars.
struct LineLook {
    std::string what;
    int arrowhead;
    Head head;
    int width;
    int lineStyle = clsLumenObj::kSolid;
    int drawingStyle = clsLumenObj::kOpaque;
    COLORREF colour = kInk;
};

void Give(clsBaseLineObj& line, const LineLook& look) {
    line.m_lineColor = look.colour;
    line.m_lineWidth = look.width;
    line.m_lineStyle = look.lineStyle;
    line.m_drawingStyle = look.drawingStyle;
    line.m_arrowhead = look.arrowhead;
    line.m_arrowheadType = look.head.type;
    line.m_arrowheadLength = look.head.length;
    line.m_arrowheadHeight = look.head.height;
}

// The model with each head type at each end.
std::vector<LineLook> EveryHead(const LineLook& model) {
    std::vector<LineLook> looks;
    for (int ends :
         {clsBaseLineObj::kArrowStart, clsBaseLineObj::kArrowEnd, clsBaseLineObj::kArrowBoth}) {
        for (int type = kArrowOpen; type <= kArrowOval; ++type) {
            LineLook look = model;
            look.what = std::string(kTypeNames[type]) + " head " + kEndNames[ends];
            look.arrowhead = ends;
            look.head.type = type;
            looks.push_back(look);
        }
    }
    return looks;
}

std::vector<LineLook> LineCases() {
    const Head stealth{kArrowStealth, 20, 20};
    const Head block{kArrowBlock, 20, 20};
    std::vector<LineLook> cases = {
        {"no head", clsBaseLineObj::kArrowNone, stealth, 3},
        {"long narrow head", clsBaseLineObj::kArrowEnd, {kArrowStealth, 30, 12}, 3},
        {"short wide head", clsBaseLineObj::kArrowEnd, {kArrowBlock, 10, 28}, 3},
        {"thinnest hollow head", clsBaseLineObj::kArrowEnd, {kArrowHollow, 20, 20}, 1},
        {"thick open heads", clsBaseLineObj::kArrowBoth, {kArrowOpen, 24, 24}, 6},
        {"dotted", clsBaseLineObj::kArrowNone, stealth, 3, clsLumenObj::kDot},
        {"dashed with a head", clsBaseLineObj::kArrowEnd, block, 3, clsLumenObj::kDash},
        {"translucent with a head", clsBaseLineObj::kArrowEnd, block, 3, clsLumenObj::kSolid,
         clsLumenObj::kTranslucent},
        {"no colour", clsBaseLineObj::kArrowBoth, block, 3, clsLumenObj::kSolid,
         clsLumenObj::kOpaque, platform::kColorNone},
        {"the transparent colour", clsBaseLineObj::kArrowBoth, block, 3, clsLumenObj::kSolid,
         clsLumenObj::kOpaque, kKeyGreen},
    };
    for (const LineLook& look : EveryHead({"", 0, stealth, 2})) {
        cases.push_back(look);
    }
    return cases;
}

struct PolyCase {
    LineLook look;
    COLORREF fill = platform::kColorNone;
    bool closed = false;
    enum Kind { kPolyline, kPen, kBrush } kind = kPolyline;
};

std::vector<PolyCase> PolyCases() {
    const Head block{kArrowBlock, 20, 20};
    const auto solid = [&](const char* what, int arrowhead, int width) {
        return LineLook{what, arrowhead, block, width};
    };
    std::vector<PolyCase> cases = {
        {solid("no head", clsBaseLineObj::kArrowNone, 3)},
        {solid("thick", clsBaseLineObj::kArrowNone, 8)},
        {{"dotted", clsBaseLineObj::kArrowNone, block, 3, clsLumenObj::kDot}},
        {{"dashed", clsBaseLineObj::kArrowNone, block, 3, clsLumenObj::kDash}},
        {{"translucent", clsBaseLineObj::kArrowNone, block, 4, clsLumenObj::kSolid,
          clsLumenObj::kTranslucent}},
        {{"no colour", clsBaseLineObj::kArrowBoth, block, 3, clsLumenObj::kSolid,
          clsLumenObj::kOpaque, platform::kColorNone}},
        {solid("closed with a fill", clsBaseLineObj::kArrowNone, 2), kRed, true},
        {solid("closed, heads set while it was open", clsBaseLineObj::kArrowBoth, 2),
         platform::kColorNone, true},
        {solid("closed, width 0: drawn in its fill colour", clsBaseLineObj::kArrowNone, 0), kRed,
         true},
        {solid("pen stroke with a head", clsBaseLineObj::kArrowEnd, 3), platform::kColorNone, false,
         PolyCase::kPen},
        {solid("brush stroke", clsBaseLineObj::kArrowNone, 15), platform::kColorNone, false,
         PolyCase::kBrush},
    };
    for (const LineLook& look : EveryHead(solid("", 0, 2))) {
        cases.push_back({look});
    }
    return cases;
}

// Polylines whose end segments run across, down and at odd angles, each seen at a zoom.
struct PolyPath {
    const char* what;
    std::vector<Point> vertices;
    int zoom;
};

const PolyPath kPaths[] = {
    {"ends across", {{20, 30}, {100, 30}, {100, 70}, {140, 70}}, 100},
    {"ends down", {{30, 20}, {30, 90}, {110, 90}, {110, 140}}, 200},
    {"ends slanting", {{25, 35}, {60, 120}, {110, 50}, {145, 128}}, 150},
};

// Straight lines drawn in each direction: the corner code and swap flag a document keeps
// for a line drawn from `from` to `to` in the box (30, 40)-(130, 120).
struct Direction {
    const char* what;
    int corner;
    bool swap;
    QPointF from;
    QPointF to;
};

const Direction kDirections[] = {
    {"left to right", clsLineEndLink::kHorizontal, true, {30, 80}, {130, 80}},
    {"right to left", clsLineEndLink::kHorizontal, false, {130, 80}, {30, 80}},
    {"top to bottom", clsLineEndLink::kVertical, true, {80, 40}, {80, 120}},
    {"bottom to top", clsLineEndLink::kVertical, false, {80, 120}, {80, 40}},
    {"top left to bottom right", clsLineEndLink::kTopLeftToBottomRight, true, {30, 40}, {130, 120}},
    {"bottom right to top left",
     clsLineEndLink::kTopLeftToBottomRight,
     false,
     {130, 120},
     {30, 40}},
    {"top right to bottom left", clsLineEndLink::kTopRightToBottomLeft, true, {130, 40}, {30, 120}},
    {"bottom left to top right",
     clsLineEndLink::kTopRightToBottomLeft,
     false,
     {30, 120},
     {130, 40}},
};

} // namespace

TEST_F(LineStylesDrawn, StraightLineShowsEachArrowheadAndStyleAtItsEndsTurnedOrNot) {
    env.options.TransColor = kKeyGreen;
    // Drawn from left to right; a turn goes round the middle, clockwise on the screen.
    const QPointF from(30, 80);
    const QPointF to(130, 80);
    const QPointF middle(80, 80);
    for (const LineLook& c : LineCases()) {
        for (const Turn& turn : kTurns) {
            SCOPED_TRACE(Named(c.what + ", turned " + std::to_string(turn.degrees), turn.zoom));
            clsLineObj* line = Add<clsLineObj>(Rect(30, 80, 130, 81));
            line->m_link.m_cornerCode = clsLineEndLink::kHorizontal;
            line->m_link.m_swap = true;
            Give(*line, c);
            if (turn.degrees != 0) {
                TurnAsTheViewDoes(*line, turn.degrees);
            }
            ExpectedInk expected({turn.zoom, kCanvasOrigin}, kPaper);
            if (Drawn(c.colour)) {
                const QTransform turning = TurnAbout(turn.degrees, middle);
                AddArrowedLine(expected, turning.map(from), turning.map(to), c.arrowhead, c.head,
                               {Shown(c.colour, c.drawingStyle), c.width, c.lineStyle});
            }
            EXPECT_THAT(expected.Differences(expected.Drawn(*line, view)), ::testing::IsEmpty());
        }
    }
}

TEST_F(LineStylesDrawn, PolylineShowsEachArrowheadAndStyleOnItsEndSegments) {
    env.options.TransColor = kKeyGreen;
    for (const PolyCase& c : PolyCases()) {
        for (const PolyPath& path : kPaths) {
            SCOPED_TRACE(Named(c.look.what + ", " + path.what, path.zoom));
            std::vector<Point> vertices = path.vertices;
            if (c.closed) {
                vertices.push_back(vertices.front());
            }
            clsPolyLineObj* poly = nullptr;
            switch (c.kind) {
            case PolyCase::kPen:
                poly = Add<clsPenObj>(Rect(0, 0, 10, 10));
                break;
            case PolyCase::kBrush:
                poly = Add<clsBrushObj>(Rect(0, 0, 10, 10));
                break;
            default:
                poly = Add<clsPolyLineObj>(Rect(0, 0, 10, 10));
                break;
            }
            poly->SetVertices(vertices);
            poly->m_fillColor = c.fill;
            Give(*poly, c.look);
            poly->Update(true, 0);

            ExpectedInk expected({path.zoom, kCanvasOrigin}, kPaper);
            // A line of width 0 is drawn in the fill colour, as thin as the screen allows.
            const COLORREF colour = c.look.width == 0 ? c.fill : c.look.colour;
            if (Drawn(colour)) {
                const LinePen pen{Shown(colour, c.look.drawingStyle), c.look.width,
                                  c.look.lineStyle};
                const int last = int(vertices.size()) - 2;
                for (int i = 0; i <= last; ++i) {
                    const QPointF a(vertices[size_t(i)].x, vertices[size_t(i)].y);
                    const QPointF b(vertices[size_t(i) + 1].x, vertices[size_t(i) + 1].y);
                    int heads = 0;
                    if (!c.closed && i == 0) {
                        heads |= c.look.arrowhead & clsBaseLineObj::kArrowStart;
                    }
                    if (!c.closed && i == last) {
                        heads |= c.look.arrowhead & clsBaseLineObj::kArrowEnd;
                    }
                    AddArrowedLine(expected, a, b, heads, c.look.head, pen);
                }
            }
            EXPECT_THAT(expected.Differences(expected.Drawn(*poly, view)), ::testing::IsEmpty());
        }
    }
}

TEST_F(LineStylesDrawn, StraightLineKeepsEachHeadAtTheEndItWasDrawnFromInEveryDirection) {
    const Head block{kArrowBlock, 20, 20};
    for (const Direction& d : kDirections) {
        for (int ends : {clsBaseLineObj::kArrowStart, clsBaseLineObj::kArrowEnd}) {
            SCOPED_TRACE(std::string("drawn ") + d.what + ", head " + kEndNames[ends]);
            clsLineObj* line = Add<clsLineObj>(Rect(30, 40, 130, 120));
            line->m_link.m_cornerCode = d.corner;
            line->m_link.m_swap = d.swap;
            Give(*line, {"", ends, block, 3});
            ExpectedInk expected({150, kCanvasOrigin}, kPaper);
            AddArrowedLine(expected, d.from, d.to, ends, block,
                           {platform::ToQColor(kInk), 3, clsLumenObj::kSolid});
            EXPECT_THAT(expected.Differences(expected.Drawn(*line, view)), ::testing::IsEmpty());
        }
    }
}

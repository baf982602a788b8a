#pragma once
// Arrowed lines: where an arrowhead's corners lie, how far the shaft stops short of the
// end so that the stroked tip lands on the end point, and the drawing of the shaft and
// the five arrowhead shapes with anti-aliasing. All points are whole pixels; every
// computed coordinate is truncated toward zero.

#include "platform/Color.h"
#include "platform/Geometry.h"

class QPainter;

enum ArrowType {
    kArrowOpen = 1,
    kArrowStealth = 2,
    kArrowBlock = 3,
    kArrowHollow = 4,
    kArrowOval = 5
};
// Where DrawArrowLine puts heads: at the first point, at the second, or (any other value)
// at both.
enum ArrowEnds { kArrowAtFirst = 0, kArrowAtSecond = 1, kArrowAtBoth = 2 };

// The point at distance d from b towards a that moves a head outlined with a pen of
// width C (mitre joins) so its stroked tip lies on b: d = (C / 2) / sin(atan2(B / 2, A)).
platform::Point GetArrowShaftEnd(platform::Point a, platform::Point b, int A, int B, int C);
// The head whose tip is b and which points away from a: tip, then its two corners A
// behind the tip and B apart; *baseMiddle := the middle of the corners, one pixel down.
void BuildArrowHeadPoints(platform::Point out[3], platform::Point* baseMiddle, platform::Point a,
                          platform::Point b, int A, int B);
// The point A / 2 from b towards a: where a stealth head's notch lies.
platform::Point GetArrowHeadOffset(platform::Point a, platform::Point b, int A);

// Draws one head of the type (ArrowType) from its three points; inner is the notch of a
// stealth head. Pen width C, colour with the alpha byte.
bool DrawArrowHead(QPainter& painter, const platform::Point points[3], platform::Point inner,
                   platform::COLORREF color, int type, int B, int C, int alpha);
// Draws the shaft from p1 to p2 with round caps and the dash code (true), or with dot
// set a dot of diameter A centred A / 2 from p2 towards p1 in its place (false).
bool DrawCappedLine(QPainter& painter, platform::Point p1, platform::Point p2,
                    platform::COLORREF color, int A, int B, bool dot, int C, int alpha,
                    int dashCode);
// Draws the line from p1 to p2 with heads at the ends named (ArrowEnds); returns 0.
int DrawArrowLine(QPainter& painter, platform::Point p1, platform::Point p2,
                  platform::COLORREF color, int type, int ends, int A, int B, int C, int alpha,
                  int dashCode, bool dot);

// The size w by h scaled by one factor to fit the box, larger or smaller. A zero side
// scales by the other side alone; a size without either side stays empty.
platform::Size ScaleSizeToFit(int w, int h, int boxWidth, int boxHeight);

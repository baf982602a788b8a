#pragma once
// The anti-aliased pens and the colour rules the drawing objects share: a colour is drawn
// only when it is real, the drawing style gives the pen's alpha, the line style its dash
// pattern, and a 1-pixel line is drawn as the thinnest line below 100 per cent zoom.

#include "platform/Color.h"
#include "platform/Geometry.h"

#include <QPen>

class QPainter;

// Dash codes of the smooth pens.
enum SmoothDash { kDashSolid = 0, kDashDash = 1, kDashDot = 2 };

// Neither none nor the animation's transparent colour.
bool IsRealColor(platform::COLORREF color);
// 255 for the opaque drawing style, 219 for the translucent one.
int AlphaForDrawingStyle(int drawingStyle);
// Solid, Dot and Dash line styles to their dash codes.
int DashCodeForLineStyle(int lineStyle);
// A GDI pen style (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside
// frame) as a Qt pen style.
Qt::PenStyle QtPenStyleOf(int penStyle);
// The width to draw: 1 becomes 0 (the thinnest line) while the zoom is below 100.
int EffectiveLineWidth(int width, int zoom);
// A pen of the colour with the alpha, the width (0: one device pixel) and round caps;
// dashed pens get flat dash ends, so that each dash keeps its length at any width.
QPen MakeSmoothPen(platform::COLORREF color, int alpha, double width, int dashCode);
// Corners mitred up to 30 line widths; a sharper one, such as a border or an outline of
// whole-pixel points turning back on itself, is bevelled rather than drawn as a spike.
void UseLimitedMitreJoins(QPen& pen);
QColor SmoothColor(platform::COLORREF color, int alpha);

// For its lifetime the painter draws anti-aliased with pixel centres on whole device
// coordinates, so that a 1-pixel line on a whole coordinate covers exactly one row of pixels.
class SmoothDrawingScope {
public:
    explicit SmoothDrawingScope(QPainter& painter);
    ~SmoothDrawingScope();
    SmoothDrawingScope(const SmoothDrawingScope&) = delete;
    SmoothDrawingScope& operator=(const SmoothDrawingScope&) = delete;

private:
    QPainter& m_painter;
};

class clsLumenObj;
// Where page coordinates start in the painter: the canvas origin of the object's view.
platform::Point CanvasOffset(const clsLumenObj& object);

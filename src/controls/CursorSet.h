#pragma once
// The program's own cursors by resource id, drawn as SVG (res/cursors) and rendered for the
// screen's pixel ratio: 171 open hand (the Select tool), 174 closed hand (dragging an
// object), 27912 open hand with a four-headed arrow (inside a multiple selection), 180
// crosshair (tools that draw a rectangle or line), 188 brush, 107 pencil; and the Image
// Editor's tools: 28145 cross (lines and figures), 28146 colour picker, 28147 pen, 28149
// airbrush, 28150 flood fill, 28151 eraser.

#include <QCursor>

class clsCursorSet {
public:
    enum Id : unsigned {
        kOpenHand = 171,
        kClosedHand = 174,
        kOpenHandMove = 27912,
        kCrosshair = 180,
        kBrush = 188,
        kPencil = 107,
        kPaintCross = 28145,
        kPaintPickColor = 28146,
        kPaintPen = 28147,
        kPaintAirbrush = 28149,
        kPaintFloodFill = 28150,
        kPaintEraser = 28151,
    };
    // The cursor of the id; the arrow for an id the program has no cursor for.
    static QCursor Get(unsigned id, qreal pixelRatio = 1.0);
    // True when the id is one of the program's own cursors.
    static bool Has(unsigned id);
};

#pragma once
// The painting steps of a page's background, in page coordinates of the painter: the
// frame and transparent colours, the grid marks and the transparency checkerboard.

#include "platform/Color.h"
#include "platform/Geometry.h"

class QImage;
class QPainter;

// Fills the rectangle with the colour (nothing for kColorNone).
void FillPageColor(QPainter& painter, const platform::Rect& rect, platform::COLORREF color);
// The colour the transparent parts of an exported frame take: the transparent colour,
// white when there is none.
platform::COLORREF TransparentFillColor(platform::COLORREF transColor);
// A red mark at every grid point of the rectangle: a small cross when the horizontal step
// is 5 or more, nothing for smaller steps.
void DrawGridMarks(QPainter& painter, const platform::Rect& rect, int gx, int gy);
// White with light grey 8 by 8 cells, the top-left cell grey.
void DrawCheckerboard(QPainter& painter, const platform::Rect& rect);
// The picture's pixels of the transparent colour (none: no pixel) show the checkerboard
// that starts at its top-left corner: what a GIF file of it shows as transparent.
void ShowTransparentAsCheckerboard(QImage& picture, platform::COLORREF transColor);
// Whether the frame shows the checkerboard: both frame colours none, or the first one
// transparent and the second transparent or none, or the first none and the second
// transparent.
bool ShowsTransparencyCheckerboard(platform::COLORREF first, platform::COLORREF second,
                                   platform::COLORREF transColor);

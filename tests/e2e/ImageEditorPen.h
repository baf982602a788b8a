#pragma once
// A user's edit in the Image Editor, kept apart from the page's drawing tools whose names
// the paint tools share.

#include <QPoint>

class QDialog;

// In the open Image Editor: the Pen chosen on its Tools bar, a stroke from one picture
// point to the other on the picture's view, then OK.
void DrawPenStrokeAndAccept(QDialog* dialog, QPoint from, QPoint to);
// The same with the tool of the Tools bar's command (a drag from one point to the other,
// a click at the first for a fill), which the bar shows where it can be clicked and checks
// once chosen.
void DrawWithToolAndAccept(QDialog* dialog, unsigned tool, QPoint from, QPoint to);

#pragma once
// A user's edit in the Image Editor, kept apart from the page's drawing tools whose names
// the paint tools share.

#include <QPoint>

class QDialog;

// In the open Image Editor: the Pen chosen on its Tools bar, a stroke from one picture
// point to the other on the picture's view, then OK.
void DrawPenStrokeAndAccept(QDialog* dialog, QPoint from, QPoint to);

#pragma once
// A user's edit in the Image Editor, kept apart from the page's drawing tools whose names
// the paint tools share.

#include <QPoint>

class QDialog;

// In the open Image Editor: the Pen chosen on its Tools bar, a stroke from one picture
// point to the other, then OK.
void DrawStrokeAndAccept(QDialog* dialog, QPoint from, QPoint to);

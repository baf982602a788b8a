#pragma once
// A user's edit in the Image Editor, kept apart from the page's drawing tools whose names
// the paint tools share.

#include <QImage>
#include <QPoint>
#include <functional>
#include <vector>

class QDialog;

// In the open Image Editor: the Pen chosen on its Tools bar, a stroke from one picture
// point to the other on the picture's view, then OK.
void DrawPenStrokeAndAccept(QDialog* dialog, QPoint from, QPoint to);
// The same with the tool of the Tools bar's command (a drag from one point to the other,
// a click at the first for a fill), which the bar shows where it can be clicked and checks
// once chosen; then the buttons of the further commands (Undo, Redo) clicked in turn before
// OK. Whether the drawing changed the picture in the editor goes to *drawn when given.
void DrawWithToolAndAccept(QDialog* dialog, unsigned tool, QPoint from, QPoint to,
                           const std::vector<unsigned>& then = {}, bool* drawn = nullptr);
// In the open Image Editor: the Pen chosen on its Tools bar and one stroke through the
// picture points, the hand held down from the first to the last, with the call before each
// move; the picture as the stroke left it, then OK.
QImage DrawPenThroughAndAccept(QDialog* dialog, const std::vector<QPoint>& points,
                               const std::function<void()>& beforeEachMove);

#pragma once
// Keeping a window on the screen: the work area of the screen a window goes to, the border
// the window manager draws round a window, and a window's frame (the window with that
// border) fitted to the work area, moved and made smaller where it must be.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The work area of the screen that holds the point; of the window's screen when none does.
QRect WorkAreaAt(QPoint point, const QWidget& window);
// The border round a shown window, as far as the program knows it yet; none before the
// window manager has framed the window.
QMargins OwnFrame(const QWidget& window);
// The width and the height the border adds to a window.
QSize BorderSize(const QMargins& margins);
// The corner of a window of the size moved by as little as it takes for the window to lie
// in the work area (to its top left where it is larger).
QPoint CornerInWork(QPoint corner, QSize frame, const QRect& work);
// The frame fitted to the work area: the window inside the border at least the smallest
// size and no larger than the work area leaves room for, then moved by as little as it
// takes for the whole frame to lie in the work area.
QRect FrameInWork(const QRect& frame, QSize border, QSize smallest, const QRect& work);

/*
 * Fits window frames to a screen's work area, shrinking first and moving second, because the
 * position depends on the final size.
 */
#include "common/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

QRect WorkAreaAt(QPoint point, const QWidget& window) {
    const QScreen* at = QGuiApplication::screenAt(point);
    if (at == nullptr) {
        at = window.screen();
    }
    if (at == nullptr) {
        at = QGuiApplication::primaryScreen();
    }
    // Without any screen a fixed 1024 by 768 area is used.
    return at != nullptr ? at->availableGeometry() : QRect(0, 0, 1024, 768);
}

QMargins OwnFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr && window.isVisible() ? handle->frameMargins() : QMargins();
}

QSize BorderSize(const QMargins& margins) {
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QPoint CornerInWork(QPoint corner, QSize frame, const QRect& work) {
    // QRect's right() is left + width - 1, hence the + 1. The outer max lets the top left win for
    // an oversized frame.
    return QPoint(std::max(work.left(), std::min(corner.x(), work.right() + 1 - frame.width())),
                  std::max(work.top(), std::min(corner.y(), work.bottom() + 1 - frame.height())));
}

QRect FrameInWork(const QRect& frame, QSize border, QSize smallest, const QRect& work) {
    const QSize room = (work.size() - border).expandedTo(QSize(1, 1));
    // The room is applied last, so it overrules the smallest size. In a 1024-wide area with a
    // 10-wide border, a 1200-wide frame has 1190 inside, cut to 1014.
    const QSize inside = (frame.size() - border).expandedTo(smallest).boundedTo(room);
    const QSize outer = inside + border;
    return QRect(CornerInWork(frame.topLeft(), outer, work), outer);
}

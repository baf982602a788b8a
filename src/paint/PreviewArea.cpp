/*
 * Paints a background and a one-pixel frame, then lets the owner's function draw over them.
 */
#include "paint/PreviewArea.h"

#include <QPainter>

clsPreviewArea::clsPreviewArea(const QColor& background, QSize minimum, Painter paint,
                               QWidget* parent)
    : QWidget(parent), m_background(background), m_paint(std::move(paint)) {
    setMinimumSize(minimum);
}

void clsPreviewArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The function must not be empty; it gets the whole area, frame included.
    m_paint(painter, rect());
}

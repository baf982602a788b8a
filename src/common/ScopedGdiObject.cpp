/*
 * Saves the painter's pen or brush before setting a new one, and clears the painter pointer on
 * restoring so the destructor does not restore twice. The painter must outlive the scope object
 * unless Restore was called first.
 */
#include "common/ScopedGdiObject.h"

#include <QPainter>

clsScopedPen::clsScopedPen(QPainter& painter, platform::COLORREF color)
    : m_painter(&painter), m_previous(painter.pen()), m_color(color) {
    QPen pen(platform::ToQColor(color), 1, Qt::SolidLine);
    // A cosmetic pen keeps its one-pixel width when the painter is scaled.
    pen.setCosmetic(true);
    painter.setPen(pen);
}

void clsScopedPen::Restore() {
    if (m_painter) {
        m_painter->setPen(m_previous);
        m_painter = nullptr;
    }
}

clsScopedBrush::clsScopedBrush(QPainter& painter, platform::COLORREF color)
    : m_painter(&painter), m_previous(painter.brush()) {
    SetColor(color);
}

void clsScopedBrush::SetColor(platform::COLORREF color) {
    // After Restore the painter is no longer this object's to change.
    if (!m_painter) {
        return;
    }
    m_painter->setBrush(platform::IsColorNone(color) ? QBrush(Qt::NoBrush)
                                                     : QBrush(platform::ToQColor(color)));
}

void clsScopedBrush::Restore() {
    if (m_painter) {
        m_painter->setBrush(m_previous);
        m_painter = nullptr;
    }
}

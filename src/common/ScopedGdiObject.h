#pragma once
// Scope-bound pen and brush: each sets a solid pen or brush of a colour on a painter
// and puts the painter's previous one back when the scope ends (or on Restore).

#include "platform/Color.h"

#include <QBrush>
#include <QPen>

class QPainter;

class clsScopedPen {
public:
    // A solid pen one pixel wide of the colour.
    clsScopedPen(QPainter& painter, platform::COLORREF color);
    clsScopedPen(const clsScopedPen&) = delete;
    clsScopedPen& operator=(const clsScopedPen&) = delete;
    ~clsScopedPen() { Restore(); }

    platform::COLORREF GetPenColor() const { return m_color; }
    // Puts the previous pen back; later calls do nothing.
    void Restore();

private:
    QPainter* m_painter;
    QPen m_previous;
    platform::COLORREF m_color;
};

class clsScopedBrush {
public:
    // A solid brush of the colour, or no brush for the none colour.
    clsScopedBrush(QPainter& painter, platform::COLORREF color);
    clsScopedBrush(const clsScopedBrush&) = delete;
    clsScopedBrush& operator=(const clsScopedBrush&) = delete;
    ~clsScopedBrush() { Restore(); }

    // Replaces the brush by the same rule; the brush put back at the end stays the one
    // the painter had before the scope began.
    void SetColor(platform::COLORREF color);
    // Puts the previous brush back; later calls do nothing.
    void Restore();

private:
    QPainter* m_painter;
    QBrush m_previous;
};

/*
 * Implements the integer arithmetic behind the page geometry: a rounding multiply-divide, the
 * rectangle operations and the explicit conversions to and from Qt's types.
 */
#include "platform/Geometry.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cstdlib>

namespace platform {

int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const int64_t num = std::llabs(product);
    const int64_t den = std::llabs(static_cast<int64_t>(c));
    // Half the divisor is added to magnitudes and the sign put back afterwards, so halves move
    // away from zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 * 1 / 2 gives -4.
    int64_t q = (num + den / 2) / den;
    if (negative) {
        q = -q;
    }
    // A quotient outside int also answers -1, so a caller cannot tell these failures from a true
    // result of -1.
    if (q > INT32_MAX || q < INT32_MIN) {
        return -1;
    }
    return static_cast<int>(q);
}

QPoint Point::ToQPoint() const {
    return QPoint(x, y);
}
Point Point::FromQPoint(const QPoint& p) {
    return {p.x(), p.y()};
}
QSize Size::ToQSize() const {
    return QSize(cx, cy);
}
Size Size::FromQSize(const QSize& s) {
    return {s.width(), s.height()};
}

void Rect::NormalizeRect() {
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
}

void Rect::InflateRect(int dx, int dy) {
    left -= dx;
    top -= dy;
    right += dx;
    bottom += dy;
}

void Rect::OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

bool Rect::IntersectRect(const Rect& a, const Rect& b) {
    // Built in a local first, so that a or b may be this rectangle itself.
    Rect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom));
    if (a.IsRectEmpty() || b.IsRectEmpty() || r.IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    *this = r;
    return true;
}

Rect Rect::Hull(const Rect& a, const Rect& b) {
    return Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
}

bool Rect::UnionRect(const Rect& a, const Rect& b) {
    if (a.IsRectEmpty() && b.IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    if (a.IsRectEmpty()) {
        *this = b;
    } else if (b.IsRectEmpty()) {
        *this = a;
    } else {
        *this = Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom));
    }
    return true;
}

QRect Rect::ToQRect() const {
    return QRect(left, top, Width(), Height());
}
Rect Rect::FromQRect(const QRect& r) {
    // Adds the width to the left edge, since QRect's right() would be one short of the exclusive
    // edge.
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

} // namespace platform

#pragma once
// Point, size and rectangle value types with the conventions of the stored files and
// of the page coordinates: a rectangle's right and bottom edges are exclusive.
// QRect's right() is inclusive, so conversions are explicit and never implicit.

#include <cstdint>

class QPoint;
class QSize;
class QRect;

namespace platform {

// 64-bit (a * b) / c rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

struct Point {
    int x = 0;
    int y = 0;

    constexpr Point() = default;
    constexpr Point(int px, int py) : x(px), y(py) {}

    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    friend constexpr bool operator==(Point, Point) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    constexpr Point operator-() const { return {-x, -y}; }

    QPoint ToQPoint() const;
    static Point FromQPoint(const QPoint& p);
};

struct Size {
    int cx = 0;
    int cy = 0;

    constexpr Size() = default;
    constexpr Size(int w, int h) : cx(w), cy(h) {}
    friend constexpr bool operator==(Size, Size) = default;

    QSize ToQSize() const;
    static Size FromQSize(const QSize& s);
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr Rect(Point topLeft, Size size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {
    }
    constexpr Rect(Point topLeft, Point bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr Size GetSize() const { return {Width(), Height()}; }
    constexpr Point TopLeft() const { return {left, top}; }
    constexpr Point BottomRight() const { return {right, bottom}; }
    constexpr Point CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    // Empty when it has no positive width or height.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // Null when all four values are zero.
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Inside when left <= x < right and top <= y < bottom.
    constexpr bool PtInRect(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    void SetRect(int l, int t, int r, int b) { *this = Rect(l, t, r, b); }
    void SetRectEmpty() { *this = Rect(); }
    // Swaps the edges so that left <= right and top <= bottom.
    void NormalizeRect();
    void InflateRect(int dx, int dy);
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void OffsetRect(int dx, int dy);
    void OffsetRect(Point d) { OffsetRect(d.x, d.y); }
    // The overlap of a and b; an empty overlap yields the all-zero rectangle and false.
    bool IntersectRect(const Rect& a, const Rect& b);
    // The smallest rectangle holding both; empty inputs are ignored. False when both are empty.
    bool UnionRect(const Rect& a, const Rect& b);
    // The smallest rectangle holding both, also when one of them is flat (a straight line's
    // rectangle has no height or no width): no input is ignored.
    static Rect Hull(const Rect& a, const Rect& b);

    // QRect(left, top, width, height); the inclusive right() of QRect is right - 1.
    QRect ToQRect() const;
    static Rect FromQRect(const QRect& r);
};

} // namespace platform

/*
 * Works out where a selected object's handles lie and which part of it a page point hits. HitTest
 * narrows down in steps: the rectangle from GetTrueRect, then the squares of the handles that
 * GetHandleMask lets through, then the body. Nothing here changes the tracker, and zoom affects
 * only the first step.
 */
#include "layout/ObjRotTracker.h"

#include <cstdlib>

using platform::Point;
using platform::Rect;

Rect clsObjRotTracker::GetTrueRect(int zoom) const {
    Rect r = m_rect;
    if (m_nStyle != 0 && zoom > 0) {
        // Handle size 5 gives 12 page pixels at zoom 50 and 3 at zoom 200.
        const int grow = platform::MulDiv(m_nHandleSize + 1, 100, zoom);
        r.InflateRect(grow, grow);
    }
    return r;
}

unsigned clsObjRotTracker::GetHandleMask() const {
    unsigned mask = 0x0F;
    // Bits 4 and 6 are the top and bottom middles. With handle size 5 the width must be at least
    // 20, as 20 - 15 > 4.
    if (std::abs(m_rect.Width()) - 3 * m_nHandleSize > 4) {
        mask |= 0x50;
    }
    if (std::abs(m_rect.Height()) - 3 * m_nHandleSize > 4) {
        mask |= 0xA0;
    }
    return mask;
}

Rect clsObjRotTracker::GetHandleRect(int handle) const {
    Rect outer = m_rect;
    outer.NormalizeRect();
    // Leaves each corner square one pixel over the rectangle: size 5 and left 100 give 96 to 101,
    // before the widening below.
    outer.InflateRect(m_nHandleSize - 1, m_nHandleSize - 1);
    const int size = m_nHandleSize;
    const int midX = outer.left + (outer.Width() - size) / 2;
    const int midY = outer.top + (outer.Height() - size) / 2;
    Point corner;
    switch (handle) {
    case 0:
        corner = {outer.left, outer.top};
        break;
    case 1:
        corner = {outer.right - size, outer.top};
        break;
    case 2:
        corner = {outer.right - size, outer.bottom - size};
        break;
    case 3:
        corner = {outer.left, outer.bottom - size};
        break;
    case 4:
        corner = {midX, outer.top};
        break;
    case 5:
        corner = {outer.right - size, midY};
        break;
    case 6:
        corner = {midX, outer.bottom - size};
        break;
    default:
        corner = {outer.left, midY};
        break;
    }
    Rect square(corner, platform::Size(size, size));
    if (square.Width() < 8) {
        square.InflateRect(1, 1);
    }
    return square;
}

int clsObjRotTracker::HitTest(Point pt, int zoom) const {
    Rect trueRect = GetTrueRect(zoom);
    trueRect.NormalizeRect();
    if (!trueRect.PtInRect(pt)) {
        return kHitNothing;
    }
    if ((m_nStyle & (kHandlesInside | kHandlesOutside)) == 0) {
        return kHitMiddle;
    }
    const unsigned mask = GetHandleMask();
    // Where squares overlap the lowest number wins, so corners come before edge middles.
    for (int handle = 0; handle < 8; ++handle) {
        if ((mask & (1u << handle)) != 0 && GetHandleRect(handle).PtInRect(pt)) {
            return handle;
        }
    }
    if ((m_nStyle & kHatchedBorder) == 0) {
        Rect inside = m_rect;
        inside.NormalizeRect();
        inside.InflateRect(1, 1);
        if (inside.PtInRect(pt)) {
            return kHitMiddle;
        }
    }
    return kHitNothing;
}

Point clsObjRotTracker::GetBoundsCenter() const {
    return {m_rectBounds.left + m_rectBounds.Width() / 2,
            m_rectBounds.top + m_rectBounds.Height() / 2};
}

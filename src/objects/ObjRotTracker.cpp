/*
 * Does the geometry of selecting, resizing, moving and rotating a layout object: where handles
 * lie, what a point hits, how a dragged rectangle is corrected and which outline shows the result.
 * Handles 0 to 3 are the corners clockwise from top left, 4 to 7 the top, right, bottom and left
 * sides, and bit n of a handle mask stands for handle n. Zoom and canvas origin turn the page
 * coordinates of m_rect into device ones. The outline methods scale or turn centre-relative points
 * around the centre of m_rectBounds.
 */
#include "objects/ObjRotTracker.h"

#include "objects/GroupInfo.h"
#include "objects/LayoutViewServices.h"
#include "objects/LumenObj.h"
#include "objects/ObjArray.h"
#include "objects/ObjUtil.h"
#include "platform/Color.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <numbers>

using platform::Point;
using platform::Rect;

namespace {

constexpr Point kSeparator = clsLumenObj::kOutlineSeparator;

} // namespace

// Points px and py at the edges of r that the handle moves, so a caller can change them in place.
// A side handle leaves the other axis null, an unknown handle both; handle 8 gives the top left
// corner, as 0 does.
void HandleEdges(Rect& r, int handle, int** px, int** py) {
    *px = nullptr;
    *py = nullptr;
    switch (handle) {
    case 0:
    case 8:
        *px = &r.left;
        *py = &r.top;
        break;
    case 1:
        *px = &r.right;
        *py = &r.top;
        break;
    case 2:
        *px = &r.right;
        *py = &r.bottom;
        break;
    case 3:
        *px = &r.left;
        *py = &r.bottom;
        break;
    case 4:
        *py = &r.top;
        break;
    case 5:
        *px = &r.right;
        break;
    case 6:
        *py = &r.bottom;
        break;
    case 7:
        *px = &r.left;
        break;
    default:
        break;
    }
}

void EnforceMinimumSize(Rect& r, int handle, platform::Size minimum, bool allowInvert) {
    int* px = nullptr;
    int* py = nullptr;
    HandleEdges(r, handle, &px, &py);
    if (px) {
        const int width = r.Width();
        // The dragged edge moves and the opposite one stays. With allowInvert, left 103, right 100
        // and a minimum of 10 give width -3, sign -1 and left 110, still inverted; without it the
        // sign is -3 / -3 = 1 and left becomes 90, upright again. A width of 0 takes sign 1, which
        // avoids dividing by zero.
        const int absWidth = allowInvert ? std::abs(width) : width;
        if (absWidth < minimum.cx) {
            const int sign = absWidth != 0 ? width / absWidth : 1;
            if (px == &r.left) {
                r.left = r.right - sign * minimum.cx;
            } else {
                r.right = r.left + sign * minimum.cx;
            }
        }
    }
    if (py) {
        const int height = r.Height();
        const int absHeight = allowInvert ? std::abs(height) : height;
        if (absHeight < minimum.cy) {
            const int sign = absHeight != 0 ? height / absHeight : 1;
            if (py == &r.top) {
                r.top = r.bottom - sign * minimum.cy;
            } else {
                r.bottom = r.top + sign * minimum.cy;
            }
        }
    }
}

// Places the square outside the rectangle with one unit of overlap: at a handle size of 6 a left
// edge of 0 gives a square from -5 to 1, which the step for squares under 8 widens to -6 to 2. The
// handle must be 0 to 8, since it indexes the flip tables.
Rect BaseHandleSquare(const Rect& rect, int handle, int handleSize) {
    Rect outer = rect;
    outer.NormalizeRect();
    outer.InflateRect(handleSize - 1, handleSize - 1);
    // A rectangle running from another corner names its handles from that corner.
    if (rect.left > rect.right) {
        // Swaps left and right: 0 with 1, 2 with 3, 5 with 7. When both axes are inverted the
        // tables act in turn, so handle 0 becomes 1 and then 2, the opposite corner.
        static constexpr int kFlipX[] = {1, 0, 3, 2, 4, 7, 6, 5, 8};
        handle = kFlipX[handle];
    }
    if (rect.top > rect.bottom) {
        static constexpr int kFlipY[] = {3, 2, 1, 0, 6, 5, 4, 7, 8};
        handle = kFlipY[handle];
    }
    const int size = handleSize;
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

LayoutViewServices* clsObjRotTracker::GetObjectView() const {
    return m_pObject ? m_pObject->GetView() : nullptr;
}

int clsObjRotTracker::Zoom() const {
    const LayoutViewServices* view = GetObjectView();
    return view ? view->GetZoom() : 100;
}

Point clsObjRotTracker::CanvasOrigin() const {
    const LayoutViewServices* view = GetObjectView();
    return view ? view->GetCanvasOrigin() : Point();
}

Rect clsObjRotTracker::ToDevice(const Rect& rect) const {
    const int zoom = Zoom();
    Rect r(ScaleByZoom(rect.TopLeft(), zoom), ScaleByZoom(rect.BottomRight(), zoom));
    r.OffsetRect(CanvasOrigin());
    return r;
}

Rect clsObjRotTracker::GetTrueRect(int zoom) const {
    Rect r = m_rect;
    if (m_nStyle != 0 && zoom > 0) {
        // Dividing by the zoom keeps the margin's size on screen: a handle size of 6 at zoom 50
        // gives 7 * 100 / 50 = 14 page units.
        const int grow = platform::MulDiv(m_nHandleSize + 1, 100, zoom);
        r.InflateRect(grow, grow);
    }
    return r;
}

// A line outside a group has just two handles: 0x05 is 0 and 2, 0x0A is 1 and 3, 0xA0 the right
// and left sides, 0x50 the top and bottom. Other objects have the four corners, plus side handles
// where the edge has room for three squares and more than 4 units besides; at a handle size of 6
// that starts at 23.
unsigned clsObjRotTracker::GetHandleMask() const {
    if (m_pObject && m_pObject->IsLineShape() && m_pObject->m_groupId < 0) {
        switch (m_pObject->GetLineCornerCode()) {
        case 0:
            return 0x05;
        case 2:
            return 0x0A;
        case 6:
            return 0xA0;
        case 8:
            return 0x50;
        default:
            break;
        }
    }
    unsigned mask = 0x0F;
    if (std::abs(m_rect.Width()) - 3 * m_nHandleSize > 4) {
        mask |= 0x50;
    }
    if (std::abs(m_rect.Height()) - 3 * m_nHandleSize > 4) {
        mask |= 0xA0;
    }
    return mask;
}

unsigned clsObjRotTracker::GetDrawHandleMask() const {
    const int zoom = Zoom();
    if ((m_pObject && m_pObject->IsLineShape()) || zoom == 100) {
        return GetHandleMask();
    }
    unsigned mask = 0x0F;
    // Below zoom 100, or for an object with its own group info, the corners are drawn alone. Above
    // it the room is measured on screen: a width of 12 at zoom 200 counts as 24, and 24 - 18 = 6
    // is enough at a handle size of 6.
    if (zoom >= 100 && !(m_pObject && m_pObject->GetOwnGroupInfo())) {
        const int w = platform::MulDiv(std::abs(m_rect.Width()), zoom, 100);
        const int h = platform::MulDiv(std::abs(m_rect.Height()), zoom, 100);
        if (w - 3 * m_nHandleSize > 4) {
            mask |= 0x50;
        }
        if (h - 3 * m_nHandleSize > 4) {
            mask |= 0xA0;
        }
    }
    return mask;
}

Rect clsObjRotTracker::GetHandleRect(int handle) const {
    return BaseHandleSquare(m_rect, handle, m_nHandleSize);
}

Rect clsObjRotTracker::GetHandleRect(int handle, bool device) const {
    Rect square = GetHandleRect(handle);
    square.OffsetRect(CanvasOrigin());
    if (Zoom() == 100) {
        return square;
    }
    const int w = square.Width();
    const int h = square.Height();
    const Rect q = device ? ToDevice(m_rect) : m_rect;
    // Top and left handles measure this gap from the top left, bottom and right ones from the
    // bottom right. With a width of 101 and a square of 8 the gap is 46: the top handle spans 46
    // to 54, the bottom one 47 to 55.
    const int x = NearestInt((q.right - q.left - w - 1) * 0.5);
    const int y = NearestInt((q.bottom - q.top - h - 1) * 0.5);
    const int L = q.left;
    const int T = q.top;
    const int R = q.right;
    const int B = q.bottom;
    switch (handle) {
    case 0:
        return {L - w, T - h, L, T};
    case 1:
        return {R, T - h, R + w, T};
    case 2:
        return {R, B, R + w, B + h};
    case 3:
        return {L - w, B, L, B + h};
    case 4:
        return {L + x, T - h, L + x + w, T};
    case 5:
        return {R, B - y - h, R + w, B - y};
    case 6:
        return {R - x - w, B, R - x, B + h};
    default:
        return {L - w, T + y, L, T + y + h};
    }
}

int clsObjRotTracker::HitTest(Point pt) const {
    Rect trueRect = GetTrueRect(Zoom());
    trueRect.NormalizeRect();
    if (!trueRect.PtInRect(pt)) {
        return kHitNothing;
    }
    if ((m_nStyle & (kHandlesInside | kHandlesOutside)) == 0) {
        return kHitMiddle;
    }
    return HitTestHandles(pt);
}

int clsObjRotTracker::HitTestHandles(Point pt) const {
    // Handles have a fixed size on screen, so they are tested in device coordinates, the body
    // below in page coordinates. Where squares overlap the lowest number wins, so corners go
    // before sides.
    const Point device = ScaleByZoom(pt, Zoom()) + CanvasOrigin();
    const unsigned mask = GetHandleMask();
    for (int handle = 0; handle < 8; ++handle) {
        if ((mask & (1u << handle)) != 0 && GetHandleRect(handle, true).PtInRect(device)) {
            return handle;
        }
    }
    if ((m_nStyle & kHatchedBorder) == 0) {
        Rect inside = m_rect;
        inside.NormalizeRect();
        // Gives a rectangle without width or height, such as that of a level line, an area that
        // can be hit.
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

void clsObjRotTracker::DrawHandles(QPainter& painter, const HandleColors& colors, bool freeRotate,
                                   bool viewHasSelection) {
    if ((m_nStyle & (kHandlesInside | kHandlesOutside)) == 0) {
        return;
    }
    // GetHandleRect and both mask methods read m_rect, so the group's frame stands in for it while
    // drawing and must be put back before returning. A grouped object without its own group info
    // draws no handles.
    const Rect saved = m_rect;
    if (m_pObject && m_pObject->m_groupId >= 0) {
        const clsGroupInfo* group = m_pObject->GetOwnGroupInfo();
        if (!group) {
            return;
        }
        m_rect = group->m_groupFrame;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (freeRotate) {
        painter.setPen(QPen(platform::ToQColor(colors.alternatePen), 0));
        painter.setBrush(platform::ToQColor(colors.alternateFill));
        const unsigned mask = GetHandleMask();
        for (int handle = 0; handle < 8; ++handle) {
            if ((mask & (1u << handle)) != 0) {
                const Rect r = GetHandleRect(handle, true);
                painter.drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
            }
        }
    } else {
        const bool alternate = (m_nStyle & kAlternateColors) != 0;
        painter.setPen(QPen(platform::ToQColor(alternate ? colors.alternatePen : colors.pen), 0));
        const unsigned mask = GetDrawHandleMask();
        for (int handle = 0; handle < 8; ++handle) {
            if ((mask & (1u << handle)) == 0) {
                continue;
            }
            const bool highlight =
                !viewHasSelection && (m_nStyle & (1u << (kHighlightShift + handle))) != 0;
            const uint32_t fill = highlight   ? colors.highlightFill
                                  : alternate ? colors.alternateFill
                                              : colors.fill;
            const Rect r = GetHandleRect(handle, true);
            painter.setBrush(platform::ToQColor(fill));
            // A one pixel pen in Qt reaches a pixel beyond the given width and height, so one less
            // keeps the outline within the handle's square.
            painter.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
        }
    }
    painter.restore();
    m_rect = saved;
}

// Corrects the dragged page rectangle in place; m_pObject must be set. Snapping comes before the
// aspect ratio, so the side worked out from the ratio follows the snapped one and may itself lie
// off the grid. Alt turns off edge snapping, but not the cell snapping of a move.
void clsObjRotTracker::AdjustPageRect(int handle, Rect* r, Qt::KeyboardModifiers modifiers,
                                      const GridSnap& grid, bool inserting) {
    const bool connector = m_pObject->IsLineShape();
    const bool skipSnap = inserting && m_pObject->GetLineEndLink() && grid.cellMode;
    if (!skipSnap) {
        if (grid.cellMode && handle == kHitMiddle) {
            SnapRectToGrid(grid.x, grid.y, r);
        } else if (!(modifiers & Qt::AltModifier)) {
            SnapEdgesToGrid(grid.x, grid.y, handle, r);
        }
    }
    const bool keepAspect = (modifiers & Qt::ShiftModifier) != 0 || (m_dAngle != 0.0 && !connector);
    if (keepAspect && handle != kHitMiddle) {
        if (connector) {
            switch (handle) {
            case 0: {
                const Point p = ConstrainLineEnd(r->right, r->bottom, r->left, r->top);
                r->left = p.x;
                r->top = p.y;
                break;
            }
            case 1: {
                const Point p = ConstrainLineEnd(r->left, r->bottom, r->right, r->top);
                r->right = p.x;
                r->top = p.y;
                break;
            }
            case 2: {
                const Point p = ConstrainLineEnd(r->left, r->top, r->right, r->bottom);
                r->right = p.x;
                r->bottom = p.y;
                break;
            }
            case 3: {
                const Point p = ConstrainLineEnd(r->right, r->top, r->left, r->bottom);
                r->left = p.x;
                r->bottom = p.y;
                break;
            }
            default:
                break;
            }
        } else {
            // A starting rectangle without width or height has no aspect ratio to keep.
            const int oldWidth = m_rectLast.Width();
            const int oldHeight = m_rectLast.Height();
            // From a start of 200 by 100, a corner dragged to width 300 gives a height of 300 *
            // 100 / 200 = 150; multiplying first keeps the integer division from losing the ratio.
            // The top corners move the top edge to fit, while the top and bottom handles set the
            // right edge from the height.
            switch (handle) {
            case 0:
            case 1:
                if (oldWidth != 0) {
                    r->top = r->bottom - r->Width() * oldHeight / oldWidth;
                }
                break;
            case 2:
            case 3:
            case 5:
            case 7:
                if (oldWidth != 0) {
                    r->bottom = r->top + r->Width() * oldHeight / oldWidth;
                }
                break;
            case 4:
            case 6:
                if (oldHeight != 0) {
                    r->right = r->left + r->Height() * oldWidth / oldHeight;
                }
                break;
            default:
                break;
            }
        }
    }
    if (inserting) {
        m_pObject->OnTrackRect(handle, r);
    }
}

void clsObjRotTracker::SnapEdgesToGrid(int gx, int gy, int handle, Rect* rect) const {
    if (gx <= 0 || gy <= 0 || !m_pObject) {
        return;
    }
    // An unnamed object dragged by its bottom right corner counts as being inserted, so its
    // starting corner is snapped as well.
    const bool inserting = handle == 2 && m_pObject->GetName().isEmpty();
    const Rect saved = m_pObject->m_savedBoundRect;
    if (inserting || handle == 8 || handle == 0 || handle == 7 || handle == 3) {
        SnapToMultiple(&rect->left, gx);
    }
    // A move takes its size from the saved bounds, so snapping cannot change it: with left snapped
    // to 20 and a saved width of 57, right becomes 77.
    if (handle == 8) {
        rect->right = rect->left + saved.Width();
    } else if ((handle == 1 || handle == 5 || handle == 2) && rect->Width() != m_sizeMin.cx) {
        // Skipped at exactly the minimum width, where snapping could make the rectangle too narrow
        // again.
        SnapToMultiple(&rect->right, gx);
    }
    if (inserting || handle == 8 || handle == 0 || handle == 4 || handle == 1) {
        SnapToMultiple(&rect->top, gy);
    }
    if (handle == 8) {
        rect->bottom = rect->top + saved.Height();
    } else if ((handle == 3 || handle == 6 || handle == 2) && rect->Height() != m_sizeMin.cy) {
        SnapToMultiple(&rect->bottom, gy);
    }
}

void SnapRectToGrid(int gx, int gy, Rect* rect) {
    if (gx <= 0 || gy <= 0) {
        return;
    }
    const int width = rect->Width();
    const int height = rect->Height();
    // A size of about an even number of cells is centred on a grid line, an odd one in the middle
    // of a cell, so that the edges fall on the grid. With a grid of 20, a rectangle from 23 to 43
    // has offset 10: its centre 33 becomes 43, snaps to 40, and left is 40 - 10 - 10 = 20. The 3
    // is a tolerance: a width of 37 counts as two cells.
    const int hx = width - 3 >= gx && ((width + 3) / gx) % 2 == 0 ? 0 : gx / 2;
    const int hy = height - 3 >= gy && ((height + 3) / gy) % 2 == 0 ? 0 : gy / 2;
    const Point centre = rect->CenterPoint();
    int x = centre.x + hx;
    int y = centre.y + hy;
    SnapToMultiple(&x, gx);
    SnapToMultiple(&y, gy);
    rect->left = x - width / 2 - hx;
    rect->right = rect->left + width;
    rect->top = y - height / 2 - hy;
    rect->bottom = rect->top + height;
}

namespace {

// The outline of every member of the view's multiple selection in page coordinates, each
// stroke closed by a separator; or the object's own outline relative to its centre.
std::vector<Point> GatherOutline(const clsLumenObj& object, Point pageCentre) {
    LayoutViewServices* view = object.GetView();
    if (!view || view->GetSelectionList().IsEmpty()) {
        return object.GetOutlinePoints();
    }
    std::vector<Point> points;
    for (const clsLumenObj* member : view->GetSelectionList()) {
        const clsObjRotTracker* tracker = member->GetTracker();
        if (!tracker) {
            continue;
        }
        const Point centre = tracker->GetBoundsCenter();
        for (const Point& p : member->GetOutlinePoints()) {
            // The separator is a marker rather than a position, so it is copied unmoved. A member
            // centred at 150 with a point at -10 gives 40 relative to a page centre of 100.
            points.push_back(p == kSeparator ? p : centre + p - pageCentre);
        }
        if (points.empty() || points.back() != kSeparator) {
            points.push_back(kSeparator);
        }
    }
    return points;
}

} // namespace

std::vector<Point> clsObjRotTracker::SelectionOutline(const Rect& client) const {
    if (!m_pObject) {
        Rect r = client;
        r.NormalizeRect();
        return {r.TopLeft(), {r.right, r.top}, r.BottomRight(), {r.left, r.bottom}, r.TopLeft()};
    }
    // A starting rectangle without width or height gives that axis no scale.
    double sx =
        m_rectLast.Width() != 0 ? static_cast<double>(client.Width()) / m_rectLast.Width() : 1.0;
    double sy =
        m_rectLast.Height() != 0 ? static_cast<double>(client.Height()) / m_rectLast.Height() : 1.0;
    // Unless m_lineTracking is set the sign of the scale is dropped, so the outline is not
    // mirrored when an edge is dragged past its opposite.
    if (!m_pObject->m_lineTracking) {
        sx = std::fabs(sx);
        sy = std::fabs(sy);
    }
    int ox = client.left - m_rectLast.left;
    int oy = client.top - m_rectLast.top;
    // The points are relative to the centre, which moves by half the growth as well as by the
    // shift. From 0..100 to 20..220 that is 20 + 50 = 70, which takes a bounds centre of 50 to
    // 120, the middle of the new rectangle.
    if (sx != 1.0) {
        ox += (client.Width() - m_rectLast.Width()) / 2;
    }
    if (sy != 1.0) {
        oy += (client.Height() - m_rectLast.Height()) / 2;
    }
    const Point c = GetBoundsCenter();
    ox += c.x;
    oy += c.y;
    std::vector<Point> points = GatherOutline(*m_pObject, c);
    for (Point& p : points) {
        if (p == kSeparator) {
            continue;
        }
        const int x = sx != 1.0 ? static_cast<int>(p.x * sx + 0.5) : p.x;
        const int y = sy != 1.0 ? static_cast<int>(p.y * sy + 0.5) : p.y;
        p = {ox + x, oy + y};
    }
    return points;
}

std::vector<Point> clsObjRotTracker::RotatedOutline(const LayoutViewServices& view) const {
    if (!m_pObject) {
        return {};
    }
    // The bounds hold client coordinates while the rotation loop runs.
    const Point centre = GetBoundsCenter();
    std::vector<Point> points = GatherOutline(*m_pObject, view.ClientToDoc(centre));
    const double a = m_dAngle * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double scale = view.GetZoom() / 100.0;
    for (Point& p : points) {
        if (p == kSeparator) {
            continue;
        }
        // With y running down, a positive angle turns clockwise on screen: at 90 degrees and zoom
        // 200 the point (10, 0) becomes (0, 20), below the centre.
        const double x = (p.x * c - p.y * s) * scale;
        const double y = (p.x * s + p.y * c) * scale;
        p = {static_cast<int>(x + centre.x + 0.5), static_cast<int>(y + centre.y + 0.5)};
    }
    return points;
}

// Measures clockwise from the right, since y grows downwards: a point straight below the centre
// gives 90.
double clsObjRotTracker::GetAngleToPoint(int x, int y) const {
    const Point c = GetBoundsCenter();
    return NormalizeDegrees(std::atan2(y - c.y, x - c.x) * 180.0 / std::numbers::pi);
}

// Tells whether the dragged diagonal rises from bottom left to top right. For handles 0 and 2 a
// swapped axis toggles the answer: left 100, right 50 with top 0, bottom 80 gives true, and
// swapping both axes gives false. Handles 1 and 3 lie on the rising diagonal, so an upright
// rectangle gives true.
bool clsObjRotTracker::IsRectInverted(const Rect& rect) const {
    bool inverted = m_nLastHandle == kHitMiddle && m_pObject && m_pObject->GetLineCornerCode() == 2;
    switch (m_nLastHandle) {
    case 0:
    case 2:
        if (rect.left > rect.right) {
            inverted = !inverted;
        }
        if (rect.top > rect.bottom) {
            inverted = !inverted;
        }
        break;
    case 1:
    case 3:
        inverted = (rect.left >= rect.right) != (rect.top < rect.bottom);
        break;
    default:
        break;
    }
    return inverted;
}

// The counterpart of HitTest for a rectangle already in client coordinates, so no zoom or canvas
// origin is applied to it or to its handles.
int clsObjRotTracker::HitTestClient(const Rect& client, Point pt) const {
    Rect trueRect = client;
    trueRect.NormalizeRect();
    if ((m_nStyle & kHandlesOutside) != 0) {
        trueRect.InflateRect(m_nHandleSize - 1, m_nHandleSize - 1);
    }
    if (!trueRect.PtInRect(pt)) {
        return kHitNothing;
    }
    if ((m_nStyle & (kHandlesInside | kHandlesOutside)) != 0) {
        const unsigned mask = GetHandleMask();
        for (int handle = 0; handle < 8; ++handle) {
            if ((mask & (1u << handle)) != 0 &&
                BaseHandleSquare(client, handle, m_nHandleSize).PtInRect(pt)) {
                return handle;
            }
        }
    }
    if ((m_nStyle & kHatchedBorder) == 0 && (m_nStyle & kHandlesOutside) != 0) {
        Rect inside = client;
        inside.NormalizeRect();
        inside.InflateRect(1, 1);
        if (!inside.PtInRect(pt)) {
            return kHitNothing;
        }
    }
    return kHitMiddle;
}

// Turns the line to a multiple of 45 degrees around its fixed end. Adding pi gives the direction
// from the fixed end as 0 to 2 pi, cut into sectors of 22.5 degrees. From (0, 0), the point (100,
// 30) at about 17 degrees is in sector 0 and becomes (100, 0); (100, 60) at about 31 degrees is in
// sector 1 and becomes (100, 100).
Point ConstrainLineEnd(int fixedX, int fixedY, int movingX, int movingY) {
    const double pi = std::numbers::pi;
    const double theta = std::atan2(fixedY - movingY, fixedX - movingX) + pi;
    for (int sector = 0; sector <= 16; ++sector) {
        if (theta < sector * pi / 8 || theta > (sector + 1) * pi / 8) {
            continue;
        }
        // Opposite directions share a case. On the diagonals the longer axis is kept and the other
        // follows: cases 1 and 6 keep x, 2 and 5 keep y.
        switch (sector % 8) {
        case 0:
        case 7:
            return {movingX, fixedY};
        case 1:
            return {movingX, fixedY + movingX - fixedX};
        case 2:
            return {fixedX + movingY - fixedY, movingY};
        case 3:
        case 4:
            return {fixedX, movingY};
        case 5:
            return {fixedX + fixedY - movingY, movingY};
        default: // 6
            return {movingX, fixedY - movingX + fixedX};
        }
    }
    return {movingX, movingY};
}

// Moves the edges that the handle does not drag, so the dragged edge or corner stays where it is.
// Handle 0 with dx 5 and dy -3 turns right 50 into 55 and bottom 40 into 37. Values outside 0 to 7
// change nothing.
void ShiftFixedEdges(Rect* rect, int handle, int dx, int dy) {
    switch (handle) {
    case 0:
        rect->right += dx;
        rect->bottom += dy;
        break;
    case 1:
        rect->left += dx;
        rect->bottom += dy;
        break;
    case 2:
        rect->left += dx;
        rect->top += dy;
        break;
    case 3:
        rect->right += dx;
        rect->top += dy;
        break;
    case 4:
        rect->left += dx;
        rect->right += dx;
        rect->bottom += dy;
        break;
    case 5:
        rect->left += dx;
        rect->top += dy;
        rect->bottom += dy;
        break;
    case 6:
        rect->left += dx;
        rect->right += dx;
        rect->top += dy;
        break;
    case 7:
        rect->right += dx;
        rect->top += dy;
        rect->bottom += dy;
        break;
    default:
        break;
    }
}

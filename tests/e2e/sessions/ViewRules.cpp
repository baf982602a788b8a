#include "ViewRules.h"

#include "ModelAllowances.h"

#include <QFont>
#include <QFontMetrics>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

namespace rules {

namespace {

constexpr int kHandleSize = 7;
constexpr int kMiddle = 8;

// The handle squares of the view's trackers: a handle's square of the handle size at the
// corners and side middles of the rectangle grown by the size less one, named from the
// rectangle's own corners when it runs from another one, grown by one when narrower than 8.
Rect BaseHandleSquare(const Rect& rect, int handle) {
    Rect outer = rect;
    outer.NormalizeRect();
    outer.InflateRect(kHandleSize - 1, kHandleSize - 1);
    if (rect.left > rect.right) {
        static constexpr int kFlipX[] = {1, 0, 3, 2, 4, 7, 6, 5, 8};
        handle = kFlipX[handle];
    }
    if (rect.top > rect.bottom) {
        static constexpr int kFlipY[] = {3, 2, 1, 0, 6, 5, 4, 7, 8};
        handle = kFlipY[handle];
    }
    const int midX = outer.left + (outer.Width() - kHandleSize) / 2;
    const int midY = outer.top + (outer.Height() - kHandleSize) / 2;
    Point corner(outer.left, midY);
    switch (handle) {
    case 0:
        corner = Point(outer.left, outer.top);
        break;
    case 1:
        corner = Point(outer.right - kHandleSize, outer.top);
        break;
    case 2:
        corner = Point(outer.right - kHandleSize, outer.bottom - kHandleSize);
        break;
    case 3:
        corner = Point(outer.left, outer.bottom - kHandleSize);
        break;
    case 4:
        corner = Point(midX, outer.top);
        break;
    case 5:
        corner = Point(outer.right - kHandleSize, midY);
        break;
    case 6:
        corner = Point(midX, outer.bottom - kHandleSize);
        break;
    default:
        break;
    }
    Rect square(corner, platform::Size(kHandleSize, kHandleSize));
    if (square.Width() < 8) {
        square.InflateRect(1, 1);
    }
    return square;
}

// The handles an object answers: a free straight line its two ends (by its corners), any
// other object its corners, and its side middles where it is large enough.
unsigned HandleMask(const Object& object) {
    if (IsLine(object) && object.group < 0) {
        switch (object.corner) {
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
    const Rect r = Bounds(object);
    unsigned mask = 0x0F;
    if (std::abs(r.Width()) - 3 * kHandleSize > 4) {
        mask |= 0x50;
    }
    if (std::abs(r.Height()) - 3 * kHandleSize > 4) {
        mask |= 0xA0;
    }
    return mask;
}

// A handle's square on the screen: at 100 per cent the plain square; at other zooms squares
// of that size just outside the rectangle's corners and side middles on the screen.
Rect HandleRect(const Object& object, int handle, const ViewMap& view) {
    const Rect page = Bounds(object);
    Rect square = BaseHandleSquare(page, handle);
    if (view.zoom == 100) {
        square.OffsetRect(view.toClient(Point(0, 0)));
        return square;
    }
    const int w = square.Width();
    const int h = square.Height();
    const Rect q = view.ToClient(page);
    const int x = int(std::floor((q.right - q.left - w - 1) * 0.5 + 0.5));
    const int y = int(std::floor((q.bottom - q.top - h - 1) * 0.5 + 0.5));
    switch (handle) {
    case 0:
        return Rect(q.left - w, q.top - h, q.left, q.top);
    case 1:
        return Rect(q.right, q.top - h, q.right + w, q.top);
    case 2:
        return Rect(q.right, q.bottom, q.right + w, q.bottom + h);
    case 3:
        return Rect(q.left - w, q.bottom, q.left, q.bottom + h);
    case 4:
        return Rect(q.left + x, q.top - h, q.left + x + w, q.top);
    case 5:
        return Rect(q.right, q.bottom - y - h, q.right + w, q.bottom - y);
    case 6:
        return Rect(q.right - x - w, q.bottom, q.right - x, q.bottom + h);
    default:
        return Rect(q.left - w, q.top + y, q.left, q.top + y + h);
    }
}

// The tracker's test of a page point against a rectangle: outside its (grown) rectangle
// nothing; an unselected object is hit inside; a selected one at its handles first.
int TrackerHit(const Object& object, const Rect& rect, Point page, bool selected,
               const ViewMap& view) {
    Rect trueRect = rect;
    if (selected) {
        const int grow = platform::MulDiv(kHandleSize + 1, 100, view.zoom);
        trueRect.InflateRect(grow, grow);
    }
    trueRect.NormalizeRect();
    if (!trueRect.PtInRect(page)) {
        return -1;
    }
    if (!selected) {
        return kMiddle;
    }
    Object placed = object;
    placed.bounds = rect;
    const Point client = view.toClient(page);
    const unsigned mask = HandleMask(placed);
    for (int handle = 0; handle < 8; ++handle) {
        if ((mask & (1u << handle)) != 0 && HandleRect(placed, handle, view).PtInRect(client)) {
            return handle;
        }
    }
    Rect inside = rect;
    inside.NormalizeRect();
    inside.InflateRect(1, 1);
    return inside.PtInRect(page) ? kMiddle : -1;
}

bool PointNearSegment(Point p, Point a, Point b, int tolerance) {
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double tiny = std::numeric_limits<float>::min();
    double fx = 0.0;
    double fy = 0.0;
    if (std::abs(dx) < tiny) {
        fx = a.x;
        fy = p.y;
    } else if (std::abs(dy) < tiny) {
        fx = p.x;
        fy = a.y;
    } else {
        const double m = dy / dx;
        const double c = a.y - a.x * m;
        fx = ((p.y - c) * m + p.x) / (m * m + 1.0);
        fy = m * fx + c;
    }
    fx = std::clamp(fx, double(std::min(a.x, b.x)), double(std::max(a.x, b.x)));
    fy = std::clamp(fy, double(std::min(a.y, b.y)), double(std::max(a.y, b.y)));
    return int64_t(std::hypot(fx - p.x, fy - p.y)) <= tolerance;
}

bool PolygonContains(const std::vector<Point>& points, Point p) {
    QPolygon polygon;
    for (const Point& q : points) {
        polygon << q.ToQPoint();
    }
    return QRegion(polygon, Qt::WindingFill).contains(p.ToQPoint());
}

int SegmentTolerance(int zoom) {
    const int tolerance = 500 / zoom;
    return tolerance < 2 ? 1 : tolerance;
}

bool IsFillTransparent(const Object& object, const OrvexOptions& options) {
    const auto fill = platform::COLORREF(std::stoll(object.Field(kFill)));
    return platform::IsColorNone(fill) || fill == options.TransColor;
}

void HandleEdges(Rect& r, int handle, int** px, int** py) {
    *px = nullptr;
    *py = nullptr;
    switch (handle) {
    case 0:
    case kMiddle:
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

// The group id every listed object shares, -1 when they do not share one.
int SelectionGroup(PageEdit& page, const ViewSelection& selection) {
    if (selection.listed.empty()) {
        return -1;
    }
    const int id = page.At(selection.listed.front()).group;
    for (int place : selection.listed) {
        if (page.At(place).group != id) {
            return -1;
        }
    }
    return id;
}

// The object whose group record the object at the place finds (its own, else the first
// selected member of its group that carries one), none when the group has lost the member
// that carried it (cut or deleted without the others).
Object* GroupRecordCarrier(PageEdit& page, const ViewSelection& selection, int place) {
    Object& object = page.At(place);
    if (object.groupFrame) {
        return &object;
    }
    if (object.group >= 0) {
        for (int member : selection.listed) {
            if (page.At(member).group == object.group && page.At(member).groupFrame) {
                return &page.At(member);
            }
        }
    }
    return nullptr;
}

} // namespace

platform::Size MinimumSize(const std::string& kind, const OrvexOptions& options) {
    return NewObject(kind, options, Rect()).minimum;
}

Rect DrawnBox(const Rect& dragged, Point press, const std::string& kind,
              const OrvexOptions& options, platform::Size grid) {
    // The view measures the box on the page against the tracker's smallest size, which is
    // on the screen: at a zoom above 100 % a box with a wide border counts as small.
    Rect normal = dragged;
    normal.NormalizeRect();
    const platform::Size minimum = MinimumSize(kind, options);
    if (normal.Width() >= minimum.cx || normal.Height() >= minimum.cy) {
        // Turned the right way, as a box is stored; a line keeps the way it was drawn. (On
        // the grid the press corner can go past the release.)
        return kind == "clsLineObj" ? dragged : normal;
    }
    const int left = SnapToGrid(std::max(0, press.x - options.ObjSizeX / 2), grid.cx);
    const int top = SnapToGrid(std::max(0, press.y - options.ObjSizeY / 2), grid.cy);
    return Rect(left, top, left + options.ObjSizeX, top + options.ObjSizeY);
}

int SnapToGrid(int value, int step) {
    return step != 0 ? (value + step / 2) / step * step : value;
}

void SnapEdgesToGrid(Rect& r, int handle, platform::Size grid, bool drawn, const Rect& saved,
                     platform::Size minimum) {
    if (grid.cx <= 0 || grid.cy <= 0) {
        return;
    }
    const bool inserting = drawn && handle == 2;
    if (inserting || handle == kMiddle || handle == 0 || handle == 7 || handle == 3) {
        r.left = SnapToGrid(r.left, grid.cx);
    }
    if (handle == kMiddle) {
        r.right = r.left + saved.Width();
    } else if ((handle == 1 || handle == 5 || handle == 2) && r.Width() != minimum.cx) {
        r.right = SnapToGrid(r.right, grid.cx);
    }
    if (inserting || handle == kMiddle || handle == 0 || handle == 4 || handle == 1) {
        r.top = SnapToGrid(r.top, grid.cy);
    }
    if (handle == kMiddle) {
        r.bottom = r.top + saved.Height();
    } else if ((handle == 3 || handle == 6 || handle == 2) && r.Height() != minimum.cy) {
        r.bottom = SnapToGrid(r.bottom, grid.cy);
    }
}

void KeepMinimumSize(Rect& r, int handle, platform::Size minimum, bool allowInvert) {
    int* px = nullptr;
    int* py = nullptr;
    HandleEdges(r, handle, &px, &py);
    if (px != nullptr) {
        const int width = r.Width();
        const int absWidth = allowInvert ? std::abs(width) : width;
        if (absWidth < minimum.cx) {
            const int sign = absWidth != 0 ? width / absWidth : 1;
            (px == &r.left ? r.left : r.right) =
                px == &r.left ? r.right - sign * minimum.cx : r.left + sign * minimum.cx;
        }
    }
    if (py != nullptr) {
        const int height = r.Height();
        const int absHeight = allowInvert ? std::abs(height) : height;
        if (absHeight < minimum.cy) {
            const int sign = absHeight != 0 ? height / absHeight : 1;
            (py == &r.top ? r.top : r.bottom) =
                py == &r.top ? r.bottom - sign * minimum.cy : r.top + sign * minimum.cy;
        }
    }
}

int HitTest(const Object& object, Point page, bool selected, const ViewMap& view,
            const OrvexOptions& options) {
    const Rect bounds = Bounds(object);
    const int tolerance = SegmentTolerance(view.zoom);
    if (IsLine(object) && object.group < 0 &&
        (bounds.Width() < tolerance || bounds.Height() < tolerance)) {
        // A nearly flat line is hit within the tolerance around it while not selected.
        Rect grown = bounds;
        if (!selected) {
            grown.InflateRect(tolerance, tolerance);
        }
        return TrackerHit(object, grown, page, selected, view);
    }
    int hit = TrackerHit(object, bounds, page, selected, view);
    if (hit == kMiddle && IsRotatedShape(object, options) && !object.drawn.empty() &&
        !PolygonContains(object.drawn, page)) {
        hit = -1;
    }
    if (IsLine(object) && object.group < 0) {
        // A diagonal line is hit near its segment alone: the corners of its end handles'
        // squares that lie farther from the segment do not hit.
        if (object.corner == 0 &&
            !PointNearSegment(page, bounds.TopLeft(), bounds.BottomRight(), tolerance)) {
            return -1;
        }
        if (object.corner == 2 && !PointNearSegment(page, Point(bounds.left, bounds.bottom),
                                                    Point(bounds.right, bounds.top), tolerance)) {
            return -1;
        }
        return hit;
    }
    if (hit != kMiddle) {
        return hit;
    }
    const double angle = object.angle.value_or(0.0);
    if (object.kind == "clsRectObj") {
        // An unfilled box is hit within 10 pixels of its edges.
        Rect middle = bounds;
        middle.DeflateRect(10, 10);
        if (IsFillTransparent(object, options) && object.group < 0 && angle == 0.0 &&
            middle.PtInRect(page)) {
            return -1;
        }
    } else if (object.kind == "clsCircleObj" && angle == 0.0) {
        return QRegion(bounds.ToQRect(), QRegion::Ellipse).contains(page.ToQPoint()) ? hit : -1;
    } else if (IsPolyline(object) && angle == 0.0) {
        const Point c(bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2);
        const auto& v = object.vertices;
        const bool closed = v.size() >= 3 && v.front() == v.back();
        if (closed && !IsFillTransparent(object, options)) {
            return PolygonContains(v, page - c) ? hit : -1;
        }
        for (size_t i = 1; i < v.size(); ++i) {
            if (PointNearSegment(page, v[i - 1] + c, v[i] + c, tolerance)) {
                return kMiddle;
            }
        }
        return -1;
    }
    return hit;
}

int LoopHandle(const Object& object, Point client, const ViewMap& view) {
    const Rect rect = view.ToClient(Bounds(object));
    Rect trueRect = rect;
    trueRect.NormalizeRect();
    trueRect.InflateRect(kHandleSize - 1, kHandleSize - 1);
    if (!trueRect.PtInRect(client)) {
        return -1;
    }
    int handle = kMiddle;
    const unsigned mask = HandleMask(object);
    for (int h = 0; h < 8 && handle == kMiddle; ++h) {
        if ((mask & (1u << h)) != 0 && BaseHandleSquare(rect, h).PtInRect(client)) {
            handle = h;
        }
    }
    if (handle == kMiddle) {
        Rect inside = rect;
        inside.NormalizeRect();
        inside.InflateRect(1, 1);
        if (!inside.PtInRect(client)) {
            return -1;
        }
    }
    if (IsLine(object)) {
        handle = handle == 4 || handle == 7 ? 0 : handle == 5 || handle == 6 ? 2 : handle;
    }
    return handle;
}

int SegmentAt(const Object& polyline, Point page, int zoom) {
    const std::vector<Point> vertices = PageVertices(polyline);
    const int tolerance = 500 / zoom;
    for (size_t i = 0; i + 1 < vertices.size(); ++i) {
        if (PointNearSegment(page, vertices[i], vertices[i + 1], tolerance)) {
            return int(i);
        }
    }
    return -1;
}

bool ClearlyOnSegment(const Object& polyline, const ViewMap& view, Point client, int segment) {
    const Point page = view.toPage(client);
    if (VertexAt(polyline, page) >= 0 || SegmentAt(polyline, page, view.zoom) != segment) {
        return false;
    }
    const std::vector<Point> vertices = PageVertices(polyline);
    for (const Point& v : vertices) {
        if (std::abs(v.x - page.x) <= 8 && std::abs(v.y - page.y) <= 8) {
            return false;
        }
    }
    const int reach = 500 / view.zoom + 3;
    for (size_t i = 0; i + 1 < vertices.size(); ++i) {
        if (int(i) != segment && PointNearSegment(page, vertices[i], vertices[i + 1], reach)) {
            return false;
        }
    }
    return true;
}

VertexDrop DropVertex(const Object& polyline, const ViewMap& view, Point from, Point to,
                      const Rect& client) {
    const platform::Size grid = view.grid;
    const Point pressed = view.toPage(from);
    VertexDrop drop;
    drop.vertex = VertexAt(polyline, pressed);
    if (drop.vertex < 0) {
        drop.segment = SegmentAt(polyline, pressed, view.zoom);
    }
    if (drop.vertex < 0 && drop.segment < 0) {
        return drop;
    }
    const std::vector<Point> vertices = PageVertices(polyline);
    const int count = int(vertices.size());
    // A new vertex starts at the press, between the segment's ends.
    Point start = pressed;
    Point previous;
    Point next;
    if (drop.segment >= 0) {
        previous = view.toClient(vertices[size_t(drop.segment)]);
        next = view.toClient(vertices[size_t(drop.segment + 1)]);
    } else {
        const size_t v = size_t(drop.vertex);
        start = vertices[v];
        previous = view.toClient(
            vertices[v > 0 ? v - 1 : size_t(count - 1 - (IsClosed(polyline) ? 1 : 0))]);
        next = view.toClient(vertices[(v + 1) % size_t(count)]);
    }
    Point at = to;
    if (!client.IsRectEmpty()) {
        at.x = std::clamp(at.x, client.left, client.right - 1);
        at.y = std::clamp(at.y, client.top, client.bottom - 1);
        if (grid.cx < 2 || grid.cy < 2) {
            const auto drawn = [](int n, int before, int after) {
                return std::abs(n - before) < 5 ? before : std::abs(n - after) < 5 ? after : n;
            };
            at = Point(drawn(at.x, previous.x, next.x), drawn(at.y, previous.y, next.y));
        } else {
            // Each coordinate on the page taken to the nearest step.
            const Point page = view.toPage(at);
            at = view.toClient(Point(SnapToGrid(page.x, grid.cx), SnapToGrid(page.y, grid.cy)));
        }
    }
    if (at == view.toClient(start)) {
        return drop;
    }
    const Point dropped = view.toPage(at);
    if (dropped != pressed && dropped != start) {
        drop.dropped = dropped;
    }
    return drop;
}

std::optional<Rect> TrackedRect(const Object& object, int handle, Point from, Point to,
                                const ViewMap& view, PageEdit* alone) {
    const Rect start = Bounds(object);
    const Rect saved = view.ToClient(start);
    Rect rect = saved;
    const int width = rect.Width();
    const int height = rect.Height();
    int* px = nullptr;
    int* py = nullptr;
    HandleEdges(rect, handle, &px, &py);
    const Point offset(px ? from.x - *px : 0, py ? from.y - *py : 0);
    const bool line = IsLine(object);
    const double angle = object.angle.value_or(0.0);
    const auto adjust = [&](Rect& r) {
        if (handle != kMiddle) {
            KeepMinimumSize(r, handle, object.minimum, line);
        }
        if (r == saved) {
            return;
        }
        Rect page = view.ToPage(r);
        // On the grid while it is shown; a move keeps the saved size.
        SnapEdgesToGrid(page, handle, view.grid, false, start, object.minimum);
        // A turned shape keeps its aspect ratio (a line keeps its own rule, with Shift only).
        if (angle != 0.0 && !line && handle != kMiddle) {
            const int oldWidth = start.Width();
            const int oldHeight = start.Height();
            if ((handle == 0 || handle == 1) && oldWidth != 0) {
                page.top = page.bottom - page.Width() * oldHeight / oldWidth;
            } else if ((handle == 2 || handle == 3 || handle == 5 || handle == 7) &&
                       oldWidth != 0) {
                page.bottom = page.top + page.Width() * oldHeight / oldWidth;
            } else if ((handle == 4 || handle == 6) && oldHeight != 0) {
                page.right = page.left + page.Height() * oldWidth / oldHeight;
            }
        }
        // With no multiple selection, a line's dragged corner is caught by an anchor.
        if (line && alone != nullptr && handle >= 0 && handle <= 3) {
            int* cx = nullptr;
            int* cy = nullptr;
            HandleEdges(page, handle, &cx, &cy);
            alone->SnapDraggedCorner(page, Point(*cx, *cy));
        }
        r = view.ToClient(page);
    };
    Point cursor = from;
    bool moved = false;
    const auto step = [&](Point client, bool final) {
        const Rect old = rect;
        int* ex = nullptr;
        int* ey = nullptr;
        HandleEdges(rect, handle, &ex, &ey);
        if (ex != nullptr) {
            *ex = client.x - offset.x;
        }
        if (ey != nullptr) {
            *ey = client.y - offset.y;
        }
        if (handle == kMiddle) {
            rect.right = rect.left + width;
            rect.bottom = rect.top + height;
        }
        adjust(rect);
        if (rect != old && !final) {
            moved = true;
        }
        cursor = client;
    };
    // The drag's moves (ignored where the pointer already is), then the release.
    for (const Point p : {Point((from.x + to.x) / 2, (from.y + to.y) / 2), to}) {
        if (p != cursor) {
            step(p, false);
        }
    }
    step(to, true);
    if (!moved || rect == saved) {
        return std::nullopt;
    }
    return view.ToPage(rect);
}

namespace {

// The drag of a multiple selection: inside one of its members it moves them all; on the
// frame of a selected group outside every member it scales them to the new frame.
void DragSelection(PageEdit& page, const ViewMap& view, const ViewSelection& selection, Point from,
                   Point to, DragOutcome& outcome) {
    const OrvexOptions& options = *page.Environment().options;
    const Point p = view.toPage(from);
    const std::vector<int>& listed = selection.listed;
    const bool oneGroup = SelectionGroup(page, selection) >= 0;
    // The group's frame is dragged only through the record the first member finds.
    Object* record = GroupRecordCarrier(page, selection, listed.front());
    int model = selection.focus;
    bool hitInside = false;
    for (int member : listed) {
        if (oneGroup && page.At(member).groupFrame) {
            model = member;
        }
        if (HitTest(page.At(member), p, true, view, options) == kMiddle) {
            hitInside = true;
            break;
        }
    }
    // The stand-in dragged: a plain object over the selection's rectangle, turned as the
    // selection's turned shape.
    Object proxy;
    proxy.kind = "clsLumenObj";
    Rect r0 = Bounds(page.At(model));
    for (int member : listed) {
        r0.UnionRect(r0, Bounds(page.At(member)));
    }
    proxy.rect = r0;
    proxy.bounds = r0;
    double angle = 0.0;
    if (IsRotatedShape(page.At(model), options)) {
        angle = *page.At(model).angle;
    } else {
        for (int member : listed) {
            if (angle == 0.0 && IsRotatedShape(page.At(member), options)) {
                angle = *page.At(member).angle;
            }
        }
    }
    proxy.angle = angle;
    if (!hitInside && (!oneGroup || !record || HitTest(proxy, p, true, view, options) < 0)) {
        outcome.what = "a press beside the selection";
        return;
    }
    const int handle = LoopHandle(proxy, from, view);
    const std::optional<Rect> r1 =
        handle < 0 ? std::nullopt : TrackedRect(proxy, handle, from, to, view, nullptr);
    if (!r1) {
        outcome.what = "the selection, unmoved";
        return;
    }
    outcome.selection = SessionModel::Selection{selection.focus, int(listed.size())};
    if (hitInside) {
        const Point by(r1->left - r0.left, r1->top - r0.top);
        outcome.what =
            "the selection moved by (" + std::to_string(by.x) + "," + std::to_string(by.y) + ")";
        if (by == Point(0, 0)) {
            return;
        }
        outcome.recorded = true;
        for (int member : listed) {
            Rect r = Bounds(page.At(member));
            r.OffsetRect(by);
            page.SetRect(member, r);
        }
        page.ReattachLineLinks(listed);
        page.InvalidateGroups(listed);
        return;
    }
    outcome.what = "the group's frame dragged to " + Describe(*r1);
    outcome.recorded = true;
    record->groupFrame = *r1;
    page.ScaleSelection(listed, r0, *r1);
    page.InvalidateGroups(listed);
}

// The rectangle a drag leaves of one object. A move keeps the size. A polyline's points fit
// the rectangle the tracker accepts as it stands, before it is normalised: where the grid took
// a side handle's edge past the opposite one, the points are mirrored, as the tracker's
// accepting step scales them by the inverted height or width. The object then keeps the
// rectangle normalised (a line keeps its direction).
Rect AcceptDrag(PageEdit& page, int place, Rect r, int handle) {
    const Object& object = page.At(place);
    const bool line = IsLine(object);
    if (handle == kMiddle) {
        Rect before = Bounds(object);
        if (!line) {
            before.NormalizeRect();
        }
        r.right = r.left + before.Width();
        r.bottom = r.top + before.Height();
    }
    page.FitPointsToDraggedBox(place, r);
    if (!line) {
        r.NormalizeRect();
    }
    return r;
}

} // namespace

DragOutcome PressAndDrag(PageEdit& page, const ViewMap& view, const ViewSelection& selection,
                         Point from, Point to) {
    const OrvexOptions& options = *page.Environment().options;
    const Point p = view.toPage(from);
    // An object's tracker starts from the page point pressed, shown on the screen again: at a
    // zoom where screen pixels do not each fall on a page pixel, a point beside the press.
    const Point press = view.toClient(p);
    DragOutcome outcome;
    if (!selection.listed.empty()) {
        // A press into the text of a member of the selected group edits it, when the group
        // still has the member carrying its record (which allows that).
        const std::vector<int>& listed = selection.listed;
        const bool editable = SelectionGroup(page, selection) >= 0 &&
                              GroupRecordCarrier(page, selection, listed.front());
        for (int member : listed) {
            const Object& text = page.At(member);
            if (!editable || text.kind != "clsTextObj") {
                continue;
            }
            // The text's box less its border, as it is drawn; where that leaves nothing, the
            // whole box (the editor's edit rectangle).
            Rect editRect = Bounds(text);
            const int border = IntField(text, kWidth);
            editRect.DeflateRect(border, border);
            if (editRect.IsRectEmpty()) {
                editRect = Bounds(text);
            }
            const int height = std::abs(text.font.lfHeight);
            if (editRect.PtInRect(p) && height > 0 && view.zoom >= 9 * 100 / height) {
                outcome.editorOpens = true;
                outcome.what = "a press into the text of " + text.Name();
                return outcome;
            }
        }
        page.Environment().selectionListEmpty = false;
        DragSelection(page, view, selection, from, to, outcome);
        return outcome;
    }
    if (selection.focus >= 0) {
        // A press on a handle of the focused object resizes it.
        Object& focused = page.At(selection.focus);
        const int hit = HitTest(focused, p, true, view, options);
        if (hit >= 0 && hit < kMiddle) {
            page.Environment().selectionListEmpty = true;
            const int handle = LoopHandle(focused, press, view);
            const std::optional<Rect> r =
                handle < 0 ? std::nullopt : TrackedRect(focused, handle, press, to, view, &page);
            outcome.what = "handle " + std::to_string(handle) + " of " + focused.Name();
            if (handle >= 0) {
                focused.lastHandle = handle;
            }
            if (!r) {
                return outcome;
            }
            const Rect r0 = Bounds(focused);
            const Rect r1 = AcceptDrag(page, selection.focus, *r, handle);
            outcome.what += " to " + Describe(r1);
            outcome.recorded = true;
            outcome.selection = SessionModel::Selection{selection.focus, 0};
            if (r1 != r0) {
                page.SetRect(selection.focus, r1);
                page.Update(selection.focus);
            }
            return outcome;
        }
    }
    // Nothing picked yet: the front-most object under the press, or its group's leader.
    int picked = -1;
    for (int k = 0; k < int(page.Page().objects.size()) && picked < 0; ++k) {
        if (HitTest(page.At(k), p, false, view, options) >= 0) {
            picked = k;
        }
    }
    if (picked < 0) {
        outcome.what = "a press on no object";
        return outcome;
    }
    const int group = page.At(picked).group;
    if (group >= 0) {
        // The whole group is selected, its leader focused, and dragged as a selection.
        ViewSelection members;
        for (int k = 0; k < int(page.Page().objects.size()); ++k) {
            if (page.At(k).group == group) {
                members.listed.push_back(k);
                if (page.At(k).groupFrame) {
                    members.focus = k;
                }
            }
        }
        if (members.focus < 0) {
            members.focus = picked;
        }
        std::stable_partition(members.listed.begin(), members.listed.end(),
                              [&](int k) { return k == members.focus; });
        page.Environment().selectionListEmpty = members.listed.size() < 2;
        if (members.listed.size() > 1) {
            DragSelection(page, view, members, from, to, outcome);
            return outcome;
        }
    }
    page.Environment().selectionListEmpty = true;
    Object& target = page.At(picked);
    const int handle = LoopHandle(target, press, view);
    const std::optional<Rect> r =
        handle < 0 ? std::nullopt : TrackedRect(target, handle, press, to, view, &page);
    outcome.what = (handle == kMiddle ? "moved " : "handle " + std::to_string(handle) + " of ") +
                   target.Name();
    if (handle >= 0) {
        target.lastHandle = handle;
    }
    if (!r) {
        return outcome;
    }
    const Rect r0 = Bounds(target);
    const Rect r1 = AcceptDrag(page, picked, *r, handle);
    outcome.what += " to " + Describe(r1);
    if (r1 == r0) {
        return outcome;
    }
    outcome.recorded = true;
    outcome.selection = SessionModel::Selection{picked, 0};
    page.SetRect(picked, r1);
    page.Update(picked);
    return outcome;
}

namespace {

enum AlignMode {
    kModeBottom = 0,
    kModeLeft = 1,
    kModeRight = 2,
    kModeTop = 3,
    kModeHorzMiddle = 6,
    kModeVertMiddle = 7,
    kModeBoth = 8,
    kModeHeight = 9,
    kModeWidth = 10,
    kModeOffset = -1,
};

// The aligned rectangle of an object against the reference: a move (false) or a new size
// (true).
bool AlignedRect(int mode, const Rect& reference, const Rect& object, Rect* out, Point* moved,
                 Point given) {
    *out = object;
    *moved = Point(0, 0);
    switch (mode) {
    case kModeBottom:
        moved->y = reference.bottom - object.bottom;
        break;
    case kModeLeft:
        moved->x = reference.left - object.left;
        break;
    case kModeRight:
        moved->x = reference.right - object.right;
        break;
    case kModeTop:
        moved->y = reference.top - object.top;
        break;
    case kModeHorzMiddle:
        moved->x = reference.left + reference.Width() / 2 - object.left - object.Width() / 2;
        break;
    case kModeVertMiddle:
        moved->y = reference.top + reference.Height() / 2 - object.top - object.Height() / 2;
        break;
    case kModeBoth:
        out->right = object.left + reference.Width();
        out->bottom = object.top + reference.Height();
        return true;
    case kModeHeight:
        out->bottom = object.top + reference.Height();
        return true;
    case kModeWidth:
        out->right = object.left + reference.Width();
        return true;
    default:
        *moved = given;
        break;
    }
    out->OffsetRect(*moved);
    return false;
}

// The frame of the group the object belongs to, as the object finds its group's record
// (its own, else the one a selected member of its group carries), else the object's own
// rectangle.
Rect ReferenceRect(PageEdit& page, const ViewSelection& selection, int place) {
    const Object* carrier = GroupRecordCarrier(page, selection, place);
    return carrier ? *carrier->groupFrame : Bounds(page.At(place));
}

std::vector<int> Targets(const ViewSelection& selection) {
    return selection.listed.empty() ? std::vector<int>{selection.focus} : selection.listed;
}

void ApplyAlign(PageEdit& page, const ViewSelection& selection, int mode,
                std::optional<Point> offset) {
    const int focus = selection.focus;
    const Rect reference = ReferenceRect(page, selection, focus);
    const Point given = offset.value_or(Point(0, 0));
    std::map<int, std::vector<int>> groups;
    Rect r;
    Point moved;
    for (int place : Targets(selection)) {
        if (page.At(place).group >= 0) {
            groups[page.At(place).group].push_back(place);
        } else if (offset || place != focus) {
            AlignedRect(mode, reference, Bounds(page.At(place)), &r, &moved, given);
            page.SetRect(place, r);
        }
    }
    for (auto& [id, members] : groups) {
        if (!offset && id == page.At(focus).group) {
            continue;
        }
        const Rect frame = ReferenceRect(page, selection, members.front());
        if (!AlignedRect(mode, reference, frame, &r, &moved, given)) {
            for (int member : members) {
                Rect m = Bounds(page.At(member));
                m.OffsetRect(moved);
                page.SetRect(member, m);
            }
        } else {
            page.ScaleSelection(members, frame, r);
        }
    }
    const std::vector<int> others(selection.listed.size() > 1 ? selection.listed.begin() + 1
                                                              : selection.listed.end(),
                                  selection.listed.end());
    page.ReattachLineLinks(others);
    page.Update(focus);
    page.InvalidateGroups(selection.listed);
}

void SpaceEvenly(PageEdit& page, const ViewSelection& selection, bool across) {
    // The objects by their leading edge; equal edges keep the order of the selection.
    std::vector<int> sorted;
    Rect united;
    int extents = 0;
    const auto lead = [&](int k) {
        return across ? Bounds(page.At(k)).left : Bounds(page.At(k)).top;
    };
    for (int place : selection.listed) {
        const Rect r = Bounds(page.At(place));
        united = sorted.empty() ? r : Rect::Hull(united, r);
        extents += across ? r.Width() : r.Height();
        sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), place,
                                       [&](int a, int b) { return lead(a) < lead(b); }),
                      place);
    }
    const int count = int(sorted.size());
    const int gap = ((across ? united.Width() : united.Height()) - extents) / (count - 1);
    const Rect first = Bounds(page.At(sorted.front()));
    int edge = across ? first.right : first.bottom;
    std::vector<int> moved;
    for (int i = 1; i < count; ++i) {
        Rect r = Bounds(page.At(sorted[size_t(i)]));
        if (across) {
            r.OffsetRect(edge + gap - r.left, 0);
            edge = r.right;
        } else {
            r.OffsetRect(0, edge + gap - r.top);
            edge = r.bottom;
        }
        page.SetRect(sorted[size_t(i)], r);
        moved.push_back(sorted[size_t(i)]);
    }
    page.Update(selection.focus);
    page.ReattachLineLinks(moved);
    page.InvalidateGroups(selection.listed);
}

} // namespace

bool ArrangeEnabled(Arrange command, PageEdit& page, const ViewSelection& selection) {
    switch (command) {
    case Arrange::CenterVertical:
    case Arrange::CenterHorizontal:
        return selection.focus >= 0;
    case Arrange::SpaceAcross:
    case Arrange::SpaceDown:
        return selection.listed.size() >= 3 &&
               std::none_of(selection.listed.begin(), selection.listed.end(),
                            [&](int k) { return page.At(k).group >= 0; });
    default:
        return !selection.listed.empty();
    }
}

void ApplyArrange(Arrange command, PageEdit& page, const ViewSelection& selection) {
    page.Environment().selectionListEmpty = selection.listed.empty();
    switch (command) {
    case Arrange::AlignLeft:
        return ApplyAlign(page, selection, kModeLeft, std::nullopt);
    case Arrange::AlignRight:
        return ApplyAlign(page, selection, kModeRight, std::nullopt);
    case Arrange::AlignTop:
        return ApplyAlign(page, selection, kModeTop, std::nullopt);
    case Arrange::AlignBottom:
        return ApplyAlign(page, selection, kModeBottom, std::nullopt);
    case Arrange::AlignVertMiddle:
        return ApplyAlign(page, selection, kModeVertMiddle, std::nullopt);
    case Arrange::AlignHorzMiddle:
        return ApplyAlign(page, selection, kModeHorzMiddle, std::nullopt);
    case Arrange::SameWidth:
        return ApplyAlign(page, selection, kModeWidth, std::nullopt);
    case Arrange::SameHeight:
        return ApplyAlign(page, selection, kModeHeight, std::nullopt);
    case Arrange::SameSize:
        return ApplyAlign(page, selection, kModeBoth, std::nullopt);
    case Arrange::SpaceAcross:
    case Arrange::SpaceDown:
        return SpaceEvenly(page, selection, command == Arrange::SpaceAcross);
    case Arrange::CenterVertical:
    case Arrange::CenterHorizontal: {
        // The selection's rectangle centred in the frame, one way.
        Rect bounds = Bounds(page.At(selection.focus));
        for (int place : selection.listed) {
            bounds = Rect::Hull(bounds, Bounds(page.At(place)));
        }
        const OrvexOptions& options = *page.Environment().options;
        Point offset(0, 0);
        if (command == Arrange::CenterHorizontal) {
            offset.x = (options.PageSizeX - bounds.Width()) / 2 - bounds.left;
        } else {
            offset.y = (options.PageSizeY - bounds.Height()) / 2 - bounds.top;
        }
        return ApplyAlign(page, selection, kModeOffset, offset);
    }
    }
}

bool RotateRightEnabled(PageEdit& page, const ViewSelection& selection) {
    const OrvexOptions& options = *page.Environment().options;
    if (selection.focus < 0 || !IsRotatable(page.At(selection.focus), options)) {
        return false;
    }
    // The listed objects are asked whether they are grouped: an object alone selected turns
    // even as the last member of a group.
    return std::all_of(selection.listed.begin(), selection.listed.end(), [&](int k) {
        return page.At(k).group < 0 && IsRotatable(page.At(k), options);
    });
}

void RotateRight(PageEdit& page, const ViewSelection& selection) {
    TurnSelection(page, selection, 0.0, 90.0);
}

namespace {

// An angle brought into (-180, 180], however many turns it holds (the view's turns).
double NormalizeTurn(double a) {
    a = std::fmod(a, 360.0);
    if (a > 180.0) {
        return a - 360.0;
    }
    if (a <= -180.0) {
        return a + 360.0;
    }
    return a;
}

// An angle one turn off brought back into (-180, 180], any other outside it 0 (the angle
// of a tracker's drag).
double NormalizeDegrees(double degrees) {
    if (degrees <= -180.0) {
        degrees += 360.0;
    } else if (degrees > 180.0) {
        degrees -= 360.0;
    }
    return degrees > -180.0 && degrees <= 180.0 ? degrees : 0.0;
}

bool OneAlone(const ViewSelection& selection) {
    return selection.focus >= 0 && selection.listed.empty();
}

// The listed object carrying its group's record (the last such one), -1 when none does.
int GroupLeader(PageEdit& page, const ViewSelection& selection) {
    int leader = -1;
    for (int place : selection.listed) {
        leader = page.At(place).groupFrame ? place : leader;
    }
    return leader;
}

// The view's RotateGroup: the record is held apart while the members move, so that moving
// the one carrying it does not drag the frame along; each member's middle turns about the
// middle of the group's frame, its size kept, and its angle turns by as much.
void TurnGroup(PageEdit& page, const ViewSelection& selection, int leader, double angle,
               double delta) {
    const double turn =
        delta != 0.0 ? delta : NormalizeTurn(angle - page.At(leader).angle.value_or(0.0));
    const Rect frame = *page.At(leader).groupFrame;
    page.At(leader).groupFrame.reset();
    const Point centre(frame.left + frame.Width() / 2, frame.top + frame.Height() / 2);
    for (int member : selection.listed) {
        Rect r = Bounds(page.At(member));
        const Point c(r.left + r.Width() / 2, r.top + r.Height() / 2);
        const Point turned =
            RotatePoints({Point(c.x - centre.x, c.y - centre.y)}, turn, centre.x, centre.y).front();
        r.OffsetRect(turned.x - c.x, turned.y - c.y);
        page.SetRect(member, r);
        page.SetAngle(member, NormalizeTurn(page.At(member).angle.value_or(0.0) + turn));
        page.UpdateDrawn(member);
    }
    Rect united = Bounds(page.At(leader));
    for (int member : selection.listed) {
        united.UnionRect(united, Bounds(page.At(member)));
    }
    page.At(leader).groupFrame = united;
    for (int member : selection.listed) {
        if (member != leader) {
            page.Update(member);
        }
    }
    page.Update(leader);
    page.InvalidateGroups(selection.listed);
}

// The plain object standing for the selection in the view's trackers: its rectangle is the
// one given.
Object StandIn(const Rect& r) {
    Object proxy;
    proxy.kind = "clsLumenObj";
    proxy.rect = r;
    proxy.bounds = r;
    return proxy;
}

} // namespace

bool RotationAvailable(PageEdit& page, const ViewSelection& selection, bool sameAngles) {
    const OrvexOptions& options = *page.Environment().options;
    if (OneAlone(selection)) {
        return IsRotatable(page.At(selection.focus), options);
    }
    if (SelectionGroup(page, selection) < 0) {
        return false;
    }
    const double angle = page.At(selection.listed.front()).angle.value_or(0.0);
    return std::all_of(selection.listed.begin(), selection.listed.end(), [&](int k) {
        return IsRotatable(page.At(k), options) &&
               (!sameAngles || page.At(k).angle.value_or(0.0) == angle);
    });
}

void TurnSelection(PageEdit& page, const ViewSelection& selection, double angle, double delta) {
    if (selection.focus < 0 || !std::isfinite(angle) || !std::isfinite(delta)) {
        return;
    }
    page.Environment().selectionListEmpty = selection.listed.empty();
    if (SelectionGroup(page, selection) >= 0) {
        if (const int leader = GroupLeader(page, selection); leader >= 0) {
            return TurnGroup(page, selection, leader, angle, delta);
        }
    }
    // Each object takes the angle or turns by the delta, updated, then the lines among
    // them re-attached.
    const auto turn = [&](int place) {
        const double now = page.At(place).angle.value_or(0.0);
        page.SetAngle(place, NormalizeTurn(delta == 0.0 ? angle : now + delta));
        page.Update(place);
    };
    turn(selection.focus);
    for (size_t i = 1; i < selection.listed.size(); ++i) {
        turn(selection.listed[i]);
    }
    page.ReattachLineLinks(selection.listed);
    page.InvalidateGroups(selection.listed);
}

std::optional<std::pair<Rect, Rect>> FreeRotateFrame(PageEdit& page,
                                                     const ViewSelection& selection) {
    if (OneAlone(selection)) {
        const Object& object = page.At(selection.focus);
        return std::make_pair(Bounds(object), object.rect.value_or(Bounds(object)));
    }
    const int leader = SelectionGroup(page, selection) >= 0 ? GroupLeader(page, selection) : -1;
    if (leader < 0) {
        return std::nullopt;
    }
    // The selection's bounds from the carrier's on, standing unturned.
    Rect r = Bounds(page.At(leader));
    for (int member : selection.listed) {
        r.UnionRect(r, Bounds(page.At(member)));
    }
    return std::make_pair(r, r);
}

namespace {

// What the free-rotate press grips: the object alone, or the stand-in for the group.
Object Gripped(PageEdit& page, const ViewSelection& selection, const Rect& rect) {
    Object gripped = OneAlone(selection) ? page.At(selection.focus) : StandIn(rect);
    gripped.bounds = rect;
    return gripped;
}

} // namespace

std::optional<Point> FreeRotateHandle(PageEdit& page, const ViewSelection& selection,
                                      const ViewMap& view, int handle) {
    const auto frame = FreeRotateFrame(page, selection);
    if (!frame) {
        return std::nullopt;
    }
    const Object gripped = Gripped(page, selection, frame->first);
    if ((HandleMask(gripped) & (1u << handle)) == 0) {
        return std::nullopt;
    }
    const Point at = HandleRect(gripped, handle, view).CenterPoint();
    if (TrackerHit(gripped, frame->first, view.toPage(at), true, view) != handle) {
        return std::nullopt;
    }
    return at;
}

FreeRotateDrag PressFreeRotate(PageEdit& page, const ViewSelection& selection, const ViewMap& view,
                               const std::vector<Point>& clientPoints) {
    FreeRotateDrag drag;
    const auto frame = FreeRotateFrame(page, selection);
    if (!frame || clientPoints.empty()) {
        return drag;
    }
    const Point from = clientPoints.front();
    const int hit = TrackerHit(Gripped(page, selection, frame->first), frame->first,
                               view.toPage(from), true, view);
    if (hit < 0 || hit == kMiddle) {
        return drag;
    }
    drag.onHandle = true;
    drag.group = !OneAlone(selection);
    // The rotation tracker measures angles on the screen about the middle of the unturned
    // rectangle there; it starts from the object's angle (the group's stand-in from 0).
    const Rect screen = view.ToClient(frame->second);
    const Point c(screen.left + screen.Width() / 2, screen.top + screen.Height() / 2);
    const auto angleTo = [c](Point p) {
        return NormalizeDegrees(std::atan2(p.y - c.y, p.x - c.x) * 180.0 / std::numbers::pi);
    };
    const double start = drag.group ? 0.0 : page.At(selection.focus).angle.value_or(0.0);
    const double pressed = angleTo(from);
    double now = start;
    bool moved = false;
    for (size_t i = 1; i < clientPoints.size(); ++i) {
        const double next = NormalizeDegrees(angleTo(clientPoints[i]) - pressed + start);
        moved = moved || next != now;
        now = next;
    }
    drag.turned = moved && now != start;
    drag.angle = now;
    return drag;
}

void ApplyFreeRotate(PageEdit& page, const ViewSelection& selection, const FreeRotateDrag& drag) {
    if (drag.group) {
        TurnSelection(page, selection, 0.0, drag.angle);
    } else {
        TurnSelection(page, selection, drag.angle, 0.0);
    }
}

int NextZoom(int zoom) {
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom);
    return next != kZoomSteps.end() ? *next : kZoomSteps.back();
}

int PreviousZoom(int zoom) {
    const auto next = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom);
    return next != kZoomSteps.begin() ? *(next - 1) : kZoomSteps.front();
}

ViewSelection RightButtonPick(PageEdit& page, const ViewMap& view, const ViewSelection& selection,
                              Point p) {
    const OrvexOptions& options = *page.Environment().options;
    const auto hits = [&](int place, bool selected) {
        return HitTest(page.At(place), p, selected, view, options) >= 0;
    };
    bool onSelection = selection.focus >= 0 && hits(selection.focus, true);
    for (int place : selection.listed) {
        onSelection = onSelection || hits(place, true);
    }
    if (onSelection) {
        return selection;
    }
    ViewSelection picked;
    for (int k = 0; k < int(page.Page().objects.size()) && picked.focus < 0; ++k) {
        if (hits(k, false)) {
            picked.focus = k;
        }
    }
    return picked;
}

bool GroupEnabled(bool group, PageEdit& page, const ViewSelection& selection) {
    if (selection.listed.empty()) {
        return false;
    }
    const int id = page.At(selection.listed.front()).group;
    const bool oneGroup = id >= 0 && std::all_of(selection.listed.begin(), selection.listed.end(),
                                                 [&](int k) { return page.At(k).group == id; });
    return group != oneGroup;
}

void Group(PageEdit& page, const ViewSelection& selection, int id) {
    for (int place : selection.listed) {
        Object& member = page.At(place);
        member.groupFrame.reset();
        member.group = id;
    }
    Rect united = Bounds(page.At(selection.listed.front()));
    for (size_t i = 1; i < selection.listed.size(); ++i) {
        united.UnionRect(united, Bounds(page.At(selection.listed[i])));
    }
    page.At(selection.listed.front()).groupFrame = united;
    // The view refreshes its objects after the command: the focused object is updated,
    // without the full work.
    page.Update(selection.focus, false);
}

void Ungroup(PageEdit& page, const ViewSelection& selection) {
    for (int place : selection.listed) {
        page.At(place).group = -1;
        page.At(place).groupFrame.reset();
    }
    // As after Group: the focused object is updated, out of its group now (a text grows to
    // its words).
    page.Update(selection.focus, false);
}

Rect DrawnReach(const Object& object, const ViewMap& view, const OrvexOptions& options) {
    Rect reach = view.ToClient(Bounds(object));
    reach.NormalizeRect();
    if (object.kind == "clsTextObj" && object.rect) {
        const Rect grown = GrownTextBox(object, *object.rect, options);
        const int beyond =
            std::max(grown.Width() - object.rect->Width(), grown.Height() - object.rect->Height());
        const int out = std::max(beyond, 0) * view.zoom / 100;
        reach.InflateRect(out, out);
    }
    if (object.kind == "clsTextObj" && object.rect && object.angle.value_or(0.0) != 0.0) {
        // A turned text is drawn as its first line alone, unwrapped, across the middle of its
        // box or from a side of it as it is aligned (the text's drawing in a turned scalable
        // font): it reaches as far as that line, turned any way about the middle.
        const QString words = QString::fromStdString(object.Field(kText));
        const qsizetype lineEnd = words.indexOf(QLatin1Char('\r'));
        const QFontMetrics metrics(object.font.ToQFont());
        const double radius =
            std::hypot(object.rect->Width() / 2.0 +
                           metrics.horizontalAdvance(lineEnd > 0 ? words.left(lineEnd) : words),
                       double(metrics.height()));
        const int out = int(std::ceil(radius * view.zoom / 100));
        const Point middle = view.toClient(Bounds(object).CenterPoint());
        reach.UnionRect(reach,
                        Rect(middle.x - out, middle.y - out, middle.x + out, middle.y + out));
    }
    // A line's arrowheads stand out across it by half their height and along it by their
    // length.
    const int arrowhead =
        IsLine(object) || IsPolyline(object)
            ? std::max(IntField(object, kArrowheadHeight), IntField(object, kArrowheadLength))
            : 0;
    const int grow =
        allowance::kDrawnReach + (IntField(object, kWidth) + arrowhead) * view.zoom / 100;
    reach.InflateRect(grow, grow);
    return reach;
}

bool UnderGridMark(Point page, const ViewMap& view) {
    constexpr int kSmallestMarkedStep = 5;
    if (view.grid.cx < kSmallestMarkedStep || view.grid.cy < 2) {
        return false;
    }
    const int reach = 1 + (view.zoom < 100 ? (100 + view.zoom - 1) / view.zoom : 0);
    const auto nearStep = [reach](int value, int step) {
        const int past = (value % step + step) % step;
        return past <= reach || step - past <= reach;
    };
    return nearStep(page.x, view.grid.cx) && nearStep(page.y, view.grid.cy);
}

std::vector<KnownColour> MiddlesShown(const Frame& frame, const OrvexOptions& options,
                                      const ViewMap& view) {
    std::vector<KnownColour> shown;
    std::vector<Rect> reach;
    for (size_t k = 0; k < frame.objects.size(); ++k) {
        const Object& object = frame.objects[k];
        const std::optional<QRgb> colour = DrawnAtMiddle(object, options);
        const Point middle = Bounds(object).CenterPoint();
        const Point at = view.toClient(middle);
        const bool covered =
            std::any_of(reach.begin(), reach.end(), [at](const Rect& r) { return r.PtInRect(at); });
        reach.push_back(DrawnReach(object, view, options));
        if (!colour || covered || middle.x < 0 || middle.y < 0 || middle.x >= options.PageSizeX ||
            middle.y >= options.PageSizeY) {
            continue;
        }
        shown.push_back({int(k), middle, *colour});
    }
    return shown;
}

namespace {

// The colour the page shows under the objects of the exported frame: the frame's own
// colour, else the background frame's, else the transparent colour's fill (white when there
// is none); a colour that is the transparent one is not drawn. Nothing when the page is left
// in the transparent colour, whose pixels the GIF leaves transparent.
std::optional<QRgb> PageColourExported(const Frame& frame, const Frame& background,
                                       const OrvexOptions& options) {
    platform::COLORREF colour = platform::kColorNone;
    for (const Frame* drawn : {&frame, &background}) {
        const platform::COLORREF own = drawn->colour.value_or(platform::kColorNone);
        if (platform::IsColorNone(colour) && !platform::IsColorNone(own) &&
            own != options.TransColor) {
            colour = own;
        }
    }
    if (platform::IsColorNone(colour)) {
        if (!platform::IsColorNone(options.TransColor)) {
            return std::nullopt;
        }
        colour = platform::RGB(255, 255, 255);
    }
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// Whether the object shows its picture's pixels one for one: drawn at its own size,
// opaque, with no transparent colour, pixels known.
bool ShowsItsPixels(const Object& object) {
    const Rect r = object.rect.value_or(Rect());
    return object.kind == "clsBitmapObj" && object.pixels &&
           object.pixels->size() == object.picture && r.Width() == object.picture.width() &&
           r.Height() == object.picture.height() && IntField(object, kOpacity) == 100 &&
           platform::IsColorNone(platform::COLORREF(IntField(object, kTransparent)));
}

} // namespace

std::vector<KnownColour> ColoursExported(const Frame& frame, const Frame& background,
                                         const OrvexOptions& options) {
    const ViewMap page{100, [](Point p) { return p; }, [](Point p) { return p; }};
    std::vector<KnownColour> known = MiddlesShown(frame, options, page);
    // The objects of the frame, then those of the background frame, front first: all that
    // stands in front of a background object's place.
    std::vector<Rect> reach;
    for (const Frame* drawn : {&frame, &background}) {
        for (const Object& object : drawn->objects) {
            reach.push_back(DrawnReach(object, page, options));
        }
    }
    // The objects in front of the place reach it; for the background, any object.
    const auto reached = [&reach](Point at, size_t inFront) {
        return std::any_of(reach.begin(), reach.begin() + long(inFront),
                           [at](const Rect& r) { return r.PtInRect(at); });
    };
    for (KnownColour middle : MiddlesShown(background, options, page)) {
        if (!reached(middle.page, frame.objects.size())) {
            middle.behind = true;
            known.push_back(middle);
        }
    }
    const int width = options.PageSizeX;
    const int height = options.PageSizeY;
    if (const std::optional<QRgb> colour = PageColourExported(frame, background, options)) {
        std::vector<Point> places = {Point(0, 0), Point(width - 1, 0), Point(0, height - 1),
                                     Point(width - 1, height - 1)};
        constexpr int kGrid = 16;
        for (int y = kGrid / 2; y < height; y += kGrid) {
            for (int x = kGrid / 2; x < width; x += kGrid) {
                places.push_back(Point(x, y));
            }
        }
        for (const Point& at : places) {
            if (!reached(at, reach.size())) {
                known.push_back({-1, at, *colour});
            }
        }
    }
    // The pictures of the frame, then of the background frame, each behind all before it.
    size_t inFront = 0;
    for (const Frame* drawn : {&frame, &background}) {
        for (size_t k = 0; k < drawn->objects.size(); ++k, ++inFront) {
            const Object& object = drawn->objects[k];
            if (!ShowsItsPixels(object)) {
                continue;
            }
            const Rect r = *object.rect;
            for (int y = std::max(r.top, 0); y < std::min(r.bottom, height); ++y) {
                for (int x = std::max(r.left, 0); x < std::min(r.right, width); ++x) {
                    if (!reached(Point(x, y), inFront)) {
                        known.push_back({int(k), Point(x, y),
                                         object.pixels->pixel(x - r.left, y - r.top),
                                         drawn == &background});
                    }
                }
            }
        }
    }
    return known;
}

} // namespace rules

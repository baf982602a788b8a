/*
 * Stores, draws, hit-tests and edits a chain of straight segments. The vertices in m_outline are
 * relative to the tracker's centre; GetVertex and SetVertex convert them from and to page points,
 * and do so only while the angle is 0. An edit changes m_outline first, then calls NormalizePoints
 * to refit the rectangle, then Update. That order matters, because outside a view batch Update
 * scales the vertices to whatever rectangle it finds. BuildChainPoints, at the end, turns a row of
 * separate lines into the vertices JoinLines takes over.
 */
#include "objects/PolyLineObj.h"

#include "objects/ArrowGeometry.h"
#include "objects/LayoutViewServices.h"
#include "objects/LineEndLink.h"
#include "objects/ObjArray.h"
#include "objects/ObjRotTracker.h"
#include "objects/ObjUtil.h"
#include "objects/SmoothDrawing.h"
#include "objects/properties/PropObj.h"
#include "platform/Archive.h"
#include "platform/ArchiveError.h"
#include "platform/CommandIds.h"
#include "platform/StringTable.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

using platform::Point;
using platform::Rect;

QUILLARET_IMPLEMENT_SERIAL(clsPolyLineObj, clsBaseLineObj, 0);

namespace {

constexpr int kPointBytes = 8;
// The smallest entry of the older list that may stand in place of the extra mark: a word
// and an empty string.
constexpr int kOlderEntryBytes = 3;

// Within 4 pixels of the screen in both coordinates.
bool Meet(Point a, Point b) {
    return std::abs(a.x - b.x) < 5 && std::abs(a.y - b.y) < 5;
}

// The reach in page units shrinks as the zoom grows: 5 at zoom 100, 2 at 200, 1 at 300 and, by
// integer division, 0 above 500. The zoom must not be 0.
int SegmentTolerance(int zoom) {
    return 500 / zoom;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Archive

void clsPolyLineObj::Serialize(platform::Archive& ar) {
    clsBaseLineObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteI32(m_arrowhead);
        ar.WriteU16(static_cast<uint16_t>(m_arrowheadHeight));
        ar.WriteI32(m_arrowheadType);
        ar.WriteI32(m_arrowheadLength);
        ar.WriteU16(static_cast<uint16_t>(m_outline.size()));
        for (const Point& p : m_outline) {
            ar.WriteI32(p.x);
            ar.WriteI32(p.y);
        }
        return;
    }
    // Files before version 400 hold these four values here, in this order. They must be read even
    // if unwanted, or the arrowhead fields after them would be taken from the wrong bytes.
    if (ar.FileVersion() < 400) {
        m_penStyle = ar.ReadI32();
        m_lineWidth = ReadLineWidth(ar);
        m_fillColor = ar.ReadU32();
        m_lineColor = ar.ReadU32();
    }
    m_arrowhead = ar.ReadI32();
    m_arrowheadHeight = BoundedArrowheadSize(ar.ReadU16());
    // For older files the type and length keep the values the object had before loading.
    if (ar.FileVersion() >= 400) {
        m_arrowheadType = ar.ReadI32();
        m_arrowheadLength = BoundedArrowheadSize(ar.ReadI32());
    }
    const int count = ar.ReadU16();
    // The count is checked against the bytes left before anything is allocated: 1000 points need
    // 8000 bytes. A damaged count therefore ends in an archive error and not in a long read past
    // the data.
    if (static_cast<qint64>(count) * kPointBytes > ar.BytesLeft()) {
        throw platform::ArchiveError(platform::ArchiveError::Kind::endOfFile,
                                     QStringLiteral("polyline of %1 points").arg(count));
    }
    // Vertices beyond the page would overflow the rectangle arithmetic of the updates.
    std::vector<Point> points(static_cast<size_t>(count));
    for (Point& p : points) {
        p.x = ar.ReadI32();
        p.y = ar.ReadI32();
        if (IsOffPage(p.x) || IsOffPage(p.y)) {
            throw platform::ArchiveError(
                platform::ArchiveError::Kind::generic,
                QStringLiteral("a point of a polyline lies far outside the page"));
        }
    }
    // The outline is replaced only after every point was read and checked, so a throw in the loop
    // above does not leave it half filled.
    m_outline = std::move(points);
}

void clsPolyLineObj::SerializeExtra(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteU32(kExtraMark);
        return;
    }
    // When the value is not the mark, the four bytes just read belong to the older list, and the
    // reads below carry on from there. The entries are read and dropped to bring the archive to
    // the next field.
    if (ar.ReadU32() == kExtraMark) {
        return;
    }
    ar.ReadU8();
    const int count = ar.ReadI16();
    if (static_cast<qint64>(count) * kOlderEntryBytes > ar.BytesLeft()) {
        throw platform::ArchiveError(platform::ArchiveError::Kind::endOfFile,
                                     QStringLiteral("older list of %1 entries").arg(count));
    }
    // A negative count passes the size check above and reads no entries.
    for (int i = 0; i < count; ++i) {
        ar.ReadU16();
        ar.ReadString();
    }
}

// ---------------------------------------------------------------------------------------
// Creation, copying and properties

void clsPolyLineObj::CopyFrom(const clsLumenObj& src) {
    clsBaseLineObj::CopyFrom(src);
    m_outline = src.GetPoints();
    const clsObjRotTracker* theirs = src.GetTracker();
    // A polyline cannot be rotated, and its vertex operations do nothing at another angle, so the
    // copy of a turned object is set upright. The update then refits the vertices to the
    // rectangle, unless the view is in a batch.
    if (theirs && theirs->m_dAngle != 0.0) {
        m_tracker->m_dAngle = 0.0;
        Update(true, 0);
    }
}

void clsPolyLineObj::SetDefaults() {
    clsBaseLineObj::SetDefaults();
    // Vertices that are already there are kept. The default shape has five corners; its sixth
    // entry repeats the first, which is what makes IsClosed true. It spans 72 by 60 units against
    // a rectangle of 50 by 50, so the next Update outside a batch scales it to fit.
    if (m_outline.empty()) {
        SetRect(Rect(50, 50, 100, 100));
        m_outline = {{-24, 24}, {25, 24}, {36, -25}, {0, -36}, {-36, -25}, {-24, 24}};
    }
    m_anchors.SetDefaultAnchors(0);
}

std::unique_ptr<clsPropObj> clsPolyLineObj::CreateProperty(unsigned id, bool full) {
    const bool arrowProperty = id == kPropArrowhead || id == kPropArrowheadType ||
                               id == kPropArrowheadHeight || id == kPropArrowheadLength;
    // A closed polyline has no ends to carry arrowheads, so the caller gets null for these four
    // properties. ToggleClosed refreshes the property sheet because this answer changes with the
    // closure.
    if (arrowProperty && IsClosed()) {
        return nullptr;
    }
    return clsBaseLineObj::CreateProperty(id, full);
}

QString clsPolyLineObj::GetTypeName() const {
    return LoadTypeName(cmd::kToolPolyline);
}

// ---------------------------------------------------------------------------------------
// Hit testing and drawing

int clsPolyLineObj::HitTest(Point pt) {
    const int hit = clsBaseLineObj::HitTest(pt);
    // The base test works on the whole object; a hit in the middle is narrowed here to the actual
    // shape. Other hits pass through unchanged, and so does a turned object, whose vertices
    // GetVertex does not give.
    if (hit == clsObjRotTracker::kHitMiddle && m_tracker->m_dAngle == 0.0) {
        return HitTestInside(pt, hit);
    }
    return hit;
}

int clsPolyLineObj::HitTestInside(Point pt, int hit) {
    if (IsClosed() && !IsFillTransparent()) {
        // The outline is relative to the centre, so the point is shifted to match and the vertices
        // are left alone.
        return PolygonContains(m_outline, pt - Centre()) ? hit : clsObjRotTracker::kHitNothing;
    }
    int tolerance = SegmentTolerance(ViewZoom());
    // Keeps a reach of at least 1, as the division gives 0 at a zoom above 500.
    if (tolerance < 2) {
        tolerance = 1;
    }
    for (int i = 1; i < GetVertexCount(); ++i) {
        const Point a = GetVertex(i - 1);
        const Point b = GetVertex(i);
        if (PointNearSegment(pt.x, pt.y, a.x, a.y, b.x, b.y, tolerance)) {
            return clsObjRotTracker::kHitMiddle;
        }
    }
    return clsObjRotTracker::kHitNothing;
}

void clsPolyLineObj::Draw(QPainter& painter) {
    const int count = GetVertexCount();
    if (count == 0) {
        return;
    }
    platform::COLORREF fill = platform::kColorNone;
    platform::COLORREF line = platform::kColorNone;
    GetFillColor(&fill, false);
    GetLineColor(&line);
    int width = m_lineWidth;
    // With no line width the segments are still drawn, in the fill colour.
    if (width == 0) {
        line = fill;
    }
    width = EffectiveLineWidth(width, ViewZoom());

    std::vector<Point> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        points[static_cast<size_t>(i)] = GetVertex(i);
    }
    // The end segments under arrowheads are left to the arrowed lines.
    if (count >= 2 && !IsClosed()) {
        if ((m_arrowhead & kArrowStart) != 0) {
            // Collapses the first segment to nothing, because DrawArrowheads draws that whole
            // segment together with its head.
            points[0] = points[1];
        }
        if ((m_arrowhead & kArrowEnd) != 0) {
            // Taken from GetVertex and not from points: with two vertices and arrowheads at both
            // ends, points[0] has just been overwritten with the end vertex.
            const Point before = GetVertex(count - 2);
            const Point tip = GetArrowShaftEnd(before, GetVertex(count - 1), m_arrowheadLength,
                                               m_arrowheadHeight, width);
            Point end = GetArrowHeadOffset(before, tip, m_arrowheadLength);
            if (m_arrowheadType == kArrowBlock || m_arrowheadType == kArrowHollow) {
                Point head[3];
                BuildArrowHeadPoints(head, &end, before, tip, m_arrowheadLength, m_arrowheadHeight);
            }
            // The last segment now stops at the arrowhead's base point, so the thick line does not
            // show beyond the tip.
            points.back() = end;
        }
    }
    const Point offset = CanvasOffset(*this);
    if (IsRealColor(line)) {
        SmoothDrawingScope smooth(painter);
        painter.setPen(MakeSmoothPen(line, AlphaForDrawingStyle(m_drawingStyle), width,
                                     DashCodeForLineStyle(m_lineStyle)));
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Point a = points[i] + offset;
            const Point b = points[i + 1] + offset;
            painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
        }
    }
    DrawArrowheads(painter);
}

void clsPolyLineObj::DrawArrowheads(QPainter& painter) {
    const int count = GetVertexCount();
    if (m_arrowhead == kArrowNone || count < 2 || IsClosed()) {
        return;
    }
    platform::COLORREF line = platform::kColorNone;
    GetLineColor(&line);
    if (!IsRealColor(line)) {
        return;
    }
    const Point offset = CanvasOffset(*this);
    const int dash = DashCodeForLineStyle(m_lineStyle);
    // Draws one whole end segment with a head at the end named by ends. A polyline of two vertices
    // with both arrowheads therefore has its single segment drawn twice, once for each head.
    const auto arrow = [&](int from, int to, int ends) {
        DrawArrowLine(painter, GetVertex(from) + offset, GetVertex(to) + offset, line,
                      m_arrowheadType, ends, m_arrowheadLength, m_arrowheadHeight, m_lineWidth, 255,
                      dash, false);
    };
    if ((m_arrowhead & kArrowStart) != 0) {
        arrow(0, 1, kArrowAtFirst);
    }
    if ((m_arrowhead & kArrowEnd) != 0) {
        arrow(count - 2, count - 1, kArrowAtSecond);
    }
}

// ---------------------------------------------------------------------------------------
// Geometry

Point clsPolyLineObj::Centre() const {
    return m_tracker ? m_tracker->GetBoundsCenter() : Point();
}

// Closure is exact equality of the first and last entries, with at least three entries. Code that
// moves or removes the first vertex of a closed polyline must keep the last one in step, as
// DeleteVertex and EditVertexAt do.
bool clsPolyLineObj::IsClosed() const {
    return m_outline.size() >= 3 && m_outline.front() == m_outline.back();
}

void clsPolyLineObj::Update(bool full, int hint) {
    // A polyline put back as it was stored (a batch of the view: Undo, Redo, Paste) keeps
    // its vertices, even where a resize's truncation left them short of the box.
    const LayoutViewServices* view = GetView();
    if (!(view && view->IsInBatchOperation())) {
        FitPointsToRect();
    }
    clsBaseLineObj::Update(full, hint);
}

// Goes straight to the base class and so passes over the fitting step in this class's Update,
// whether or not the view is in a batch.
void clsPolyLineObj::UpdateAsStored() {
    clsBaseLineObj::Update(true, 0);
}

// A bad index, a lacking tracker or a turned object gives the point (0, 0), which a caller cannot
// tell from a real vertex there.
Point clsPolyLineObj::GetVertex(int i) const {
    if (i < 0 || i >= GetVertexCount() || !m_tracker || m_tracker->m_dAngle != 0.0) {
        return {};
    }
    return m_outline[static_cast<size_t>(i)] + Centre();
}

void clsPolyLineObj::SetVertex(int i, Point p) {
    if (i < 0 || i >= GetVertexCount() || !m_tracker || m_tracker->m_dAngle != 0.0) {
        return;
    }
    // The rectangle is not touched here. Call NormalizePoints once the vertices are in place, or
    // the next Update may scale them all back into the old rectangle.
    m_outline[static_cast<size_t>(i)] = p - Centre();
}

void clsPolyLineObj::SetVertices(const std::vector<Point>& points) {
    m_outline = points;
    NormalizePoints(false);
}

void clsPolyLineObj::NormalizePoints(bool pointsRelative) {
    if (m_outline.empty()) {
        return;
    }
    // Without a tracker Centre() returns (0, 0), so one must exist before either conversion.
    EnsureTrackerKeepingState();
    if (pointsRelative) {
        // The old centre must be used before SetRect moves it, and the new one after. If the
        // centre goes from x = 100 to x = 110, a vertex stored as 30 becomes page point 130 and is
        // then stored as 20, so it stays where it was on the page.
        const Point centre = Centre();
        for (Point& p : m_outline) {
            p = p + centre;
        }
    }
    SetRect(BoundsOfPoints(m_outline.data(), GetPointCount()));
    const Point centre = Centre();
    for (Point& p : m_outline) {
        p = p - centre;
    }
}

void clsPolyLineObj::FitPointsToRect() {
    if (m_outline.empty() || !m_tracker || m_tracker->m_dAngle != 0.0) {
        return;
    }
    const Rect r = GetBoundRect(false);
    const Rect b = BoundsOfPoints(m_outline.data(), GetPointCount());
    // Only sizes are compared, as moving the rectangle does not change relative vertices. A
    // horizontal or vertical line has no extent in one direction and is left unscaled in both,
    // which also avoids a division by zero.
    if (b.GetSize() == r.GetSize() || b.Width() == 0 || b.Height() == 0) {
        return;
    }
    const double sx = static_cast<double>(r.Width()) / b.Width();
    const double sy = static_cast<double>(r.Height()) / b.Height();
    for (Point& p : m_outline) {
        // The cast cuts towards zero. With bounds 40 wide and a rectangle 60 wide the factor is
        // 1.5, and a vertex at x = -15 goes to -22, not -22.5.
        p.x = static_cast<int>(p.x * sx);
        p.y = static_cast<int>(p.y * sy);
    }
}

// ---------------------------------------------------------------------------------------
// Point editing

Rect clsPolyLineObj::GetVertexHandleRect(int i) const {
    const Point p = GetVertex(i);
    return Rect(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
}

bool clsPolyLineObj::ArePointsClose(Point a, Point b) const {
    return Meet(a, b);
}

// An open polyline keeps at least two vertices. A closed one counts its first vertex twice and so
// keeps at least three entries: a triangle has four and can lose one, after which no more may go.
bool clsPolyLineObj::CanDeleteVertex() const {
    return GetVertexCount() > 2 + (IsClosed() ? 1 : 0);
}

// Does not ask CanDeleteVertex; callers check that first and refit the rectangle afterwards.
bool clsPolyLineObj::DeleteVertex(int i) {
    const int count = GetVertexCount();
    if (i < 0 || i >= count) {
        return false;
    }
    // The first and last entries are one corner, so deleting either is handled as deleting index
    // 0, and the last entry takes over the new first vertex. A B C A becomes A B C B, and after
    // the erase B C B, still closed.
    if (IsClosed()) {
        if (i == count - 1) {
            i = 0;
        }
        if (i == 0) {
            m_outline.back() = m_outline[1];
        }
    }
    m_outline.erase(m_outline.begin() + i);
    return true;
}

int clsPolyLineObj::HitTestVertex(Point pt) const {
    const int count = GetVertexCount();
    // The lowest index wins where handles overlap, so the shared corner of a closed polyline is
    // reported as 0 and not as the last entry.
    for (int i = 0; i < count; ++i) {
        if (GetVertexHandleRect(i).PtInRect(pt)) {
            if (!IsResizable() && (i == 0 || i == count - 1)) {
                return -2;
            }
            return i;
        }
    }
    return -1;
}

int clsPolyLineObj::HitTestSegment(Point pt) const {
    const int tolerance = SegmentTolerance(ViewZoom());
    for (int i = 0; i + 1 < GetVertexCount(); ++i) {
        const Point a = GetVertex(i);
        const Point b = GetVertex(i + 1);
        if (PointNearSegment(pt.x, pt.y, a.x, a.y, b.x, b.y, tolerance)) {
            return i;
        }
    }
    return -1;
}

void clsPolyLineObj::MergeCloseVertices(bool insertion, int i) {
    const int count = GetVertexCount();
    if (count < 2) {
        return;
    }
    // Copying the first vertex exactly is what closes the polyline, since IsClosed does not accept
    // ends that are merely near. An insertion skips this step because it moves neither end.
    if (!insertion && !IsClosed() && ArePointsClose(m_outline.back(), m_outline.front())) {
        m_outline.back() = m_outline.front();
        return;
    }
    const bool closed = IsClosed();
    // Looks at five neighbouring pairs starting two before i, which covers both sides of a moved
    // vertex and of one inserted at i + 1. The first close pair loses its first member: if vertex
    // 3 was dropped on vertex 4, vertex 3 goes; if on vertex 2, vertex 2 goes and the moved one
    // stays.
    int k = i - 2;
    int found = -1;
    for (int pair = 0; pair < 5; ++pair) {
        // The added count keeps the index positive: with i = 0 and six entries, k = -2 gives 4. In
        // a closed polyline the pair of last and first is left out below, as those two are equal
        // by definition.
        const int a = ((k % count) + count) % count;
        const int b = (a + 1) % count;
        if (ArePointsClose(m_outline[static_cast<size_t>(a)], m_outline[static_cast<size_t>(b)]) &&
            !(closed && a == count - 1)) {
            found = a;
            break;
        }
        k = a + 1;
    }
    if (found >= 0 && CanDeleteVertex()) {
        DeleteVertex(found);
    }
}

bool clsPolyLineObj::ToggleClosed(Point pt) {
    if (m_outline.empty() || !m_tracker || m_tracker->m_dAngle != 0.0) {
        return false;
    }
    if (IsClosed()) {
        const int count = GetVertexCount();
        const int v = HitTestVertex(pt);
        // Turns the ring so that it starts and ends at the vertex hit. For A B C D A and v = 2 the
        // loop collects C D A B, leaving out the repeated last entry, and then C is added again.
        // With no vertex hit, the ring opens at its present first vertex.
        if (v > 0) {
            std::vector<Point> turned;
            for (int k = 0; k < count; ++k) {
                const int index = (v + k) % count;
                if (index != count - 1) {
                    turned.push_back(m_outline[static_cast<size_t>(index)]);
                }
            }
            turned.push_back(turned.front());
            m_outline = std::move(turned);
        }
        const Rect r = GetBoundRect(false);
        // Moving only the first entry to the middle of the rectangle separates it from the last
        // one, which stays at the corner; that opens the polyline.
        SetVertex(0, Point((r.left + r.right + 1) / 2, (r.top + r.bottom + 1) / 2));
    } else {
        m_outline.push_back(m_outline.front());
    }
    NormalizePoints(true);
    Update(true, 0);
    // Fill Color and the arrowhead properties follow the closure.
    if (LayoutViewServices* view = GetView()) {
        view->RefreshPropertySheet();
    }
    return true;
}

bool clsPolyLineObj::EditVertexAt(Point client, bool shift) {
    LayoutViewServices* view = GetView();
    if (!view) {
        return false;
    }
    const Point p = view->ClientToDoc(client);
    // A vertex takes precedence over the segments that meet in it; segments are tried only when no
    // handle was hit. An end that may not be edited stops the edit here.
    const int v = HitTestVertex(p);
    const int segment = v == -1 ? HitTestSegment(p) : -1;
    if (v == -2 || (v == -1 && segment < 0)) {
        return false;
    }
    const bool insertion = segment >= 0;
    const int count = GetVertexCount();
    const bool closed = IsClosed();
    Point start = p;
    Point previous;
    Point next;
    if (insertion) {
        previous = GetVertex(segment);
        next = GetVertex((segment + 1) % count);
    } else {
        start = GetVertex(v);
        // In a closed polyline the entry before index 0 is the last but one, because the last is
        // the same corner: in A B C A the neighbour of the first A is C at index 2.
        previous = GetVertex(v > 0 ? v - 1 : count - 1 - (closed ? 1 : 0));
        next = GetVertex((v + 1) % count);
        if (shift && CanDeleteVertex()) {
            DeleteVertex(v);
            NormalizePoints(true);
            Update(true, 0);
            return true;
        }
    }
    VertexDrag drag;
    drag.previous = view->DocToClient(previous);
    drag.current = view->DocToClient(start);
    drag.next = view->DocToClient(next);
    // At the ends of an open polyline the neighbour computed above wraps round to the far end, so
    // these flags mark it as not being a real neighbour.
    drag.noPrevious = !closed && !insertion && v == 0;
    drag.noNext = !closed && !insertion && v == count - 1;
    // A cancelled drag, or a drop where the vertex started or where the press was,
    // changes nothing and records nothing. (Below 100 per cent a page point does not
    // survive the way to the client and back, so the view reports the cancel itself.)
    const std::optional<Point> drop = view->DragVertex(drag);
    if (!drop) {
        return false;
    }
    const Point dropped = view->ClientToDoc(*drop);
    if (dropped == p || dropped == start) {
        return false;
    }
    if (insertion) {
        try {
            // Makes room first and lets SetVertex turn the dropped page point into a relative one.
            // If memory runs out the outline is unchanged and the edit counts as not done.
            m_outline.insert(m_outline.begin() + segment + 1, Point());
        } catch (const std::bad_alloc&) {
            return false;
        }
        SetVertex(segment + 1, dropped);
    } else {
        // Both copies of the shared corner must move, or the drag would open the polyline.
        if (v == 0 && closed) {
            SetVertex(count - 1, dropped);
        }
        SetVertex(v, dropped);
    }
    // Merging comes first so that the rectangle is fitted to the vertices that remain.
    // NormalizePoints must come before Update, which would otherwise squeeze the changed shape
    // into the old rectangle.
    MergeCloseVertices(insertion, insertion ? segment : v);
    NormalizePoints(true);
    Update(true, 0);
    return true;
}

int clsPolyLineObj::SetVertexCursor(Point pt, bool shift) const {
    const int v = HitTestVertex(pt);
    // A locked end gives 0 even though a segment also passes there, matching EditVertexAt, which
    // refuses the press.
    if (v == -2) {
        return 0;
    }
    if (v >= 0) {
        return shift && CanDeleteVertex() ? kCursorDeleteVertex : kCursorMoveVertex;
    }
    return HitTestSegment(pt) >= 0 ? kCursorAddVertex : 0;
}

bool clsPolyLineObj::ShowStatusHint(const QString& /*text*/) {
    const LayoutViewServices* view = GetView();
    const bool editing = view && view->IsPointEditMode();
    return clsBaseLineObj::ShowStatusHint(
        platform::StringTable::Text(editing ? kHintPointEditMode : kHintEditPoints));
}

void clsPolyLineObj::DrawTracker(QPainter& painter, const HandleColors& colors, bool freeRotate,
                                 bool viewHasSelection) {
    const LayoutViewServices* view = GetView();
    if (view && view->IsPointEditMode() && IsSelected()) {
        DrawVertexHandles(painter);
        return;
    }
    clsBaseLineObj::DrawTracker(painter, colors, freeRotate, viewHasSelection);
}

void clsPolyLineObj::DrawVertexHandles(QPainter& painter) {
    const int count = GetVertexCount();
    const bool ends = IsResizable();
    // Without resizing, the two ends get no handle, in step with the -2 that HitTestVertex returns
    // for them. With too few vertices the range is empty and nothing is drawn.
    const int first = ends ? 0 : 1;
    const int last = ends ? count - 1 : count - 2;
    const Point origin = CanvasOffset(*this);
    const int zoom = ViewZoom();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPalette palette = QGuiApplication::palette();
    painter.setPen(QPen(palette.color(QPalette::Base), 0));
    painter.setBrush(palette.color(QPalette::ButtonText));
    for (int i = first; i <= last; ++i) {
        Rect r = GetVertexHandleRect(i);
        r.InflateRect(1, 1);
        // The square keeps its size in device pixels; its centre follows the zoom.
        ScaleRectCentre(&r, zoom);
        // The origin is added after the scaling, so it is not itself multiplied by the zoom.
        r.OffsetRect(origin);
        painter.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    }
    painter.restore();
}

bool clsPolyLineObj::JoinLines(const clsObjArray& lines) {
    try {
        // The chain is built in a local list, so lines that do not join leave this polyline's
        // vertices as they were.
        std::vector<Point> points;
        if (!BuildChainPoints(lines, &points)) {
            return false;
        }
        SetVertices(points);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The lines must be listed in chain order; they may be reversed but are not rearranged. A null out
// asks only whether they join.
bool BuildChainPoints(const clsObjArray& lines, std::vector<Point>* out) {
    const int count = lines.GetSize();
    if (count < 2) {
        return false;
    }
    // Ends meet where they touch on the screen: they are compared where the view shows them.
    const LayoutViewServices* view = lines[0] ? lines[0]->GetView() : nullptr;
    const auto onScreen = [view](Point p) { return view ? view->DocToClient(p) : p; };
    const auto meet = [&onScreen](Point a, Point b) { return Meet(onScreen(a), onScreen(b)); };
    // Each line from its start to its end: it is drawn from its second point to its first.
    std::vector<std::pair<Point, Point>> chain;
    for (clsLumenObj* object : lines) {
        const clsLineEndLink* link = object ? object->GetLineEndLink() : nullptr;
        if (!link) {
            return false;
        }
        chain.emplace_back(link->GetSecondEndPoint(), link->GetFirstEndPoint());
    }
    bool reversed = false;
    for (int i = 1; i < count; ++i) {
        // This must stay a reference: when the first line is swapped below, the retry has to
        // compare with its new end.
        const Point& previousEnd = chain[static_cast<size_t>(i - 1)].second;
        auto& [a, b] = chain[static_cast<size_t>(i)];
        for (;;) {
            if (meet(previousEnd, a)) {
                break;
            }
            if (meet(previousEnd, b)) {
                std::swap(a, b);
                break;
            }
            // Only the first line may still be turned round, and only once; later lines are fixed
            // by the one before. With (100,0) to (0,0) followed by (100,0) to (200,0), nothing
            // meets (0,0); after the swap the first line ends at (100,0) and the second fits.
            if (i == 1 && !reversed) {
                std::swap(chain[0].first, chain[0].second);
                reversed = true;
                continue;
            }
            return false;
        }
    }
    if (out) {
        out->clear();
        out->push_back(chain[0].first);
        // Each joint becomes one vertex, so n lines give n + 1 vertices. Ends at x = 100 and x =
        // 103 meet at 101, as the division drops the half.
        for (int i = 1; i < count; ++i) {
            const Point end = chain[static_cast<size_t>(i - 1)].second;
            const Point start = chain[static_cast<size_t>(i)].first;
            out->push_back(Point((end.x + start.x) / 2, (end.y + start.y) / 2));
        }
        Point last = chain.back().second;
        if (meet(last, out->front())) {
            last = out->front();
        }
        out->push_back(last);
    }
    return true;
}

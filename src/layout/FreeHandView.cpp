/*
 * Turns a mouse drag into a point object on the page. A press runs TrackFreehand, whose loop feeds
 * mouse positions through FreehandCapture into m_arrPoints, while PaintPage draws them in a pen
 * worked out beforehand. When the loop ends uncancelled, FinishStroke closes, simplifies and adds
 * the stroke. The points stay in client coordinates until CreateFreehandObject converts them, so
 * the closing and simplifying distances are screen pixels at any zoom.
 */
#include "layout/FreeHandView.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "layout/LayoutMessages.h"
#include "layout/LumenDoc.h"
#include "layout/TrackingLoop.h"
#include "objects/DrawingTools.h"
#include "objects/LumenDrawObj.h"
#include "objects/ObjArray.h"
#include "objects/PolyLineObj.h"
#include "objects/SmoothDrawing.h"
#include "platform/EveryMouseMove.h"
#include "platform/StringTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

using platform::Point;
using platform::Rect;

namespace {

double Length(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// Each inner point is judged by its neighbours in the input, not by the points kept so far. At 5
// degrees and 1 pixel, (0,0), (10,0), (10,10), (10,20) keeps (10,0), where the stroke turns by 90
// degrees, and drops (10,10), where it runs straight on.
std::vector<Point> SimplifyStroke(const std::vector<Point>& in, double angleDegrees,
                                  double minLength) {
    std::vector<Point> out;
    if (in.empty()) {
        return out;
    }
    out.push_back(in.front());
    const double minAngle = angleDegrees * std::numbers::pi / 180.0;
    for (size_t i = 1; i + 1 < in.size(); ++i) {
        const double ax = in[i].x - in[i - 1].x;
        const double ay = in[i].y - in[i - 1].y;
        const double bx = in[i + 1].x - in[i].x;
        const double by = in[i + 1].y - in[i].y;
        const double la = Length(ax, ay);
        const double lb = Length(bx, by);
        // With a positive minLength this also skips repeated points, whose zero length would be
        // divided by below.
        if (la < minLength || lb < minLength) {
            continue;
        }
        // Rounding can carry the quotient just outside -1 to 1, where acos gives NaN; NaN compares
        // false, so a full reversal of the stroke would be dropped.
        const double cosine = std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0);
        if (std::acos(cosine) >= minAngle) {
            out.push_back(in[i]);
        }
    }
    // A single input point was already stored as the front and must not be stored twice.
    if (in.size() > 1) {
        out.push_back(in.back());
    }
    return out;
}

// The step logic of a stroke's capture: each move and the final release or right-button
// press add the point under the mouse; any other key ends the stroke as it is, Esc
// cancels it.
class FreehandCapture : public clsTrackingLoop {
public:
    explicit FreehandCapture(clsFreeHandView& view) : m_view(view) {}

    void OnMouseMove(Point client, Qt::KeyboardModifiers) override {
        // The point is stored first, because the area to repaint is worked out from the last two
        // or three points.
        Add(client);
        m_view.InvalidateLastSegment();
    }
    void OnRelease(Point client, Qt::KeyboardModifiers) override {
        Add(client);
        released = true;
    }
    void OnRightButton(Point client) override { Add(client); }
    bool OnKeyPress(int key) override {
        cancelled = key == Qt::Key_Escape;
        return true;
    }
    void OnCancel() override { cancelled = true; }

    bool released = false;
    bool cancelled = false;

private:
    void Add(Point client) { m_view.m_arrPoints.push_back(m_view.ClampToLimits(client)); }

    clsFreeHandView& m_view;
};

Point clsFreeHandView::ClampToLimits(Point client) const {
    // The upper bound is kept from falling below the lower one, as std::clamp requires, even when
    // the work area is empty. With left 0 and right 100, an x of 130 becomes 99.
    return {std::clamp(client.x, m_limits.left, std::max(m_limits.left, m_limits.right - 1)),
            std::clamp(client.y, m_limits.top, std::max(m_limits.top, m_limits.bottom - 1))};
}

bool clsFreeHandView::TrackFreehand() {
    // The limits must be set before the loop runs, since every captured point is clamped to them.
    m_limits = DocToClientRect(GetWorkArea(false), true);
    m_arrPoints.clear();
    m_strokePen = StrokePen();
    FreehandCapture capture(*this);
    // Every corner of the stroke, also while a large picture under it repaints slowly.
    const platform::EveryMouseMove everyMove;
    const bool ran = RunTrackingLoop(capture);
    // Without the pen DrawFreehand draws nothing, so the raw points no longer show once the
    // finished object takes their place.
    m_strokePen.reset();
    if (ran && !capture.cancelled) {
        FinishStroke(capture.released);
    }
    m_arrPoints.clear();
    viewport()->update();
    // Free-hand mode lasts for one stroke, whether it was finished, cancelled or never started.
    SetFreehandMode(false);
    return ran && !capture.cancelled;
}

void clsFreeHandView::FinishStroke(bool released) {
    // A stroke needs two distinct points: a click, or points all at one place, draws
    // nothing.
    const bool oneSpot = std::all_of(m_arrPoints.begin(), m_arrPoints.end(),
                                     [this](const Point& p) { return p == m_arrPoints.front(); });
    // For an empty vector all_of never calls its predicate, so front() is not reached above.
    if (m_arrPoints.size() < 2 || oneSpot) {
        return;
    }
    const Point first = m_arrPoints.front();
    const Point last = m_arrPoints.back();
    // A stroke from (100,100) to (106,108) ends exactly 10 pixels away and is closed. The start is
    // appended before simplifying, which then keeps it as the last point and judges the old end
    // like any inner point.
    if (Length(last.x - first.x, last.y - first.y) <= kCloseDistance) {
        m_arrPoints.push_back(first);
    }
    const std::vector<Point> stroke =
        SimplifyStroke(m_arrPoints, kSimplifyAngle, kSimplifyMinLength);
    if (std::unique_ptr<clsLumenObj> object = CreateFreehandObject(stroke, 0)) {
        AddObject(std::move(object), true);
    }
    EndSelectionChange(true);
    // Only a stroke ended by the mouse release adjusts point editing; OnEditPoints runs just when
    // the mode differs from the wanted one.
    if (released) {
        const bool showPoints = ProgramEnvironment::Get().Options().NoAutoOutline != 0;
        if (showPoints != IsPointEditMode()) {
            OnEditPoints();
        }
    }
}

std::unique_ptr<clsLumenObj> clsFreeHandView::CreateFreehandObject(const std::vector<Point>& points,
                                                                   unsigned toolId) {
    if (points.empty()) {
        return nullptr;
    }
    Rect bounds = clsLumenObj::BoundsOfPoints(points.data(), static_cast<int>(points.size()));
    bounds = ClientToDocRect(bounds);
    std::unique_ptr<clsLumenObj> object =
        CreatePointObject(clsObjArray(), toolId != 0 ? toolId : GetCurrentTool());
    // When the tool's object is no polyline the caller gets null, and the object just made is
    // freed with its unique_ptr.
    auto* polyline = dynamic_cast<clsPolyLineObj*>(object.get());
    if (!polyline) {
        return nullptr;
    }
    polyline->InitNew(this, &bounds, true);
    std::vector<Point> pagePoints;
    pagePoints.reserve(points.size());
    for (const Point& p : points) {
        // The bounds above and the vertices here are converted separately, so both reach the
        // polyline in page coordinates.
        pagePoints.push_back(ClientToDoc(p));
    }
    polyline->SetVertices(pagePoints);
    return object;
}

// Makes a throwaway object of the current tool and lets it take its defaults, so the stroke on
// screen is drawn with that object's colour, width and pen style. The probe is never added to the
// page and is freed on return.
std::optional<QPen> clsFreeHandView::StrokePen() {
    const clsObjArray none;
    std::unique_ptr<clsLumenObj> probe = CreateToolObject(none, GetCurrentTool());
    auto* drawn = dynamic_cast<clsLumenDrawObj*>(probe.get());
    if (!drawn) {
        return std::nullopt;
    }
    drawn->SetView(this);
    drawn->EnsureTracker();
    drawn->SetDefaults();
    if (!IsRealColor(drawn->m_lineColor)) {
        return std::nullopt;
    }
    // The stroke is drawn with the object's GDI pen style, not its line style.
    QPen pen = MakeSmoothPen(drawn->m_lineColor, 255, drawn->m_lineWidth, kDashSolid);
    pen.setStyle(QtPenStyleOf(drawn->m_penStyle));
    return pen;
}

void clsFreeHandView::DrawFreehand(QPainter& painter) const {
    if (!m_strokePen || m_arrPoints.size() < 2) {
        return;
    }
    painter.save();
    // The points are client pixels, so a page transform on the painter must not be applied to
    // them; restore gives it back to the caller.
    painter.resetTransform();
    painter.setPen(*m_strokePen);
    QPolygon line;
    for (const Point& p : m_arrPoints) {
        line << p.ToQPoint();
    }
    painter.drawPolyline(line);
    painter.restore();
}

void clsFreeHandView::InvalidateLastSegment() {
    const size_t n = m_arrPoints.size();
    if (!m_strokePen || n < 2) {
        return;
    }
    const Point from = m_arrPoints[n - 2];
    const Point to = m_arrPoints[n - 1];
    // The pen reaches half its width beyond the points; the join with the segment before
    // reaches further the sharper the turn, up to the pen's miter limit.
    const double limit = std::max(1.0, m_strokePen->miterLimit());
    // From three points on it starts at the full limit, which stays in force when a segment has no
    // length and so no angle to measure.
    double miter = n >= 3 ? limit : 1.0;
    if (n >= 3) {
        const Point before = m_arrPoints[n - 3];
        const double ax = before.x - from.x, ay = before.y - from.y;
        const double bx = to.x - from.x, by = to.y - from.y;
        const double la = Length(ax, ay), lb = Length(bx, by);
        if (la > 0 && lb > 0) {
            // The angle lies between the two segments at their shared point, and a miter reaches 1
            // / sin(angle / 2) times half the pen width. A right angle gives about 1.41, so a pen
            // 4 wide reaches 2 * 1.41 + 2, nearly 5 pixels; a straight run gives 1.
            const double angle = std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0));
            const double half = std::sin(angle / 2);
            miter = half > 1.0 / limit ? 1.0 / half : limit;
        }
    }
    const double reach = m_strokePen->widthF() / 2 * miter + 2;
    // A segment may run left or up; without normalized() the margins would then shrink the
    // rectangle instead of growing it.
    const QRectF segment = QRectF(from.ToQPoint(), to.ToQPoint()).normalized();
    viewport()->update(segment.adjusted(-reach, -reach, reach, reach).toAlignedRect());
}

void clsFreeHandView::PaintPage(QPainter& painter, const Rect& rect, clsLumenDoc* page) {
    clsLumenView::PaintPage(painter, rect, page);
    if (!page) {
        DrawFreehand(painter);
    }
}

void clsFreeHandView::mousePressEvent(QMouseEvent* event) {
    const unsigned tool = GetCurrentTool();
    if (event->button() == Qt::LeftButton && IsEditable() &&
        (m_bFreehandMode || tool == kToolBrush || tool == kToolPen)) {
        ProgramEnvironment::Get().SetStatusText(platform::StringTable::Text(kPromptDrawFreely));
        TrackFreehand();
        // The result of TrackFreehand is not looked at: the tool goes back to selecting after a
        // cancelled stroke too.
        ReturnToSelectTool();
        return;
    }
    clsLumenView::mousePressEvent(event);
}

bool clsFreeHandView::OnCommand(unsigned id) {
    if (id == kFreehand) {
        m_bFreehandMode = !m_bFreehandMode;
        return true;
    }
    return clsLumenView::OnCommand(id);
}

bool clsFreeHandView::OnUpdateCommand(platform::CommandUpdate& update) {
    if (update.id == kFreehand) {
        update.enabled = IsEditable();
        // While the view is not editable the mode is kept and only its check mark is hidden.
        update.check = IsEditable() && m_bFreehandMode ? 1 : 0;
        return true;
    }
    return clsLumenView::OnUpdateCommand(update);
}

/*
 * Gives line objects their arrowhead properties and line colour, and finds where their ends would
 * attach during a drag. When a drag begins, ClearLineFeedback fills m_candidates; each step then
 * works out the end points from the dragged rectangle and tests them against that list, and
 * EraseEndMarkers drops it at the end. OnTrackRect moves the rectangle itself to an anchor, while
 * DrawTrackFeedback just reports what would attach. Both overwrite m_startPoint and m_endPoint
 * through ComputeEndPoints. PointNearSegment stands apart and uses no object state.
 */
#include "objects/BaseLineObj.h"

#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/AnchorHolder.h"
#include "objects/LineEndLink.h"
#include "objects/ObjRotTracker.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropInt.h"
#include "objects/properties/PropList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

QUILLARET_IMPLEMENT_SERIAL(clsBaseLineObj, clsLumenDrawObj, 0);

void clsBaseLineObj::CopyFrom(const clsLumenObj& src) {
    clsLumenDrawObj::CopyFrom(src);
    // A source of another kind passes on just what the base class copies, and the arrowhead fields
    // here keep their values. The state of a running drag is not copied here.
    if (const auto* line = dynamic_cast<const clsBaseLineObj*>(&src)) {
        m_arrowhead = line->m_arrowhead;
        m_arrowheadType = line->m_arrowheadType;
        m_arrowheadHeight = line->m_arrowheadHeight;
        m_arrowheadLength = line->m_arrowheadLength;
        m_altLineColor = line->m_altLineColor;
    }
}

void clsBaseLineObj::SetDefaults() {
    clsLumenDrawObj::SetDefaults();
    // Has to come first, as the next line writes through m_tracker.
    EnsureTrackerKeepingState();
    m_tracker->m_sizeMin = {1, 1};
}

bool clsBaseLineObj::GetLineColor(platform::COLORREF* out) const {
    clsLumenDrawObj::GetLineColor(out);
    // The base class has already filled in the ordinary colour; it is replaced only when the line
    // has none of its own, an alternative is set and the options name a transparent colour. A null
    // out skips this, and the result is true either way.
    if (out && m_lineColor == platform::kColorNone && m_altLineColor != platform::kColorNone &&
        ProgramEnvironment::Get().Options().TransColor != platform::kColorNone) {
        *out = m_altLineColor;
    }
    return true;
}

std::unique_ptr<clsPropObj> clsBaseLineObj::CreateProperty(unsigned id, bool full) {
    // Tested before the base class is asked, since its answer would be returned at once. An open
    // line encloses nothing to fill.
    if (id == kPropFillColor && !IsClosed()) {
        return nullptr;
    }
    if (std::unique_ptr<clsPropObj> value = clsLumenDrawObj::CreateProperty(id, full)) {
        return value;
    }
    try {
        switch (id) {
        case kPropArrowhead: {
            // The value is given the address of the field, not a copy of its content. The choices
            // are added only for a full request.
            auto arrowhead = std::make_unique<clsPropCombo>(&m_arrowhead, id);
            if (full) {
                // These are the bits of m_arrowhead, so Both is 1 | 2 = 3. They differ from the
                // ArrowEnds codes of DrawArrowLine, where the first end is 0 and the second 1, and
                // must not be passed there unconverted.
                arrowhead->AddChoice(QStringLiteral("None (--)"), kArrowNone);
                arrowhead->AddChoice(QStringLiteral("Start (<--)"), kArrowStart);
                arrowhead->AddChoice(QStringLiteral("End (-->)"), kArrowEnd);
                arrowhead->AddChoice(QStringLiteral("Both (<-->)"), kArrowBoth);
            }
            arrowhead->m_applyAtOnce = true;
            return arrowhead;
        }
        case kPropArrowheadType: {
            auto type = std::make_unique<clsPropCombo>(&m_arrowheadType, id);
            if (full) {
                // The numbers are those of ArrowType in ArrowGeometry.h and have to stay in step
                // with it.
                type->AddChoice(QStringLiteral("Open arrow"), 1);
                type->AddChoice(QStringLiteral("Stealth arrow"), 2);
                type->AddChoice(QStringLiteral("Block arrow"), 3);
                type->AddChoice(QStringLiteral("Hollow arrow"), 4);
                type->AddChoice(QStringLiteral("Oval arrow"), 5);
            }
            type->m_applyAtOnce = true;
            return type;
        }
        case kPropArrowheadHeight:
            return std::make_unique<clsPropInt>(&m_arrowheadHeight, id, true, 2, kMaxArrowheadSize);
        case kPropArrowheadLength:
            return std::make_unique<clsPropInt>(&m_arrowheadLength, id, true, 2, kMaxArrowheadSize);
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
        return nullptr;
    }
}

void clsBaseLineObj::GetProperties(clsPropList& list, bool full) {
    clsLumenDrawObj::GetProperties(list, full);
    for (unsigned id :
         {kPropArrowhead, kPropArrowheadType, kPropArrowheadHeight, kPropArrowheadLength}) {
        // CreateProperty is virtual, so a subclass can refuse one of these ids; a null result goes
        // to Add as it is.
        list.Add(CreateProperty(id, full));
    }
}

// ---------------------------------------------------------------------------------------
// Feedback while a line is dragged

namespace {

constexpr int kMarkerHalf = 8;

} // namespace

void clsBaseLineObj::ClearLineFeedback() {
    // Emptied even for a line without a link, which makes OnTrackRect return at once for such a
    // line.
    m_candidates.RemoveAll();
    if (GetLineEndLink()) {
        CollectAnchoredObjects(m_candidates, this);
    }
    m_startMarker.SetRectEmpty();
    m_endMarker.SetRectEmpty();
}

// Picks one of the rectangle's two diagonals through inverted, then its direction through flipped.
// Without a link or a tracker the previous points stay as they were.
void clsBaseLineObj::ComputeEndPoints(const platform::Rect& rect) {
    const clsLineEndLink* link = GetLineEndLink();
    if (!link || !m_tracker) {
        return;
    }
    bool inverted = m_tracker->IsRectInverted(rect);
    if (link->m_cornerCode == clsLineEndLink::kHorizontal &&
        (m_tracker->m_nLastHandle == 1 || m_tracker->m_nLastHandle == 3)) {
        inverted = !inverted;
    }
    // The height's sign must be read before NormalizeRect removes it; m_swap reverses its meaning.
    // For left 10, top 50, right 110, bottom 20 and no swap, the height is -30 and flipped is
    // true. If inverted is true as well, the line runs from (10, 50) to (110, 20).
    const bool flipped = (rect.Height() < 0) != link->m_swap;
    platform::Rect r = rect;
    r.NormalizeRect();
    if (!inverted) {
        m_startPoint = flipped ? r.BottomRight() : r.TopLeft();
        m_endPoint = flipped ? r.TopLeft() : r.BottomRight();
    } else {
        const platform::Point topRight(r.right, r.top);
        const platform::Point bottomLeft(r.left, r.bottom);
        m_startPoint = flipped ? bottomLeft : topRight;
        m_endPoint = flipped ? topRight : bottomLeft;
    }
}

bool clsBaseLineObj::FindEndAnchors(const platform::Rect& rect) {
    // Cleared before the early return, so that a line that cannot attach shows no markers from an
    // earlier step.
    m_startAttaches = false;
    m_endAttaches = false;
    clsLineEndLink* link = GetLineEndLink();
    if (!link || !IsEditable()) {
        return true;
    }
    ComputeEndPoints(rect);
    int position = -1;
    // SnapEnd gets a copy and no rectangle, so this is a trial: the member points, where the
    // markers are placed, stay unsnapped.
    platform::Point start = m_startPoint;
    m_startAttaches = link->SnapEnd(0, &start, &position, m_candidates, clsLineEndLink::kSnapSquare,
                                    nullptr, true);
    platform::Point end = m_endPoint;
    m_endAttaches =
        link->SnapEnd(1, &end, &position, m_candidates, clsLineEndLink::kSnapSquare, nullptr, true);
    return !m_startAttaches && !m_endAttaches;
}

bool clsBaseLineObj::DrawLineFeedback(const platform::Rect& rect, TrackFeedback* out) {
    if (!IsLineShape() || !m_tracker) {
        return false;
    }
    platform::Rect r = rect;
    r.NormalizeRect();
    // The tracker is asked about the rectangle as dragged, not the normalized copy, which has lost
    // its orientation.
    if (m_tracker->IsRectInverted(rect)) {
        out->band = {platform::Point(r.right, r.top), platform::Point(r.left, r.bottom)};
    } else {
        out->band = {r.TopLeft(), r.BottomRight()};
    }
    DrawEndMarkers(out);
    return true;
}

void clsBaseLineObj::DrawEndMarkers(TrackFeedback* out) {
    // For a point (100, 50) that attaches, the marker is (92, 42, 108, 58). An end that does not
    // attach gets an empty marker and adds nothing to the output.
    const auto place = [out](bool attaches, platform::Point p, platform::Rect& marker) {
        if (!attaches) {
            marker.SetRectEmpty();
            return;
        }
        marker = platform::Rect(p.x - kMarkerHalf, p.y - kMarkerHalf, p.x + kMarkerHalf,
                                p.y + kMarkerHalf);
        out->markers.push_back(p);
    };
    place(m_startAttaches, m_startPoint, m_startMarker);
    place(m_endAttaches, m_endPoint, m_endMarker);
}

void clsBaseLineObj::EraseEndMarkers() {
    m_startMarker.SetRectEmpty();
    m_endMarker.SetRectEmpty();
    m_candidates.RemoveAll();
}

bool clsBaseLineObj::DrawTrackFeedback(const platform::Rect& rect, TrackFeedback* out) {
    if (!IsLineShape()) {
        return false;
    }
    // Has to run before the drawing, which reads the flags and points it sets. Its result is not
    // needed here.
    FindEndAnchors(rect);
    return DrawLineFeedback(rect, out);
}

int clsBaseLineObj::OnTrackRect(int handle, platform::Rect* rect) {
    clsLineEndLink* link = GetLineEndLink();
    // Only the corner handles 0 to 3 can snap. The check also guards the use of px and py below.
    if (!link || m_candidates.IsEmpty() || handle < 0 || handle > 3) {
        return 0;
    }
    int* px = nullptr;
    int* py = nullptr;
    HandleEdges(*rect, handle, &px, &py);
    platform::Point corner(*px, *py);
    ComputeEndPoints(*rect);
    // The dragged corner is matched with the line's start before SnapEnd may move it. If both ends
    // coincide, it counts as the start.
    const int end = corner == m_startPoint ? 0 : 1;
    int position = -1;
    return link->SnapEnd(end, &corner, &position, m_candidates, clsLineEndLink::kSnapSquare, rect,
                         true)
               ? 1
               : 0;
}

// Finds the nearest point on the endless line through the segment, pulls it back into the segment,
// and measures from there.
bool PointNearSegment(int px, int py, int x1, int y1, int x2, int y2, int tolerance) {
    // Widened before subtracting, so that distant int coordinates cannot overflow.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    const double tiny = std::numeric_limits<float>::min();
    double fx = 0.0;
    double fy = 0.0;
    // With whole coordinates this is true just for a zero difference, which would make the slope
    // below infinite. A segment of one point also comes here, and the clamping then leaves that
    // point.
    if (std::abs(dx) < tiny) {
        fx = x1;
        fy = py;
    } else if (std::abs(dy) < tiny) {
        fx = px;
        fy = y1;
    } else {
        const double m = dy / dx;
        const double b = y1 - x1 * m;
        // The foot of the perpendicular on y = m * x + b. For (0, 0) to (10, 10) and the point (0,
        // 4), m is 1 and b is 0, so the foot is (2, 2) and the distance 2.83.
        fx = ((py - b) * m + px) / (m * m + 1.0);
        fy = m * fx + b;
    }
    // A foot beyond an end lies outside in both x and y, so clamping each axis lands on that end
    // point.
    fx = std::clamp(fx, static_cast<double>(std::min(x1, x2)),
                    static_cast<double>(std::max(x1, x2)));
    fy = std::clamp(fy, static_cast<double>(std::min(y1, y2)),
                    static_cast<double>(std::max(y1, y2)));
    const double d = std::hypot(fx - px, fy - py);
    // Truncation widens the reach to just under one more pixel: 2.83 counts as 2 and passes a
    // tolerance of 2.
    return static_cast<long long>(d) <= tolerance;
}

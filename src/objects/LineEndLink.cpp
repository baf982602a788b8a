/*
 * Keeps the two ends of a line attached to anchors of other objects and converts between the
 * line's rectangle and its end points. A line is stored as a rectangle, a corner code that says
 * which diagonal or middle axis it follows, and a swap flag that says which end comes first.
 * GetEndPoints derives the points from these and SetEndPoints writes moved points back. An
 * attachment is the target's name with an anchor id, matched by a count in the anchor; SnapEnd and
 * DetachEnd change both together. After a resize, NormalizeOrientation brings code and swap flag
 * back in line with the rectangle.
 */
#include "objects/LineEndLink.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/AnchorHolder.h"
#include "objects/AnchorItem.h"
#include "objects/LayoutViewServices.h"
#include "objects/LumenObj.h"
#include "objects/ObjArray.h"
#include "objects/ObjRotTracker.h"
#include "objects/OwnedObjArray.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstdlib>

using platform::Point;
using platform::Rect;

void clsLineEndLink::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteI32(m_cornerCode);
        ar.WriteU8(m_swap ? 1 : 0);
        // Both ends are written as soon as one is attached, the free one with its default values,
        // so the count is 2 or 0.
        const bool named = IsStartAttached() || IsEndAttached();
        ar.WriteU16(named ? 2 : 0);
        if (named) {
            for (const End& end : m_ends) {
                // Ids are archived in 16 bits and must fit that range.
                ar.WriteI16(static_cast<int16_t>(end.anchorId));
                ar.WriteString(end.target);
            }
        }
        return;
    }
    const int cornerCode = ar.ReadI32();
    const bool swap = ar.ReadU8() != 0;
    const uint16_t count = ar.ReadU16();
    // A line has exactly two ends.
    if (count != 0 && count != 2) {
        throw platform::ArchiveError(platform::ArchiveError::Kind::generic,
                                     QStringLiteral("the ends of a line are linked wrongly"));
    }
    // The ends are read into locals and assigned last, so a failed read leaves the old link whole.
    // With a count of 0 both ends become unattached.
    End ends[2];
    for (int i = 0; i < count; ++i) {
        ends[i].anchorId = ar.ReadI16();
        ends[i].target = ar.ReadString();
    }
    m_cornerCode = cornerCode;
    m_swap = swap;
    m_ends[0] = ends[0];
    m_ends[1] = ends[1];
}

void clsLineEndLink::CopyFrom(const clsLineEndLink& other) {
    // The owner is not copied and the anchors' counts are not raised for the new attachments.
    m_cornerCode = other.m_cornerCode;
    m_swap = other.m_swap;
    m_ends[0] = other.m_ends[0];
    m_ends[1] = other.m_ends[1];
}

void clsLineEndLink::GetEndPoints(Point* first, Point* second, bool swap, int* firstPosition,
                                  int* secondPosition) const {
    const Rect r = m_owner ? m_owner->GetBoundRect(false) : Rect();
    Point a;
    Point b;
    int pa = 0;
    int pb = 0;
    // Each case pairs a point with the position code SetEndPoints needs to write it back. The
    // default also takes any unknown code from an archive as top left to bottom right.
    switch (m_cornerCode) {
    case kTopRightToBottomLeft:
        a = {r.right, r.top};
        b = {r.left, r.bottom};
        pa = clsAnchorItem::kTopRight;
        pb = clsAnchorItem::kBottomLeft;
        break;
    case kHorizontal:
        // For a rectangle from (10,20) to (110,21) the height 1 halves to 0, so the ends are
        // (10,20) and (110,20).
        a = {r.left, r.top + r.Height() / 2};
        b = {r.right, a.y};
        pa = clsAnchorItem::kLeftMiddle;
        pb = clsAnchorItem::kRightMiddle;
        break;
    case kVertical:
        a = {r.left + r.Width() / 2, r.top};
        b = {a.x, r.bottom};
        pa = clsAnchorItem::kTopCentre;
        pb = clsAnchorItem::kBottomCentre;
        break;
    default:
        a = {r.left, r.top};
        b = {r.right, r.bottom};
        pa = clsAnchorItem::kTopLeft;
        pb = clsAnchorItem::kBottomRight;
        break;
    }
    // Points and position codes must be exchanged together, or SetEndPoints would move the wrong
    // edges.
    if (swap) {
        std::swap(a, b);
        std::swap(pa, pb);
    }
    *first = a;
    *second = b;
    if (firstPosition) {
        *firstPosition = pa;
    }
    if (secondPosition) {
        *secondPosition = pb;
    }
}

Point clsLineEndLink::GetFirstEndPoint() const {
    Point first;
    Point second;
    GetEndPoints(&first, &second, m_swap, nullptr, nullptr);
    return first;
}

Point clsLineEndLink::GetSecondEndPoint() const {
    Point first;
    Point second;
    GetEndPoints(&first, &second, m_swap, nullptr, nullptr);
    return second;
}

bool clsLineEndLink::SetEndPoints(Point first, Point second, int firstPosition,
                                  int secondPosition) {
    if (!m_owner) {
        return false;
    }
    const Rect old = m_owner->GetBoundRect(false);
    Rect r = old;
    bool exchangeX = false;
    bool exchangeY = false;
    // Each point sets one vertical and one horizontal edge of the rectangle, chosen by its
    // position. The result may have negative sides, as nothing is normalized here.
    for (const auto& [p, position] : {std::pair{first, firstPosition}, {second, secondPosition}}) {
        switch (position) {
        case clsAnchorItem::kTopLeft:
            r.left = p.x;
            r.top = p.y;
            break;
        case clsAnchorItem::kTopRight:
            r.right = p.x;
            r.top = p.y;
            break;
        case clsAnchorItem::kBottomRight:
            r.right = p.x;
            r.bottom = p.y;
            break;
        case clsAnchorItem::kBottomLeft:
        case clsAnchorItem::kLeftMiddle:
            r.left = p.x;
            r.bottom = p.y;
            break;
        case clsAnchorItem::kTopCentre:
            r.right = p.x;
            r.top = p.y;
            exchangeX = true;
            break;
        case clsAnchorItem::kRightMiddle:
            r.right = p.x;
            r.top = p.y;
            exchangeY = true;
            break;
        case clsAnchorItem::kBottomCentre:
            r.left = p.x;
            r.bottom = p.y;
            exchangeX = true;
            break;
        default:
            break;
        }
    }
    // The middle positions store their points crosswise, and one exchange puts them right. For a
    // horizontal line moved to (10,20) and (110,60), the loop gives bottom 20 and top 60; the swap
    // makes the top 20 and the bottom 60, so the left end is the top left corner.
    if (exchangeX) {
        std::swap(r.left, r.right);
    }
    if (exchangeY) {
        std::swap(r.top, r.bottom);
    }
    if (r == old) {
        return false;
    }
    m_owner->SetRect(r);
    return true;
}

// The target is looked up by name on each call, so no pointer can go stale. The anchor id is
// delivered even when the answer is null.
clsLumenObj* clsLineEndLink::Target(int end, int* anchorId) const {
    if (anchorId) {
        *anchorId = m_ends[end].anchorId;
    }
    LayoutViewServices* view = m_owner ? m_owner->GetView() : nullptr;
    if (!view || m_ends[end].target.isEmpty()) {
        return nullptr;
    }
    return view->FindObjectByName(m_ends[end].target, nullptr);
}

bool clsLineEndLink::DetachEnd(int endIndex) {
    const int e = endIndex & 1;
    End& end = m_ends[e];
    if (end.target.isEmpty()) {
        return false;
    }
    // The count must be lowered before the end is cleared, since name and id are needed to find
    // the anchor. End 0 counts in m_snappedIn, end 1 in m_snappedOut. A target that is not found
    // does not stop the detaching.
    if (clsLumenObj* target = Target(e, nullptr)) {
        if (clsAnchorHolder* holder = target->GetAnchorHolder(0)) {
            if (clsAnchorItem* anchor = holder->FindAnchor(end.anchorId)) {
                --(e == 0 ? anchor->m_snappedIn : anchor->m_snappedOut);
            }
        }
    }
    end = End();
    return true;
}

bool clsLineEndLink::SnapEnd(int endIndex, Point* point, int* position,
                             const clsObjArray& candidates, int side, Rect* lineRect,
                             bool testOnly) {
    const int e = endIndex & 1;
    *position = -1;
    // Detaching first keeps the end's own old attachment from counting towards a full anchor. The
    // end stays detached if no anchor accepts it below.
    if (!testOnly) {
        DetachEnd(e);
    }
    LayoutViewServices* view = m_owner ? m_owner->GetView() : nullptr;
    const int zoom = view ? view->GetZoom() : 100;
    for (clsLumenObj* candidate : candidates) {
        clsAnchorHolder* holder = candidate ? candidate->GetAnchorHolder(0) : nullptr;
        if (!holder) {
            continue;
        }
        for (int i = 0; i < holder->GetAnchorCount(); ++i) {
            clsAnchorItem& anchor = holder->GetAnchorFmt().GetAnchor(i);
            Point p;
            int index = i;
            holder->GetAnchorPoint(&p, &index, nullptr, true);
            // With side 8 and an anchor at (100,50) the square spans x 96 to 104. The reach is one
            // pixel larger on each side, so a point on the square's edge still counts.
            const Rect square(Point(p.x - side / 2, p.y - side / 2), platform::Size(side, side));
            Rect reach = square;
            reach.InflateRect(1, 1);
            if (!reach.PtInRect(*point)) {
                continue;
            }
            // The old point is kept because the edges of lineRect are recognised by its
            // coordinates.
            const Point old = *point;
            const bool alreadyHere =
                m_ends[e].target == candidate->m_name && m_ends[e].anchorId == anchor.m_id;
            // A test does not detach, so the anchor may be full because of this very end;
            // alreadyHere lets it be accepted again.
            if (!holder->IsAnchorFull(anchor, e) || (testOnly && alreadyHere)) {
                if (!testOnly) {
                    m_ends[e] = {candidate->m_name, anchor.m_id};
                    ++(e == 0 ? anchor.m_snappedIn : anchor.m_snappedOut);
                } else if (lineRect) {
                    if (lineRect->left == old.x)
                        lineRect->left = p.x;
                    if (lineRect->right == old.x)
                        lineRect->right = p.x;
                    if (lineRect->top == old.y)
                        lineRect->top = p.y;
                    if (lineRect->bottom == old.y)
                        lineRect->bottom = p.y;
                }
                *point = p;
                *position = anchor.m_position;
                // The first anchor that accepts wins: later squares never take the end
                // from it (and never count an attachment it does not have).
                return true;
            }
            // A full anchor pushes the point out of its square.
            point->x = old.x - square.left < square.right - old.x ? square.left : square.right;
            // Each axis goes to its nearer edge, a tie to the right or bottom, so the point lands
            // on a corner. With x 98 in a square from 96 to 104, the distances are 2 and 6 and x
            // becomes 96. The search goes on from the pushed point.
            point->y = old.y - square.top < square.bottom - old.y ? square.top : square.bottom;
            // Only a line long enough has its rectangle follow the push. At zoom 350 the integer
            // division gives 3, so with side 8 the longer side must exceed 24; up to zoom 299 the
            // factor is 2.
            if (!testOnly && lineRect &&
                std::max(std::abs(lineRect->Width()), std::abs(lineRect->Height())) >
                    std::max(2, zoom / 100) * side) {
                if (lineRect->left == old.x)
                    lineRect->left = point->x;
                if (lineRect->right == old.x)
                    lineRect->right = point->x;
                if (lineRect->top == old.y)
                    lineRect->top = point->y;
                if (lineRect->bottom == old.y)
                    lineRect->bottom = point->y;
            }
        }
    }
    // Here the position is still -1, but the point may have been pushed aside by full anchors.
    return false;
}

bool clsLineEndLink::SnapEnds(Point* first, int* firstPosition, Point* second, int* secondPosition,
                              const clsObjArray& candidates, int side, Rect* lineRect,
                              bool testOnly) {
    // Two separate statements make sure that both ends are tried even when the second one has
    // snapped. The second goes first, so its attachment is already counted when the first end
    // looks for an anchor.
    const bool snappedSecond =
        SnapEnd(1, second, secondPosition, candidates, side, lineRect, testOnly);
    const bool snappedFirst =
        SnapEnd(0, first, firstPosition, candidates, side, lineRect, testOnly);
    return snappedFirst || snappedSecond;
}

bool clsLineEndLink::ReSnap(bool always) {
    LayoutViewServices* view = m_owner ? m_owner->GetView() : nullptr;
    LayoutPage* page = ProgramEnvironment::Get().GetCurrentPage();
    if (!view || !page || view->IsInBatchOperation() || view->IsDrawingChain()) {
        return false;
    }
    // With always set, only membership in a group prevents snapping; otherwise the owner has to be
    // editable.
    if (always ? m_owner->m_groupId >= 0 : !m_owner->IsEditable()) {
        return false;
    }
    clsObjArray candidates;
    CollectAnchoredObjects(candidates, m_owner);
    Point first;
    Point second;
    int firstPosition = 0;
    int secondPosition = 0;
    GetEndPoints(&first, &second, m_swap, &firstPosition, &secondPosition);
    int snappedFirst = -1;
    int snappedSecond = -1;
    // On failure the rectangle stays as it is, but both ends have been detached by SnapEnd.
    if (!SnapEnds(&first, &snappedFirst, &second, &snappedSecond, candidates, kSnapSquare, nullptr,
                  false)) {
        return false;
    }
    // These are the line's own positions from GetEndPoints, not the anchor positions SnapEnds
    // delivered, because they decide which edges of the line's rectangle move.
    SetEndPoints(first, second, firstPosition, secondPosition);
    return true;
}

bool clsLineEndLink::FollowAnchors(const QString& name, clsAnchorHolder& holder) {
    Point points[2];
    int positions[2] = {0, 0};
    GetEndPoints(&points[0], &points[1], m_swap, &positions[0], &positions[1]);
    bool moved = false;
    for (int e = 0; e < 2; ++e) {
        End& end = m_ends[e];
        if (end.anchorId < 0 || end.target != name) {
            continue;
        }
        // The call stands before the "or" so that it also runs for the second end when the first
        // has moved; both ends may hang on the same object.
        moved = holder.GetAnchorPoint(&points[e], &end.anchorId, nullptr, false) || moved;
    }
    if (!moved) {
        return false;
    }
    SetEndPoints(points[0], points[1], positions[0], positions[1]);
    if (clsObjRotTracker* tracker = m_owner->GetTracker()) {
        // NormalizeOrientation reads the last handle; -1 keeps an earlier drag of an odd handle
        // from affecting this move.
        tracker->m_nLastHandle = -1;
    }
    m_owner->Update(true, 0);
    return true;
}

// A null name clears both ends. Unlike DetachEnd, this leaves the anchors' counts alone.
void clsLineEndLink::ClearEndsNaming(const QString* name) {
    for (End& end : m_ends) {
        if (!name || end.target == *name) {
            end = End();
        }
    }
}

void clsLineEndLink::NormalizeOrientation(bool setRect) {
    clsObjRotTracker* tracker = m_owner ? m_owner->GetTracker() : nullptr;
    if (!tracker) {
        return;
    }
    tracker->m_sizeMin = {1, 1};
    // A side is negative when the rectangle was dragged past its opposite edge. Height and width
    // are taken before normalizing, because their signs decide the swap flag and the corner code.
    Rect r = tracker->m_rect;
    const int h = r.Height();
    const int w = r.Width();
    const bool flat = std::abs(h) < 2;
    const bool thin = std::abs(w) < 2;
    const bool odd = tracker->m_nLastHandle >= 0 && tracker->m_nLastHandle % 2 == 1;
    const auto flipDiagonal = [this] {
        m_cornerCode =
            m_cornerCode == kTopLeftToBottomRight ? kTopRightToBottomLeft : kTopLeftToBottomRight;
    };

    // The swap flag is settled first, while m_cornerCode still describes the line before the
    // change. A line from (0,80) to (50,40), held as top left to bottom right with height -40,
    // gets its swap flag toggled here and its diagonal flipped below; the first end is then still
    // (0,80).
    if (!flat) {
        if (m_cornerCode == kHorizontal) {
            if ((h < 0 && !odd) || (h > 0 && odd)) {
                m_swap = !m_swap;
            }
        } else if (h < 0) {
            m_swap = !m_swap;
        }
    } else if (((m_cornerCode == kHorizontal || m_cornerCode == kTopLeftToBottomRight) && w < 0) ||
               (m_cornerCode == kTopRightToBottomLeft && w > 0)) {
        m_swap = !m_swap;
    }

    if (!flat && !thin) {
        if (m_cornerCode == kHorizontal || m_cornerCode == kVertical) {
            // A straight line that has become slanted takes its diagonal from the signs: width 40
            // and height -30 give a negative product, so top right to bottom left. The wider type
            // keeps the product from overflowing.
            m_cornerCode =
                static_cast<long long>(h) * w > 0 ? kTopLeftToBottomRight : kTopRightToBottomLeft;
            if (odd) {
                flipDiagonal();
            }
        } else {
            // Each negative side mirrors the line once, so two negative sides cancel out and leave
            // the diagonal unchanged.
            if (w < 0) {
                flipDiagonal();
            }
            if (h < 0) {
                flipDiagonal();
            }
        }
        r.NormalizeRect();
    } else {
        r.NormalizeRect();
        // A straight line keeps a thickness of exactly 1, so 80 by 0 becomes 80 by 1. Height is
        // tested first, which makes a line that is tiny both ways horizontal.
        if (r.Height() < 2) {
            r.bottom = r.top + 1;
            m_cornerCode = kHorizontal;
        } else if (r.Width() < 2) {
            r.right = r.left + 1;
            m_cornerCode = kVertical;
        }
    }
    // Without setRect the new rectangle is dropped and only code and swap flag change. A second
    // call on the same negative sides would then change them again.
    if (setRect) {
        m_owner->SetRect(r);
    }
}

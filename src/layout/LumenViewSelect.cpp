// Selection on the page: what a press of the left button picks, the rubber band, Ctrl+click
// and Tab.

#include "layout/EditStep.h"
#include "layout/FrameworkGlobals.h"
#include "layout/InPlaceEdit.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "layout/RectTrackLoop.h"
#include "objects/GroupInfo.h"
#include "objects/LumenObj.h"
#include "objects/UndoSnapshot.h"
#include "objects/properties/PropList.h"

#include <QMouseEvent>
#include <algorithm>
#include <optional>

using platform::Point;
using platform::Rect;

namespace {

// Whether one of the rectangle's four corners lies in the area.
bool HasCornerIn(const Rect& area, const Rect& r) {
    // Only corners are looked at, so the test works one way: it misses a rectangle that encloses
    // the area, and also one that crosses it. With the area from (0, 0) to (100, 100), a bar from
    // (40, -10) to (60, 110) has no corner inside.
    return area.PtInRect(r.TopLeft()) || area.PtInRect(r.BottomRight()) ||
           area.PtInRect(Point(r.right, r.top)) || area.PtInRect(Point(r.left, r.bottom));
}

} // namespace

void clsLumenView::mousePressEvent(QMouseEvent* event) {
    if (m_bFormatFocus) {
        // A click that takes the focus back from a format bar's font combo does nothing
        // else.
        setFocus();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // The point is still in window coordinates; HandleLButtonDown converts it where page
    // coordinates are needed.
    OnLButtonDown(event->modifiers(), Point::FromQPoint(event->position().toPoint()));
}

void clsLumenView::OnLButtonDown(Qt::KeyboardModifiers modifiers, Point point) {
    if (IsPreviewPlaying()) {
        return;
    }
    HandleLButtonDown(modifiers, point);
}

// Offers the press to one mode after another: dragging objects, the Alt zoom band, a running
// multi-point drawing, point editing, the text being edited, and last the current tool. The first
// mode that claims the press ends the method, so moving a block changes which one wins.
void clsLumenView::HandleLButtonDown(Qt::KeyboardModifiers modifiers, Point point) {
    m_modifiers = modifiers;
    if (IsEditable() && BeginDragObjects()) {
        return;
    }
    if (IsKeyHeld(Qt::AltModifier) && !IsKeyHeld(Qt::ShiftModifier)) {
        clsObjRotTracker band;
        band.m_sizeMin = {0, 0};
        if (TrackRubberBand(band, *this, point, true)) {
            Rect r = band.m_rect;
            // The band was tracked in window coordinates, so the scroll position is added before
            // zooming to it.
            r.OffsetRect(GetScrollPosition());
            ZoomToRect(r);
        }
        return;
    }
    Point p = ClientToDoc(point);
    // FinishPolylineInsert draws all remaining segments within one earlier press, so a press
    // arriving while the count is above zero belongs to that drawing and must not start a
    // selection.
    if (m_nMultiPointCount > 0) {
        return;
    }
    if (m_bPointEdit && m_nFocus >= 0 && !HasSelection()) {
        // The focused object edits its points, as one step; one that declines the press
        // ends the mode.
        std::optional<clsEditStep> step =
            clsEditStep::TryOpen(*this, clsUndoSnapshot::kEditPoints, true);
        // When no step can be opened the press is dropped and point editing stays on.
        if (!step) {
            return;
        }
        clsLumenObj* focused = GetFocusedObject();
        // The object gets the window point here, not the page point p.
        if (focused && focused->OnPointEditPress(point, IsKeyHeld(Qt::ShiftModifier))) {
            step->Commit();
        } else {
            // The step is given up before the mode changes, so a declined press commits nothing.
            step->Dismiss();
            OnEditPoints();
        }
        return;
    }
    // A press in the text being edited belongs to the edit control; any other ends the
    // editing, keeping the text.
    if (m_inPlaceEdit->IsPointInEditRect(p.x, p.y)) {
        return;
    }
    m_inPlaceEdit->EndEdit(true, 0);
    BeginSelectionChange(false);
    const unsigned tool = GetCurrentTool();
    if (tool != cmd::kToolSelect) {
        // A shown anchor mark decides where the object starts, in place of the pointer, and is
        // used up by this insert.
        if (m_bMarker) {
            p = m_ptMarker;
            SetAnchorMark(false, Point(-1, -1));
        }
        // For a multi-point tool this draws just the first segment; FinishPolylineInsert below
        // draws the others.
        InsertObject(p.x, p.y, tool, IsMultiPointTool(tool), false);
    } else {
        if (RotateByDrag(point, p.x, p.y) || EditGroupMemberText(p)) {
            return;
        }
        int tracked = -1;
        bool done = false;
        if (m_nFocus >= 0) {
            done = PressOnFocus(&tracked, p.x, p.y);
        }
        // PressOnFocus clears the focus when it does not use the press, so the same press can go
        // on to pick another object.
        if (!done && m_nFocus < 0) {
            m_nCursorId = kCursorClosedHand;
            viewport()->setCursor(Qt::ClosedHandCursor);
            done = SelectAndTrackAt(tracked, p.x, p.y);
        }
        // A band starts only when nothing was picked, nothing is focused and no handle of the
        // focused object was tried, which tracked would show.
        if (!done && m_nFocus < 0 && tracked < 0) {
            TrackSelectionBand(p.x, p.y);
        }
    }
    CommitSelectionChange();
    // Uses the tool read before the press, since InsertObject may have switched the frame back to
    // selecting by now.
    FinishPolylineInsert(tool);
    ShowSelectionPrompt();
}

// Goes back to the select tool first, even if the press then has no other effect. A press on
// something already selected keeps the selection whole; a press elsewhere replaces it with the
// first object hit in page order, or with nothing.
void clsLumenView::OnRButtonDown(Point point) {
    if (IsPreviewPlaying()) {
        return;
    }
    ReturnToSelectTool();
    clsLumenDoc* page = GetCurrentPage();
    if (m_nMultiPointCount > 0 || !page) {
        return;
    }
    const Point p = ClientToDoc(point);
    if (m_inPlaceEdit->IsPointInEditRect(p.x, p.y)) {
        return;
    }
    m_inPlaceEdit->EndEdit(true, 0);
    const auto hits = [&p](clsLumenObj* object) {
        return object->HitTest(p) != clsObjRotTracker::kHitNothing;
    };
    // The focused object is tested separately, because a single selected object is held by
    // m_nFocus alone and need not be in m_arrSelection.
    clsLumenObj* focused = GetFocusedObject();
    const bool onSelection = std::any_of(m_arrSelection.begin(), m_arrSelection.end(), hits) ||
                             (focused && hits(focused));
    if (!onSelection) {
        BeginSelectionChange(false);
        if (m_nFocus >= 0) {
            DeselectAll(false);
        }
        clsOwnedObjArray& objects = page->GetObjects();
        for (int i = 0; i < objects.GetSize(); ++i) {
            if (hits(objects[i])) {
                // Only the object hit is picked here; unlike a left press, this does not call
                // RegroupSelection.
                m_nFocus = i;
                objects[i]->Select(true);
                EndSelectionChange(false);
                break;
            }
        }
        CommitSelectionChange();
    }
    if (IsEditable()) {
        UpdatePropertySheet();
    }
}

// Returns true when the press is used up. Otherwise, given a page and a focused object, it clears
// the selection and returns false, and the caller tries a fresh pick. An index left in tracked
// tells the caller that a handle was tried.
bool clsLumenView::PressOnFocus(int* tracked, int x, int y) {
    clsLumenDoc* page = GetCurrentPage();
    clsLumenObj* focused = GetFocusedObject();
    if (!page || !focused) {
        return false;
    }
    int hit = focused->HitTest(Point(x, y));
    // A press on the body counts as no hit, so without Ctrl or a multiple selection the object is
    // deselected and picked afresh. An object earlier in page order at that point can then win.
    if (hit == clsObjRotTracker::kHitMiddle) {
        hit = clsObjRotTracker::kHitNothing;
    }
    if (HasSelection() || (IsKeyHeld(Qt::ControlModifier) && hit < 0)) {
        if (DragSelection(x, y)) {
            return true;
        }
    } else if (hit >= 0) {
        // A handle of an object that cannot be resized still uses up the press, so nothing is
        // deselected.
        if (!focused->IsResizable()) {
            return true;
        }
        *tracked = m_nFocus;
        return TrackFocusedHandle(*focused, x, y);
    }
    // Also reached when DragSelection declines the press.
    DeselectAll(false);
    return false;
}

// The lowest index hit wins. AddObject inserts at index 0, so among overlapping objects the one
// added last is found first, as long as the order has not been changed since.
bool clsLumenView::SelectAndTrackAt(int /*start*/, int x, int y) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return false;
    }
    const clsOwnedObjArray& objects = page->GetObjects();
    int index = -1;
    for (int i = 0; i < objects.GetSize(); ++i) {
        if (objects[i]->HitTest(Point(x, y)) >= 0) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        return false;
    }
    clsLumenObj* target = objects[index];
    if (target->m_groupId >= 0 && !target->GetOwnGroupInfo()) {
        // The group's leader holds the record; without one the member stands for itself.
        for (int i = 0; i < objects.GetSize(); ++i) {
            if (objects[i]->m_groupId == target->m_groupId && objects[i]->GetOwnGroupInfo()) {
                target = objects[i];
                break;
            }
        }
    }
    // Nothing is selected now: the group of the pick is kept whole by this press's selection
    // alone, not by the members an earlier press deselected without regrouping.
    for (int i = 0; i < objects.GetSize(); ++i) {
        objects[i]->m_changed = false;
    }
    // The index is that of the object pressed, even when target has become the group's leader;
    // RegroupSelection below sorts out the focus.
    m_nFocus = index;
    target->Select(true);
    EndSelectionChange(false);
    if (target->m_groupId >= 0) {
        // A group is selected as a whole, its leader focused.
        RegroupSelection();
    }
    // A group picked with Ctrl held is selected but not dragged; without Ctrl the same press goes
    // straight on to dragging it.
    if (HasSelection()) {
        if (!IsKeyHeld(Qt::ControlModifier)) {
            DragSelection(x, y);
        }
        return true;
    }
    // The press counts as used however this tracking ends, so the caller does not start a band.
    TrackPicked(*target, x, y);
    return true;
}

// Takes a page point and gives back a page rectangle, though the tracking itself runs in window
// coordinates. An empty result means that TrackRubberBand reported no band, and callers then leave
// the selection alone.
std::optional<Rect> clsLumenView::TrackBandInPage(int x, int y) {
    clsObjRotTracker band;
    band.m_sizeMin = {0, 0};
    if (!TrackRubberBand(band, *this, DocToClient(Point(x, y)), true)) {
        return std::nullopt;
    }
    Rect b = band.m_rect;
    // A band can be dragged up or to the left, which leaves its sides swapped; the corner tests of
    // the callers need them in order.
    b.NormalizeRect();
    return ClientToDocRect(b);
}

void clsLumenView::TrackSelectionBand(int x, int y) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return;
    }
    const std::optional<Rect> band = TrackBandInPage(x, y);
    if (!band) {
        return;
    }
    const Rect& b = *band;
    bool caught = false;
    const clsOwnedObjArray& objects = page->GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* object = objects[i];
        Rect r = object->GetBoundRect(false);
        r.NormalizeRect();
        // Tested both ways, so that a small band drawn inside a large object catches it too. Two
        // rectangles that merely cross, with no corner in each other, do not count.
        if (!HasCornerIn(b, r) && !HasCornerIn(r, b)) {
            continue;
        }
        caught = true;
        m_arrSelection.Add(object);
        // The first object caught gets the focus and is selected with true; the later ones join
        // with false, so there is one main object.
        if (m_nFocus < 0) {
            object->Select(true);
            m_nFocus = i;
        } else {
            object->Select(false);
        }
    }
    if (caught) {
        EndSelectionChange(false);
    }
    // A single object is not left as a multiple selection; the other code expects it to be held by
    // the focus.
    if (m_arrSelection.GetSize() == 1) {
        DeselectAll(true);
    }
}

// Takes an object out of the selection or adds one to it. hitMember is a position in
// m_arrSelection, not a page index, and a negative value means no member was hit. The result is
// false when nothing changed.
bool clsLumenView::ToggleSelectionAt(int x, int y, int hitMember) {
    clsLumenDoc* page = GetCurrentPage();
    clsLumenObj* focused = GetFocusedObject();
    const Point p(x, y);
    if (!HasSelection() && focused && focused->HitTest(p) == clsObjRotTracker::kHitMiddle) {
        DeselectAll(false);
        return true;
    }
    if (hitMember >= 0 && hitMember < m_arrSelection.GetSize()) {
        clsLumenObj* member = m_arrSelection[hitMember];
        member->Deselect(true);
        m_arrSelection.RemoveAt(hitMember);
        // The focus must not stay on an object that has just left, so it passes to the first
        // remaining member. The comparison works because focused was fetched before the
        // deselection.
        if (member == focused && page && !m_arrSelection.IsEmpty()) {
            m_nFocus = page->GetObjects().Find(m_arrSelection[0]);
            m_arrSelection[0]->Select(true);
        }
        if (m_arrSelection.GetSize() == 1) {
            DeselectAll(true);
        }
        EndSelectionChange(false);
        return true;
    }
    if (!page) {
        return false;
    }
    const clsOwnedObjArray& objects = page->GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* object = objects[i];
        // Only a hit on the body adds an object. Selected ones are passed over, so the press can
        // reach an unselected object further along in page order.
        if (object->HitTest(p) != clsObjRotTracker::kHitMiddle || object->IsSelected()) {
            continue;
        }
        // A lone selected object is known only by the focus, so it has to be listed before the
        // second one joins. With A focused, a click on B gives the list A, B, and A keeps the
        // focus.
        if (m_arrSelection.IsEmpty() && focused) {
            m_arrSelection.Add(focused);
        }
        object->Select(false);
        m_arrSelection.Add(object);
        EndSelectionChange(false);
        return true;
    }
    return false;
}

// Moves the focus to the next unselected object, wrapping at the ends. Forward runs down the
// indexes and backward runs up, because new objects go in at index 0.
bool clsLumenView::CycleFocusObject(bool backward) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return false;
    }
    const clsOwnedObjArray& objects = page->GetObjects();
    const int n = objects.GetSize();
    const int old = m_nFocus;
    int index = old;
    if (index == -1) {
        // These starting values lie just outside the array, so the first step lands on an end.
        // With four objects, forward goes from 4 to 3 and backward from -1 to 0.
        index = backward ? -1 : n;
    }
    int found = -1;
    for (int step = 0; step < n; ++step) {
        if (backward) {
            index = index + 1 >= n ? 0 : index + 1;
        } else {
            index = index - 1 < 0 ? n - 1 : index - 1;
        }
        if (!objects[index]->IsSelected()) {
            found = index;
            break;
        }
    }
    // On an empty page both are -1 and nothing happens. If an object had the focus but every
    // object is selected, found is still -1 and the code below drops the focus.
    if (found == old) {
        return true;
    }
    BeginSelectionChange(true);
    if (old != -1) {
        DeselectAll(false);
    }
    m_nFocus = found;
    if (found != -1) {
        objects[found]->Select(true);
        EndSelectionChange(false);
    }
    CommitSelectionChange();
    return true;
}

// --- further selection operations ----------------------------------------------------------

bool clsLumenView::MakeFirstSelected(int /*x*/, int /*y*/, int member) {
    clsLumenDoc* page = GetCurrentPage();
    if (!HasSelection() || member < 0 || member >= m_arrSelection.GetSize() || !page) {
        return false;
    }
    clsLumenObj* chosen = m_arrSelection[member];
    clsLumenObj* focused = GetFocusedObject();
    if (chosen != focused) {
        // The two entries trade places and the rest stay put: choosing C in A, B, C gives C, B, A.
        m_arrSelection.SetAt(member, m_arrSelection[0]);
        m_arrSelection.SetAt(0, chosen);
        m_nFocus = page->GetObjects().Find(chosen);
        // The new main object is selected before the old one is reduced to an ordinary member.
        chosen->Select(true);
        if (focused) {
            focused->Select(false);
        }
        EndSelectionChange(false);
    }
    return true;
}

// Moves the focus within a multiple selection but, unlike MakeFirstSelected, leaves the order of
// the list alone. A position outside the list clears the whole selection.
bool clsLumenView::FocusSelectedAt(int /*x*/, int /*y*/, int member) {
    clsLumenDoc* page = GetCurrentPage();
    if (!HasSelection() || !page) {
        return false;
    }
    if (member < 0 || member >= m_arrSelection.GetSize()) {
        DeselectAll(false);
        return false;
    }
    clsLumenObj* chosen = m_arrSelection[member];
    clsLumenObj* focused = GetFocusedObject();
    m_nFocus = page->GetObjects().Find(chosen);
    if (focused && focused != chosen) {
        focused->Select(false);
    }
    chosen->Select(true);
    return true;
}

// Returns a page index, while from is a position in m_arrSelection before which members are
// ignored. With the page A, B, C, D and the list C, A, D, from 1 leaves A and D: forward gives 0
// and backward gives 3.
int clsLumenView::FindSelectedIndex(int from, bool backward) const {
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return -1;
    }
    const clsOwnedObjArray& objects = page->GetObjects();
    const int n = objects.GetSize();
    for (int step = 0; step < n; ++step) {
        const int i = backward ? n - 1 - step : step;
        for (int k = std::max(from, 0); k < m_arrSelection.GetSize(); ++k) {
            if (m_arrSelection[k] == objects[i]) {
                return i;
            }
        }
    }
    return -1;
}

// Selects the nearest object in the direction of an arrow key. If none qualifies, the selection
// stays as it was.
void clsLumenView::FindObjectInDirection(clsLumenObj* from, int key) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page || !from) {
        return;
    }
    const clsOwnedObjArray& objects = page->GetObjects();
    const Rect a = from->GetBoundRect(false);
    int best = 999999;
    int found = -1;
    for (int i = 0; i < objects.GetSize(); ++i) {
        int distance = 0;
        if (objects[i] != from &&
            DirectionalDistance(a, objects[i]->GetBoundRect(false), key, &distance) &&
            distance < best) {
            best = distance;
            found = i;
        }
    }
    if (found < 0) {
        return;
    }
    DeselectAll(false);
    m_nFocus = found;
    objects[found]->Select(true);
}

// Says whether b lies in the key's direction from a, and how far. For the right key, with a from
// (0, 0) to (10, 10) and b from (30, 5) to (40, 15), the left edges give a distance of 30 and b
// counts as beside a. The distance is written even when the answer is false, so callers must test
// the result first; for other keys it is left untouched.
bool clsLumenView::DirectionalDistance(const Rect& a, const Rect& b, int key, int* distance) const {
    const auto within = [](int v, int low, int high) { return v >= low && v <= high; };
    int d = 0;
    int gap = 0;
    bool beside = false;
    int cross = 0; // the gap across the direction when b lies wholly to one side, else 0
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        d = key == Qt::Key_Left ? a.right - b.right : b.left - a.left;
        gap = key == Qt::Key_Left ? a.left - b.right : b.left - a.right;
        beside = within(b.top, a.top, a.bottom) || within(b.bottom, a.top, a.bottom);
        cross = b.top > a.bottom ? b.top - a.bottom : (b.bottom < a.top ? a.top - b.bottom : 0);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        d = key == Qt::Key_Up ? a.bottom - b.bottom : b.top - a.top;
        gap = key == Qt::Key_Up ? a.top - b.bottom : b.top - a.bottom;
        beside = within(b.left, a.left, a.right) || within(b.right, a.left, a.right);
        cross = b.right < a.left ? a.left - b.right : (b.left > a.right ? b.left - a.right : 0);
        break;
    default:
        return false;
    }
    *distance = d;
    // The distance runs between like edges and not across the gap, so overlapping objects can be
    // reached as well: with left edges at 0 and 4, the right key finds b at distance 4.
    if (d > 0 && beside) {
        return true;
    }
    // Within 45 degrees of the direction: the gap along it is at least the gap across.
    return cross > 0 && gap / cross >= 1;
}

// Switches the selection of each object that has a corner in the band: members leave, others join.
// Afterwards it chooses a new focus if the old one left or something joined. The corner test runs
// one way only, so a band drawn inside a large object does not switch it.
void clsLumenView::TrackToggleBand(int x, int y) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return;
    }
    const std::optional<Rect> band = TrackBandInPage(x, y);
    if (!band) {
        return;
    }
    const Rect& b = *band;
    // A lone focused object is listed first, so that the band can take it out like any other
    // member.
    if (m_nFocus >= 0 && !HasSelection()) {
        m_arrSelection.Add(GetFocusedObject());
    }
    const clsOwnedObjArray& objects = page->GetObjects();
    int firstJoined = -1;
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* object = objects[i];
        Rect r = object->GetBoundRect(false);
        r.NormalizeRect();
        if (!HasCornerIn(b, r)) {
            continue;
        }
        const int member = m_arrSelection.Find(object);
        if (member >= 0) {
            object->Deselect(true);
            m_arrSelection.RemoveAt(member);
            if (i == m_nFocus) {
                m_nFocus = -1;
            }
            // firstJoined is a position in the list and must follow removals before it. With A, B
            // listed and X joining at 2, taking out A moves X to 1.
            if (firstJoined > member) {
                --firstJoined;
            }
        } else {
            object->Select(false);
            m_arrSelection.Add(object);
            if (firstJoined < 0) {
                firstJoined = m_arrSelection.GetSize() - 1;
            }
        }
    }
    // A band that only removed members and spared the focused one leaves the focus where it is.
    if (!m_arrSelection.IsEmpty() && (m_nFocus < 0 || firstJoined >= 0)) {
        const bool keptFocus = m_nFocus >= 0;
        if (keptFocus) {
            objects[m_nFocus]->Select(false);
        }
        // If the old focus survived, the new one is the highest page index among the objects that
        // just joined. If it was lost, the lowest index among all members is taken.
        m_nFocus = keptFocus ? FindSelectedIndex(firstJoined, true) : FindSelectedIndex(0, false);
        if (m_nFocus >= 0) {
            objects[m_nFocus]->Select(true);
        }
    }
    if (firstJoined >= 0) {
        EndSelectionChange(false);
    }
    if (m_arrSelection.GetSize() == 1) {
        DeselectAll(true);
    }
}

// Appends one property list per selected object and returns a flag for each common property: 1 if
// the value is equal in all objects, 0 if not. The first new list is cut down to the shared
// properties, and the others are put into the same order, so position k means the same property in
// each. With nothing selected no list is added.
std::vector<int> clsLumenView::BuildCommonProperties(clsPropListArray& lists) {
    if (m_arrSelection.IsEmpty()) {
        return {};
    }
    // The "Event" properties never count as common.
    constexpr unsigned kFirstEvent = 27391;
    constexpr unsigned kLastEvent = 27423;
    const auto matches = [](const clsPropObj& a, const clsPropObj& b) {
        return a.GetPropertyId() == b.GetPropertyId() && a.GetKind() == b.GetKind();
    };
    const auto findFrom = [&matches](const clsPropList& list, const clsPropObj& value, int from) {
        for (int j = from; j < list.GetSize(); ++j) {
            if (matches(*list[j], value)) {
                return j;
            }
        }
        return -1;
    };
    // The caller's array may already hold lists, so the new ones are counted from here.
    const size_t first = lists.size();
    lists.push_back(std::make_unique<clsPropList>());
    clsPropList& common = *lists.back();
    m_arrSelection[0]->GetProperties(common, true);
    for (int m = 1; m < m_arrSelection.GetSize(); ++m) {
        lists.push_back(std::make_unique<clsPropList>());
        clsPropList& other = *lists.back();
        m_arrSelection[m]->GetProperties(other, false);
        // There is no step in the loop header: after a removal the next property has moved into
        // position k and must be examined too.
        for (int k = 0; k < common.GetSize();) {
            clsPropObj& value = *common[k];
            // Names belong to single objects, so once a second object is selected the common list
            // does not carry on the name of the first.
            if (value.GetPropertyId() == clsLumenObj::kPropName) {
                QString error;
                value.StoreText(QString(), &error);
            }
            const unsigned id = value.GetPropertyId();
            // This runs only for the second and later objects, so a single selected object keeps
            // its event properties.
            if ((id >= kFirstEvent && id <= kLastEvent) || findFrom(other, value, 0) < 0) {
                common.RemoveAt(k);
            } else {
                ++k;
            }
        }
    }
    std::vector<int> flags(static_cast<size_t>(common.GetSize()), 1);
    // A second pass is needed because the common list can shrink until the last object has been
    // read. With properties 1, 2, 3 in the first object, 3 absent from the second and 1 absent
    // from the third, only 2 is left to align.
    for (size_t l = first + 1; l < lists.size(); ++l) {
        clsPropList& other = *lists[l];
        for (int k = 0; k < common.GetSize(); ++k) {
            // The search starts at k, so the positions already aligned are not disturbed. For
            // common 5, 9 and other 7, 5, 9, the 5 is moved to 0 and the 9 to 1, which leaves 7 at
            // the end.
            const int j = findFrom(other, *common[k], k);
            if (j < 0) {
                flags[static_cast<size_t>(k)] = 0;
                continue;
            }
            if (j != k) {
                other.MoveTo(j, k);
            }
            if (!common[k]->IsEqual(*other[k])) {
                flags[static_cast<size_t>(k)] = 0;
            }
        }
        // What is not common has been pushed to the back by now, so cutting the end gives the
        // lists equal length.
        while (other.GetSize() > common.GetSize()) {
            other.RemoveAt(other.GetSize() - 1);
        }
    }
    return flags;
}

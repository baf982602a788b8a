// Moving, resizing and rotating objects with the mouse and the arrow keys.

#include "layout/EditStep.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "layout/ModalLoopDriver.h"
#include "layout/PointDragHelper.h"
#include "layout/RectTrackLoop.h"
#include "layout/RotateTrackLoop.h"
#include "objects/AnchorHolder.h"
#include "objects/GroupInfo.h"
#include "objects/LineEndLink.h"
#include "objects/LumenObj.h"
#include "objects/UndoSnapshot.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

using platform::Point;
using platform::Rect;

// Turns mouse drags and key presses into moves, resizes and turns of the page's objects. A drag
// runs a modal loop over a tracker: the object's own, or that of a temporary proxy standing for a
// whole selection. The real objects get the result through SetRect or SetAngle after the loop has
// ended, followed by Update. These changes happen inside a clsEditStep, opened before the objects
// change and then committed, or dismissed when a tracked drag changed nothing. Object rectangles
// are in document coordinates, while the loops work in client coordinates, so the drag methods
// convert at that border.
bool clsLumenView::RunTrackingLoop(clsTrackingLoop& loop) {
    return ModalLoopDriver::Run(viewport(), loop);
}

void clsLumenView::SetTrackFeedback(std::vector<Point> points, std::vector<Point> markers) {
    m_trackFeedback = std::move(points);
    m_trackMarkers = std::move(markers);
    viewport()->update();
}

void clsLumenView::ClearTrackFeedback() {
    // Repaints only when something was on show, so repeated calls cost nothing.
    if (!m_trackFeedback.empty() || !m_trackMarkers.empty()) {
        m_trackFeedback.clear();
        m_trackMarkers.clear();
        viewport()->update();
    }
}

std::optional<Point> clsLumenView::DragVertex(const VertexDrag& drag) {
    clsPointDragHelper helper(*this, drag, GetGridX(), GetGridY(),
                              Rect(Point(), platform::Size::FromQSize(viewport()->size())));
    return helper.Track();
}

void clsLumenView::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool command = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
    // A plain character is first offered to in-place editing, and only a refused one goes on as a
    // key action. Carriage return is named separately because isPrint is false for it. Ctrl and
    // Alt combinations skip this, as they are commands rather than text.
    if (typed.size() == 1 && !command && (typed[0].isPrint() || typed[0] == QLatin1Char('\r')) &&
        OnTypedCharacter(typed[0], event->modifiers())) {
        return;
    }
    // Each auto-repeat event counts as one step; other events pass their own count, which
    // multiplies the distance moved.
    if (IsEditable() && OnKeyAction(event->key(), event->isAutoRepeat() ? 1 : event->count(),
                                    ModifiersAfter(*event))) {
        return;
    }
    // The arrow keys move the objects of a page with a focused object, even when the move
    // was refused at the work area's edge: they never scroll it then.
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && GetCurrentPage() && GetFocusedObject()) {
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool clsLumenView::focusNextPrevChild(bool /*next*/) {
    // Tab moves the focus between the page's objects, not between windows.
    return false;
}

// Returns true when the key is used up. A single object's move returns false although it was made,
// so keyPressEvent has to hold back the arrow keys itself.
bool clsLumenView::OnKeyAction(int key, int repeat, Qt::KeyboardModifiers modifiers) {
    m_modifiers = modifiers;
    RefreshPointEditCursor();
    clsLumenDoc* page = GetCurrentPage();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && page && !page->GetObjects().IsEmpty()) {
        // When the focus cannot be cycled, Tab falls through to the switch below, whose default
        // reports it as unused.
        if (CycleFocusObject(key == Qt::Key_Backtab || IsKeyHeld(Qt::ShiftModifier))) {
            return true;
        }
    }
    clsLumenObj* focused = GetFocusedObject();
    if (!focused || !page) {
        return false;
    }
    // The box tested against the work area covers the focused object and every selected one, so a
    // selection moves as a whole or not at all.
    Rect u = focused->GetBoundRect(false);
    for (clsLumenObj* member : m_arrSelection) {
        u.UnionRect(u, member->GetBoundRect(false));
    }
    const Rect u0 = u;
    // With the grid on, one key press moves by a whole cell: a grid width of 8 and a repeat of 3
    // give 24 units. With it off, the same press moves by 3.
    const int stepX = IsGridOn() ? GetGridWidth() * repeat : repeat;
    const int stepY = IsGridOn() ? GetGridHeight() * repeat : repeat;
    switch (key) {
    case Qt::Key_Left:
        u.OffsetRect(-stepX, 0);
        break;
    case Qt::Key_Up:
        u.OffsetRect(0, -stepY);
        break;
    case Qt::Key_Right:
        u.OffsetRect(stepX, 0);
        break;
    case Qt::Key_Down:
        u.OffsetRect(0, stepY);
        break;
    default:
        return false;
    }
    const Rect w = GetWorkArea(true);
    // A move is refused only if it ends past an edge and also goes further out than before. With
    // the work area starting at 0, a box at -20 may move right to -12 but not left to -28. A right
    // or bottom edge that just reaches the limit already counts as past it.
    if ((u.left < w.left && u.left < u0.left) || (u.right >= w.right && u.right > u0.right) ||
        (u.top < w.top && u.top < u0.top) || (u.bottom >= w.bottom && u.bottom > u0.bottom)) {
        return false;
    }
    if (HasSelection()) {
        MoveSelectionBy(u.left - u0.left, u.top - u0.top, false);
        return true;
    }
    const clsObjRotTracker* tracker = focused->GetTracker();
    if (IsKeyHeld(Qt::ShiftModifier) && tracker &&
        (u.Width() < tracker->m_sizeMin.cx || u.Height() < tracker->m_sizeMin.cy)) {
        return false;
    }
    // Keyboard moves carry their own action code, which lets CanMergeUndo fold a run of them into
    // one undo record.
    clsEditStep step(*this, clsUndoSnapshot::kMoveResizeKeys);
    focused->SetRect(u);
    focused->Update(true, 0);
    InvalidateGroups();
    step.Commit();
    return false;
}

void clsLumenView::MoveSelectionBy(int dx, int dy, bool skipFocus) {
    // Checked before the step is opened, so a move by nothing leaves no undo record.
    if (dx == 0 && dy == 0) {
        return;
    }
    clsEditStep step(*this, clsUndoSnapshot::kMoveResizeMouse);
    if (GetCurrentPage()) {
        clsLumenObj* focused = GetFocusedObject();
        for (clsLumenObj* member : m_arrSelection) {
            if (skipFocus && member == focused) {
                continue;
            }
            Rect r = member->GetBoundRect(false);
            r.OffsetRect(dx, dy);
            member->SetRect(r);
        }
        // Runs after the loop, when every member has its final place, since attached lines take
        // their ends from the anchors of other objects.
        ReattachLineLinks(m_arrSelection);
    }
    InvalidateGroups();
    step.Commit();
}

// Works in two passes on purpose: all objects are updated first, and only then do lines read
// anchors. In a single pass, a line standing before its target in the array would follow anchors
// that had not been updated yet.
void clsLumenView::ReattachLineLinks(const clsObjArray& objects) {
    for (int i = 0; i < objects.GetSize(); ++i) {
        objects[i]->Update(true, 0);
    }
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* line = objects[i];
        clsLineEndLink* link = line->GetLineEndLink();
        // Lines that belong to a group are left alone; their ends do not follow anchors here.
        if (!link || line->m_groupId >= 0) {
            continue;
        }
        // An end is skipped when it names no target, when no object has that name, or when the
        // object has no anchors.
        for (const clsLineEndLink::End& end : link->m_ends) {
            clsLumenObj* target =
                end.target.isEmpty() ? nullptr : FindObjectByName(end.target, nullptr);
            clsAnchorHolder* holder = target ? target->GetAnchorHolder(0) : nullptr;
            if (holder) {
                link->FollowAnchors(target->GetName(), *holder);
            }
        }
    }
}

// Returns true when the press has been dealt with, even if the drag changed nothing, and false
// when it hit neither a member nor a resizable group frame.
bool clsLumenView::DragSelection(int x, int y) {
    if (!GetCurrentPage()) {
        return false;
    }
    const Point p(x, y);
    const bool oneGroup = GetSelectionGroup(m_arrSelection) >= 0;
    clsLumenObj* model = GetFocusedObject();
    int hit = 0;
    // Stops at the first member hit in its middle. If none is hit, the index ends equal to the
    // selection's size, which the code below reads as "no member".
    for (; hit < m_arrSelection.GetSize(); ++hit) {
        clsLumenObj* member = m_arrSelection[hit];
        if (oneGroup && member->GetOwnGroupInfo()) {
            model = member;
        }
        if (member->HitTest(p) == clsObjRotTracker::kHitMiddle) {
            break;
        }
    }
    if (IsKeyHeld(Qt::ControlModifier) && ToggleSelectionAt(x, y, hit)) {
        return true;
    }
    std::unique_ptr<clsLumenObj> proxy = MakeSelectionProxy(model, true);
    const Rect r0 = proxy->GetBoundRect(false);
    double angle = 0.0;
    if (model && model->IsRotatedShape()) {
        // The proxy takes the model's angle if the model is rotated, otherwise that of the first
        // rotated member, or stays at 0.
        angle = model->GetTracker()->m_dAngle;
    } else {
        for (clsLumenObj* member : m_arrSelection) {
            if (member->IsRotatedShape()) {
                angle = member->GetTracker()->m_dAngle;
                break;
            }
        }
    }
    proxy->SetAngle(angle);
    bool frame = false;
    if (hit >= m_arrSelection.GetSize()) {
        const clsGroupInfo* group =
            m_arrSelection.IsEmpty() ? nullptr : m_arrSelection[0]->GetGroupInfo();
        // A press beside all members can still resize the frame, but only for a single group that
        // allows it, without Ctrl, and where the proxy itself is hit.
        if (IsKeyHeld(Qt::ControlModifier) || !oneGroup || !group || !group->AllowsFrameResize() ||
            proxy->HitTest(p) < 0) {
            return false;
        }
        frame = true;
    }
    if (!TrackRect(*proxy->GetTracker(), *this, DocToClient(p), false)) {
        return true;
    }
    const Rect r1 = proxy->GetBoundRect(false);
    if (!frame) {
        // Only the displacement is passed on: a proxy going from left 100 to left 130 moves every
        // member by 30.
        MoveSelectionBy(r1.left - r0.left, r1.top - r0.top, false);
        return true;
    }
    clsEditStep step(*this, clsUndoSnapshot::kMoveResizeMouse);
    if (clsGroupInfo* group = m_arrSelection[0]->GetGroupInfo()) {
        // The new frame is stored before ScaleSelection, which takes the group record out of its
        // owner and puts a copy back.
        group->m_groupFrame = r1;
    }
    ScaleSelection(m_arrSelection, r0, r1, true);
    InvalidateGroups();
    step.Commit();
    return true;
}

// The caller owns the proxy, which is never added to the page. It copies the model, or the first
// selected object if there is no model, and then takes on the bounds of the selection.
std::unique_ptr<clsLumenObj> clsLumenView::MakeSelectionProxy(clsLumenObj* model, bool snap) {
    auto proxy = std::make_unique<clsLumenObj>();
    clsLumenObj* source = model ? model : (m_arrSelection.IsEmpty() ? nullptr : m_arrSelection[0]);
    if (source) {
        proxy->CopyFrom(*source);
        proxy->GetTracker()->m_nStyle = source->GetTracker() ? source->GetTracker()->m_nStyle : 0;
    } else {
        proxy->EnsureTracker();
    }
    // A copied group record would make the proxy act as part of the group while it is dragged.
    proxy->SetGroupInfo(nullptr);
    proxy->SetView(this);
    const Rect r = GetSelectionBounds(model, snap);
    // Tracker and object must both start from the same rectangle, as the drag works on the tracker
    // and the result is read from the object.
    proxy->GetTracker()->m_rect = r;
    proxy->SetUnrotatedRect(r);
    proxy->SaveRects();
    return proxy;
}

void clsLumenView::ScaleSelection(const clsObjArray& objects, const Rect& from, const Rect& to,
                                  bool keepGroupRecord) {
    if (from == to) {
        return;
    }
    // Each axis scales on its own; an axis without extent in the old frame keeps the
    // objects' offsets, so a flat frame neither collapses nor divides by zero.
    const double sx = from.Width() != 0 ? static_cast<double>(to.Width()) / from.Width() : 1.0;
    const double sy = from.Height() != 0 ? static_cast<double>(to.Height()) / from.Height() : 1.0;
    clsLumenObj* keeper = nullptr;
    std::unique_ptr<clsGroupInfo> kept;
    for (clsLumenObj* object : objects) {
        Rect r = object->GetBoundRect(false);
        // Offsets are measured from the old frame's left and laid off from the new one's. Going
        // from width 100 to 150, an offset of 25 gives 37.5, and the added 0.5 makes the cast
        // yield 38; with the new left at 100, the edge lands on 138.
        r.left = to.left + static_cast<int>((r.left - from.left) * sx + 0.5);
        r.right = to.left + static_cast<int>((r.right - from.left) * sx + 0.5);
        // Both edges collapse onto their rounded midpoint, so an object with this code keeps no
        // width: 138 and 139 become 139 twice.
        if (object->GetLineCornerCode() == 8) {
            r.left = r.right = (r.left + r.right + 1) / 2;
        }
        r.top = to.top + static_cast<int>((r.top - from.top) * sy + 0.5);
        r.bottom = to.top + static_cast<int>((r.bottom - from.top) * sy + 0.5);
        // The same for the other axis: with this code the object keeps no height.
        if (object->GetLineCornerCode() == 6) {
            r.top = r.bottom = (r.top + r.bottom + 1) / 2;
        }
        // The record is lifted off its owner while the rectangle is set, so that moving the owner
        // does not move the group frame too. If several objects own records, each gets its own
        // back when the next owner is found, and the last one after the loop.
        if (keepGroupRecord && object->GetOwnGroupInfo()) {
            if (keeper) {
                keeper->SetGroupInfo(std::move(kept));
            }
            keeper = object;
            kept = std::make_unique<clsGroupInfo>();
            kept->CopyGroup(*object->GetOwnGroupInfo());
            object->SetGroupInfo(nullptr);
        }
        object->SetRect(r);
    }
    // Without the group record the method only sets rectangles; updating the objects is then left
    // to the caller.
    if (!keepGroupRecord) {
        return;
    }
    if (keeper) {
        keeper->SetGroupInfo(std::move(kept));
    }
    // The record's owner is updated last, after all other objects, the same order as in
    // RotateGroup.
    for (clsLumenObj* object : objects) {
        if (object != keeper) {
            object->Update(true, 0);
        }
    }
    if (keeper) {
        keeper->Update(true, 0);
    }
}

// Gives the rectangle the drag ended with, or nothing if the loop reported no change. OnEndTrack
// runs before that test, so each OnBeginTrack gets its counterpart on both paths.
std::optional<Rect> clsLumenView::TrackObject(clsLumenObj& object, int x, int y) {
    object.OnBeginTrack();
    const bool changed =
        TrackRect(*object.GetTracker(), *this, DocToClient(Point(x, y)), object.m_lineTracking);
    object.OnEndTrack(0);
    if (!changed) {
        return std::nullopt;
    }
    Rect r = object.GetBoundRect(false);
    // A box dragged inside out, say from left 50 to right 20, is turned round to 20 and 50. A line
    // keeps its rectangle as it is, because the order of the edges tells which way it runs.
    if (!object.m_lineTracking) {
        r.NormalizeRect();
    }
    return r;
}

bool clsLumenView::TrackFocusedHandle(clsLumenObj& focused, int x, int y) {
    const Rect r0 = focused.GetBoundRect(false);
    clsEditStep step(*this, clsUndoSnapshot::kMoveResizeMouse);
    clsObjRotTracker* tracker = focused.GetTracker();
    const std::optional<Rect> tracked = TrackObject(focused, x, y);
    if (!tracked) {
        step.Dismiss();
        return false;
    }
    const Rect r1 = *tracked;
    if (r1 != r0) {
        // The loop has already moved the tracker, so it goes back to the old rectangle first and
        // SetRect makes the change from there.
        tracker->m_rect = r0;
        focused.SetRect(r1);
        focused.Update(true, 0);
        InvalidateGroups();
    }
    step.Commit();
    return true;
}

void clsLumenView::TrackPicked(clsLumenObj& target, int x, int y) {
    clsEditStep step(*this, clsUndoSnapshot::kMoveResizeMouse);
    const Rect r0 = target.GetBoundRect(false);
    clsObjRotTracker* tracker = target.GetTracker();
    const std::optional<Rect> tracked = TrackObject(target, x, y);
    if (!tracked) {
        step.Dismiss();
        return;
    }
    const Rect r1 = *tracked;
    // Unchanged only when the whole rectangle is: a resize by the right or bottom edge
    // keeps the left and top but is still an edit. Every change, a free line's included,
    // is one undo step.
    tracker->m_rect = r0;
    // The tracker is back at its starting rectangle by now, so dismissing the step leaves nothing
    // to undo.
    if (r1 == r0) {
        step.Dismiss();
        return;
    }
    target.SetRect(r1);
    target.Update(true, 0);
    step.Commit();
    EndSelectionChange(false);
}

// Returns false only when free rotation is off. Otherwise the press is used up, even if all it
// does is end the mode.
bool clsLumenView::RotateByDrag(Point clientPoint, int x, int y) {
    if (!m_bFreeRotate) {
        return false;
    }
    clsLumenObj* target = GetSingleSelectedObject();
    std::unique_ptr<clsLumenObj> proxy;
    if (!target) {
        clsLumenObj* leader =
            GetSelectionGroup(m_arrSelection) >= 0 ? SelectionGroupLeader() : nullptr;
        if (!leader) {
            m_bFreeRotate = false;
            viewport()->update();
            return true;
        }
        // A group is turned through a proxy that starts at angle 0, so the angle it ends with is
        // the amount of the turn.
        proxy = MakeSelectionProxy(leader, true);
        proxy->SetAngle(0.0);
        target = proxy.get();
    }
    clsObjRotTracker* tracker = target->GetTracker();
    const int hit = tracker->HitTest(Point(x, y));
    // A press outside the handles, or into the middle of the object, ends free rotation.
    if (hit < 0 || hit == clsObjRotTracker::kHitMiddle) {
        m_bFreeRotate = false;
        viewport()->update();
        return true;
    }
    const double before = tracker->m_dAngle;
    const Rect bounds = tracker->m_rectBounds;
    // The loop needs the bounds in client coordinates; the document ones are put back afterwards
    // whatever the outcome.
    tracker->m_rectBounds = DocToClientRect(bounds, true);
    const bool changed = TrackRotate(*tracker, *this, clientPoint);
    tracker->m_rectBounds = bounds;
    const double angle = tracker->m_dAngle;
    if (changed) {
        // The angle is applied through the selection, as a recorded step.
        tracker->m_dAngle = before;
        // A proxy dragged to 30 adds 30 to the group through delta, while a single object dragged
        // to 30 is set to exactly 30 through angle.
        if (proxy) {
            RotateSelection(0.0, angle);
        } else {
            RotateSelection(angle, 0.0);
        }
    }
    return true;
}

namespace {

// An angle brought into (-180, 180], however many turns it holds. Whole turns back leave
// +0, not the -0 of fmod: an unturned object stores the same angle however it got there.
double NormalizeTurn(double a) {
    a = std::fmod(a, 360.0);
    if (a == 0.0) {
        return 0.0;
    }
    // fmod leaves a value between -360 and 360, so one turn at most is needed: 270 becomes -90,
    // and -180 becomes 180.
    if (a > 180.0) {
        return a - 360.0;
    }
    if (a <= -180.0) {
        return a + 360.0;
    }
    return a;
}

} // namespace

// A delta other than zero is added to each angle. With a delta of zero, angle is the absolute
// value to set.
void clsLumenView::RotateSelection(double angle, double delta) {
    clsLumenObj* focused = GetFocusedObject();
    // An angle that is no number turns nothing.
    if (!focused || !std::isfinite(angle) || !std::isfinite(delta)) {
        return;
    }
    std::optional<clsEditStep> step = clsEditStep::TryOpen(*this, clsUndoSnapshot::kRotate, true);
    if (!step) {
        return;
    }
    // A whole group turns about the centre of its frame. If RotateGroup finds no leader it has
    // changed nothing, and each object is turned on its own below.
    if (GetSelectionGroup(m_arrSelection) >= 0 && RotateGroup(angle, delta)) {
        UpdatePropertySheet();
        step->Commit();
        return;
    }
    const auto turn = [angle, delta](clsLumenObj& object) {
        // Adding 30 to an object at 170 gives 200, which is stored as -160.
        object.SetAngle(
            NormalizeTurn(delta == 0.0 ? angle : object.GetTracker()->m_dAngle + delta));
    };
    turn(*focused);
    focused->RebuildPoints();
    focused->Update(true, 0);
    // Starts at 1 because the focused object, turned above, is taken to be element 0. If that
    // order were broken, the focused object would be turned twice and element 0 not at all.
    for (int i = 1; i < m_arrSelection.GetSize(); ++i) {
        turn(*m_arrSelection[i]);
        m_arrSelection[i]->RebuildPoints();
        m_arrSelection[i]->Update(true, 0);
    }
    ReattachLineLinks(m_arrSelection);
    InvalidateGroups();
    // The turn changed the boxes: the sheet shows them afresh, and the size a typed Left or
    // Top keeps is the one the object has now, not the one it had when the sheet was filled.
    UpdatePropertySheet();
    step->Commit();
}

// The leader is the member that owns the group record. The last such member wins, and null means
// there is none.
clsLumenObj* clsLumenView::SelectionGroupLeader() const {
    clsLumenObj* leader = nullptr;
    for (clsLumenObj* member : m_arrSelection) {
        if (member->GetOwnGroupInfo()) {
            leader = member;
        }
    }
    return leader;
}

bool clsLumenView::RotateGroup(double angle, double delta) {
    clsLumenObj* leader = SelectionGroupLeader();
    if (!leader) {
        return false;
    }
    // An absolute angle is read against the leader: with the leader at 20, an angle of 50 turns
    // every member by 30.
    const double turn =
        delta != 0.0 ? delta : NormalizeTurn(angle - leader->GetTracker()->m_dAngle);
    // The record stays out of the leader while the members move, so that moving the
    // leader does not drag the group frame along.
    std::unique_ptr<clsGroupInfo> group = leader->TakeGroupInfo();
    const Rect frame = group->m_groupFrame;
    const Point centre(frame.left + frame.Width() / 2, frame.top + frame.Height() / 2);
    for (clsLumenObj* member : m_arrSelection) {
        Rect r = member->GetBoundRect(false);
        // Each member's centre circles the frame's centre, and its box is shifted by the same
        // distance without changing size. For a half turn about (100, 100), a centre at (140, 100)
        // goes to (60, 100), so the box moves by -80. The member's own angle grows by the turn as
        // well.
        Point c(r.left + r.Width() / 2, r.top + r.Height() / 2);
        const Point before = c;
        clsLumenObj::RotatePoints(&c, &c, 1, turn, centre.x, centre.y);
        r.OffsetRect(c.x - before.x, c.y - before.y);
        member->SetRect(r);
        member->GetTracker()->m_dAngle = NormalizeTurn(member->GetTracker()->m_dAngle + turn);
        member->RebuildPoints();
    }
    // The old frame no longer fits after the turn, so the new one is the union of the members'
    // boxes.
    Rect united = leader->GetBoundRect(false);
    for (clsLumenObj* member : m_arrSelection) {
        united.UnionRect(united, member->GetBoundRect(false));
    }
    group->m_groupFrame = united;
    // The record must be back in its owner before the updates, which otherwise would run on a
    // group without its record.
    leader->SetGroupInfo(std::move(group));
    for (clsLumenObj* member : m_arrSelection) {
        if (member != leader) {
            member->Update(true, 0);
        }
    }
    leader->Update(true, 0);
    InvalidateGroups();
    return true;
}

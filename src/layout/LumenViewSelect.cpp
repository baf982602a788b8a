// Selection on the page: what a press of the left button picks, the rubber band, Ctrl+click
// and Tab.

#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "objects/GroupInfo.h"
#include "objects/LumenObj.h"

#include <QMouseEvent>

using platform::Point;
using platform::Rect;

void clsLumenView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    OnLButtonDown(event->modifiers(), Point::FromQPoint(event->position().toPoint()));
}

void clsLumenView::OnLButtonDown(Qt::KeyboardModifiers modifiers, Point point) {
    if (IsPreviewPlaying()) {
        return;
    }
    HandleLButtonDown(modifiers, point);
}

void clsLumenView::HandleLButtonDown(Qt::KeyboardModifiers modifiers, Point point) {
    m_modifiers = modifiers;
    if (IsKeyHeld(Qt::AltModifier) && !IsKeyHeld(Qt::ShiftModifier)) {
        clsObjRotTracker band;
        band.m_sizeMin = {0, 0};
        if (band.TrackRubberBand(*this, point, true)) {
            Rect r = band.m_rect;
            r.OffsetRect(GetScrollPosition());
            ZoomToRect(r);
        }
        return;
    }
    Point p = ClientToDoc(point);
    if (m_nMultiPointCount > 0) {
        return;
    }
    if (m_bPointEdit && m_nFocus >= 0 && !HasSelection()) {
        // The focused object edits its points; one that declines the press ends the mode.
        clsLumenObj* focused = GetFocusedObject();
        if (!focused || !focused->OnPointEditPress(point, IsKeyHeld(Qt::ShiftModifier))) {
            OnEditPoints();
        }
        return;
    }
    BeginSelectionChange(false);
    const unsigned tool = GetCurrentTool();
    if (tool != kToolSelect) {
        if (m_bMarker) {
            p = m_ptMarker;
            SetAnchorMark(false, Point(-1, -1));
        }
        InsertObject(p.x, p.y, tool, IsMultiPointTool(tool), false);
    } else {
        if (RotateByDrag(point, p.x, p.y)) {
            return;
        }
        int tracked = -1;
        bool done = false;
        if (m_nFocus >= 0) {
            done = PressOnFocus(&tracked, p.x, p.y);
        }
        if (!done && m_nFocus < 0) {
            m_nCursorId = kCursorClosedHand;
            viewport()->setCursor(Qt::ClosedHandCursor);
            done = SelectAndTrackAt(tracked, p.x, p.y);
        }
        if (!done && m_nFocus < 0 && tracked < 0) {
            TrackSelectionBand(p.x, p.y);
        }
    }
    CommitSelectionChange();
    FinishPolylineInsert(tool);
    ShowSelectionPrompt();
}

bool clsLumenView::PressOnFocus(int* tracked, int x, int y) {
    clsLumenDoc* page = GetCurrentPage();
    clsLumenObj* focused = GetFocusedObject();
    if (!page || !focused) {
        return false;
    }
    int hit = focused->HitTest(Point(x, y));
    if (hit == clsObjRotTracker::kHitMiddle) {
        hit = clsObjRotTracker::kHitNothing;
    }
    if (HasSelection() || (IsKeyHeld(Qt::ControlModifier) && hit < 0)) {
        if (DragSelection(x, y)) {
            return true;
        }
    } else if (hit >= 0) {
        if (!focused->IsResizable()) {
            return true;
        }
        *tracked = m_nFocus;
        return TrackFocusedHandle(*focused, x, y);
    }
    DeselectAll(false);
    return false;
}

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
    m_nFocus = index;
    target->Select(true);
    EndSelectionChange(false);
    if (HasSelection()) {
        if (!IsKeyHeld(Qt::ControlModifier)) {
            DragSelection(x, y);
        }
        return true;
    }
    TrackPicked(*target, x, y);
    return true;
}

void clsLumenView::TrackSelectionBand(int x, int y) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return;
    }
    clsObjRotTracker band;
    band.m_sizeMin = {0, 0};
    if (!band.TrackRubberBand(*this, DocToClient(Point(x, y)), true)) {
        return;
    }
    Rect b = band.m_rect;
    b.NormalizeRect();
    b = ClientToDocRect(b);
    bool caught = false;
    const clsOwnedObjArray& objects = page->GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* object = objects[i];
        Rect r = object->GetBoundRect(false);
        r.NormalizeRect();
        const auto corners = [](const Rect& q) {
            return std::array<Point, 4>{q.TopLeft(), q.BottomRight(), Point(q.right, q.top),
                                        Point(q.left, q.bottom)};
        };
        bool inside = false;
        for (const Point& c : corners(r)) {
            inside = inside || b.PtInRect(c);
        }
        for (const Point& c : corners(b)) {
            inside = inside || r.PtInRect(c);
        }
        if (!inside) {
            continue;
        }
        caught = true;
        m_arrSelection.Add(object);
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
    if (m_arrSelection.GetSize() == 1) {
        DeselectAll(true);
    }
}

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
        if (object->HitTest(p) != clsObjRotTracker::kHitMiddle || object->IsSelected()) {
            continue;
        }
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

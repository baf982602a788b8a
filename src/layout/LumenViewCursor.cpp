// Cursors, the anchor mark, status prompts, double clicks, the grid and point-edit mode,
// and the overlay of a running drag.

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "layout/EditStep.h"
#include "layout/FrameworkGlobals.h"
#include "layout/GridSettingsDlg.h"
#include "layout/InPlaceEdit.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "objects/AnchorFmt.h"
#include "objects/AnchorHolder.h"
#include "objects/AnchorItem.h"
#include "objects/GroupInfo.h"
#include "objects/LumenObj.h"
#include "objects/ObjUtil.h"
#include "objects/PolyLineObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/StringTable.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <optional>

using platform::Point;
using platform::Rect;

namespace {

// Turns pointer and key events into the view's feedback: the cursor shape, the anchor mark, the
// status prompt and, on a double click, the start of an edit. A mouse move stores the modifiers,
// lets OnSetCursor choose a cursor and, for line tools, runs TrackAnchorHover, which hands its
// result to SetAnchorMark. That method only changes state and asks for a repaint; PaintOverlay
// draws the mark later. Much of the code depends on whether one object is selected, held by
// m_nFocus alone, or several are listed in m_arrSelection. The mark is kept in document
// coordinates and converted back to client coordinates for painting.
Qt::CursorShape ShapeOf(int id) {
    switch (id) {
    case clsLumenView::kCursorClosedHand:
        return Qt::ClosedHandCursor;
    case clsLumenView::kCursorMoveMember:
        return Qt::SizeAllCursor;
    case clsLumenView::kCursorCross:
    case clsLumenView::kCursorBrush:
    case clsLumenView::kCursorPencil:
    case clsPolyLineObj::kCursorAddVertex:
        return Qt::CrossCursor;
    case clsPolyLineObj::kCursorMoveVertex:
        return Qt::SizeAllCursor;
    case clsPolyLineObj::kCursorDeleteVertex:
        return Qt::ForbiddenCursor;
    default:
        return Qt::OpenHandCursor;
    }
}

// The cursor over a handle or the inside of the focused object; -1 for none.
Qt::CursorShape HandleCursor(int hit, bool freeRotate) {
    if (freeRotate && hit >= 0 && hit < 8) {
        return Qt::PointingHandCursor;
    }
    // Handles that share a shape differ by two: 0 and 2 use one diagonal, 1 and 3 the other, 4 and
    // 6 are vertical, 5 and 7 horizontal. A hit from 8 up gets the four-way arrow, even in
    // free-rotate mode.
    switch (hit) {
    case 0:
    case 2:
        return Qt::SizeFDiagCursor;
    case 1:
    case 3:
        return Qt::SizeBDiagCursor;
    case 4:
    case 6:
        return Qt::SizeVerCursor;
    case 5:
    case 7:
        return Qt::SizeHorCursor;
    default:
        return Qt::SizeAllCursor;
    }
}

} // namespace

void clsLumenView::ShowPrompt(unsigned id) {
    ProgramEnvironment::Get().SetStatusText(platform::StringTable::Text(id));
}

// Tests run from the most specific to the plainest: a drawing tool, a member of a multiple
// selection, the points or handles of the focused object, then the open hand. The result is true
// when one of the specific cursors was set, and false for the open hand or when a playing preview
// leaves the cursor alone.
bool clsLumenView::OnSetCursor(Point client) {
    const Point p = ClientToDoc(client);
    const unsigned tool = GetCurrentTool();
    if (IsEditable()) {
        if (tool != cmd::kToolSelect) {
            if (tool == cmd::kToolBrush || tool == cmd::kToolPen) {
                m_nCursorId = tool == cmd::kToolBrush ? kCursorBrush : kCursorPencil;
                ShowPrompt(kPromptFreehand);
            } else {
                m_nCursorId = kCursorCross;
                ShowPrompt(tool == cmd::kToolPolyline ? kPromptPolyline : kPromptDragToCreate);
            }
            viewport()->setCursor(ShapeOf(m_nCursorId));
            return true;
        }
        clsLumenDoc* page = GetCurrentPage();
        if (HasSelection()) {
            // Members react one by one only when they do not form a single group. Over a selection
            // that is one group the code falls through to the open hand.
            if (GetSelectionGroup(m_arrSelection) < 0) {
                for (clsLumenObj* member : m_arrSelection) {
                    if (member->HitTest(p) == clsObjRotTracker::kHitMiddle) {
                        m_nCursorId = kCursorMoveMember;
                        viewport()->setCursor(ShapeOf(m_nCursorId));
                        return true;
                    }
                }
            }
        } else if (clsLumenObj* focused = GetFocusedObject();
                   focused && page && !page->GetObjects().IsEmpty()) {
            if (m_bPointEdit) {
                // The object's points decide; elsewhere the plain cursor.
                m_nCursorId = focused->SetVertexCursor(p, IsKeyHeld(Qt::ShiftModifier));
                // Zero means that no vertex action applies at this position. The branch returns
                // either way, so the resize handles tested below never set the cursor in
                // point-edit mode.
                if (m_nCursorId != 0) {
                    viewport()->setCursor(ShapeOf(m_nCursorId));
                    return true;
                }
                m_nCursorId = kCursorOpenHand;
                viewport()->setCursor(ShapeOf(m_nCursorId));
                return false;
            }
            const int hit = focused->HitTest(p);
            if (hit >= 0) {
                // Handle shapes come straight from HandleCursor and have no cursor id, so the id
                // is cleared rather than left at that of an earlier cursor.
                m_nCursorId = 0;
                viewport()->setCursor(HandleCursor(hit, m_bFreeRotate));
                return true;
            }
        }
    }
    if (IsPreviewPlaying()) {
        return false;
    }
    // An editable view has already returned for every tool but the select tool, so this branch
    // serves a view that is not editable. It sets the cursor without a prompt.
    if (tool == cmd::kToolBrush || tool == cmd::kToolPen) {
        m_nCursorId = tool == cmd::kToolBrush ? kCursorBrush : kCursorPencil;
        viewport()->setCursor(ShapeOf(m_nCursorId));
        return true;
    }
    m_nCursorId = kCursorOpenHand;
    viewport()->setCursor(ShapeOf(m_nCursorId));
    return false;
}

void clsLumenView::mouseMoveEvent(QMouseEvent* event) {
    const Point point = Point::FromQPoint(event->position().toPoint());
    m_modifiers = event->modifiers();
    OnSetCursor(point);
    // Only a line or connector tool that makes an object looks for anchors to attach to.
    const unsigned tool = GetCurrentTool();
    if (AreSnapPointsShown() && GetFrame() && (tool == kToolConnector || tool == cmd::kToolLine) &&
        ObjectClassForTool(tool)) {
        TrackAnchorHover(point.x, point.y);
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

// Looks for an anchor with room for a connection near a client position and shows or hides the
// mark to match. Drags of a single line in the drop code call it too, so it repeats the checks for
// an editable view and visible snap points itself.
void clsLumenView::TrackAnchorHover(int x, int y) {
    clsLumenDoc* page = GetCurrentPage();
    if (!IsEditable() || !AreSnapPointsShown() || !page) {
        return;
    }
    bool found = false;
    Point candidate;
    const clsOwnedObjArray& objects = page->GetObjects();
    for (int i = objects.GetSize() - 1; i >= 0; --i) {
        clsAnchorHolder* holder = objects[i]->GetAnchorHolder(0);
        if (!holder) {
            continue;
        }
        for (int a = 0; a < holder->GetAnchorCount(); ++a) {
            Point anchor;
            int index = a;
            platform::COLORREF color = platform::kColorNone;
            holder->GetAnchorPoint(&anchor, &index, &color, true);
            // The index is passed by address and may come back negative, which rules this anchor
            // out.
            if (index < 0) {
                continue;
            }
            const clsAnchorItem& item = holder->GetAnchorFmt().GetAnchor(a);
            const Point p = DocToClient(anchor);
            // The box is measured in client pixels, so the reach on screen is the same at any
            // zoom. An anchor shown at (100, 50) is caught between about 92 and 108 across and 42
            // and 58 down.
            const Rect box(p.x - 8, p.y - 8, p.x + 8, p.y + 8);
            if (box.PtInRect(Point(x, y)) && !holder->IsAnchorFull(item, 1)) {
                found = true;
                candidate = ClientToDoc(p);
                // This leaves only the loop over one object's anchors. The scan goes on to objects
                // earlier in the list, and a hit there replaces the candidate.
                break;
            }
        }
    }
    // A search without a hit comes through here as well, which is what removes the mark once the
    // pointer moves away.
    SetAnchorMark(found, found ? candidate : Point(-1, -1));
}

void clsLumenView::SetAnchorMark(bool shown, Point point) {
    // Mouse moves arrive far more often than the mark changes, so an unchanged mark must not cause
    // a repaint.
    if (shown == m_bMarker && point == m_ptMarker) {
        return;
    }
    // The mark is view state, painted with every repaint while it is shown.
    m_bMarker = shown;
    m_ptMarker = point;
    viewport()->update();
}

namespace {

// A halftone frame 3 pixels wide round a 16 by 16 square centred on a client point.
void PaintMarkerFrame(QPainter& painter, Point c) {
    QPainterPath frame;
    frame.addRect(QRect(c.x - 8, c.y - 8, 16, 16));
    // The path's default odd-even rule leaves the inner rectangle unfilled: 16 less 10 leaves 6
    // pixels, 3 on each side.
    frame.addRect(QRect(c.x - 5, c.y - 5, 10, 10));
    painter.fillPath(frame, QBrush(Qt::black, Qt::Dense4Pattern));
}

} // namespace

void clsLumenView::PaintOverlay(QPainter& painter) {
    if (m_bMarker && m_bShowMarks && IsEditable()) {
        PaintMarkerFrame(painter, DocToClient(m_ptMarker));
    }
    for (const Point& marker : m_trackMarkers) {
        PaintMarkerFrame(painter, DocToClient(marker));
    }
    if (m_trackFeedback.empty()) {
        return;
    }
    painter.save();
    QPen pen(Qt::black, 1, Qt::DotLine);
    painter.setPen(pen);
    QPolygon stroke;
    // Draws the points gathered so far as one open line and starts afresh. The points A, B,
    // separator, C, D, E give the lines A-B and C-D-E; a lone point draws nothing.
    const auto flush = [&painter, &stroke] {
        if (stroke.size() > 1) {
            painter.drawPolyline(stroke);
        }
        stroke.clear();
    };
    for (const Point& p : m_trackFeedback) {
        if (p == clsLumenObj::kOutlineSeparator) {
            flush();
        } else {
            // Feedback points are used as they are, while the markers above go through
            // DocToClient, so m_trackFeedback must already hold client coordinates.
            stroke << p.ToQPoint();
        }
    }
    // No separator need follow the last stroke, so it is drawn here.
    flush();
    painter.restore();
}

bool clsLumenView::IsSelectionOneGroup() const {
    return HasSelection() && GetSelectionGroup(m_arrSelection) >= 0;
}

void clsLumenView::ShowSelectionPrompt() {
    if (clsLumenObj* single = GetSingleSelectedObject()) {
        single->ShowStatusHint(QString());
        return;
    }
    clsLumenDoc* page = GetCurrentPage();
    if (page && page->GetObjects().IsEmpty()) {
        ShowPrompt(kPromptAddObject);
    } else if (IsSelectionOneGroup()) {
        // The group test must come before the general one, because a group also counts as a
        // multiple selection and would otherwise get that prompt.
        ShowPrompt(kPromptGroup);
    } else {
        ShowPrompt(HasSelection() ? kPromptMultiSelection : kPromptSelect);
    }
}

void clsLumenView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        ShowSelectionPrompt();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void clsLumenView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    ShowSelectionPrompt();
    HandleDoubleClick(Point::FromQPoint(event->position().toPoint()));
}

void clsLumenView::HandleDoubleClick(Point point) {
    if (!IsEditable() || m_nCommandLock >= 0 || m_nMultiPointCount > 0) {
        return;
    }
    // A double click into the text of the single selected object edits it in place.
    const Point p = ClientToDoc(point);
    // BeginEdit is tried only for an object with editable text. When it returns false the double
    // click goes on to the image editor or the property sheet.
    if (clsLumenObj* single = GetSingleSelectedObject();
        single && single->HasEditableText() &&
        m_inPlaceEdit->BeginEdit(p.x, p.y, single, QChar())) {
        return;
    }
    if (ProgramEnvironment::Get().Options().IsDoubleClickingEdit != 0 && IsEditableImage()) {
        EditFocusedImage();
        return;
    }
    SyncPropertySheet();
    if (HasSelection()) {
        ShowPrompt(kPromptMultiSelection);
    }
}

void clsLumenView::keyReleaseEvent(QKeyEvent* event) {
    if (IsEditable()) {
        // The modifiers must be stored before the cursor is refreshed, so that the refresh follows
        // the new key state.
        m_modifiers = ModifiersAfter(*event);
        RefreshPointEditCursor();
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

// The modifiers carried by a modifier key's own event may not yet include that key's change, so
// its flag is set from the event type. Releasing Shift while Control is held gives Control alone,
// whatever the event says about Shift.
Qt::KeyboardModifiers clsLumenView::ModifiersAfter(const QKeyEvent& event) {
    Qt::KeyboardModifier own = Qt::NoModifier;
    switch (event.key()) {
    case Qt::Key_Shift:
        own = Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        own = Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        own = Qt::AltModifier;
        break;
    default:
        return event.modifiers();
    }
    Qt::KeyboardModifiers held = event.modifiers();
    held.setFlag(own, event.type() == QEvent::KeyPress);
    return held;
}

void clsLumenView::RefreshPointEditCursor() {
    // The vertex cursors depend on Shift: pressing or releasing a key over a polyline's
    // points sets the cursor again.
    if (m_bPointEdit && GetSingleSelectedObject()) {
        // A key event has no pointer position, so the current one is read from the screen and
        // mapped into the viewport.
        OnSetCursor(Point::FromQPoint(viewport()->mapFromGlobal(QCursor::pos())));
    }
}

// --- grid and points ---------------------------------------------------------------------

void clsLumenView::SetGridOn(bool on) {
    if (on) {
        m_nGridFlags |= kGridOn;
    } else {
        m_nGridFlags &= ~kGridOn;
    }
    // The option mirrors the view's flag, so both must change together.
    ProgramEnvironment::Get().Options().SnapToGrid = on ? 1 : 0;
}

clsLumenObj* clsLumenView::GetSingleSelectedObject() const {
    clsLumenDoc* page = GetCurrentPage();
    // A lone object is held by m_nFocus with no selection list, so a list means several objects
    // and gives null here.
    if (m_nFocus < 0 || HasSelection() || !page || page->GetObjects().IsEmpty()) {
        return nullptr;
    }
    return GetFocusedObject();
}

Rect clsLumenView::GetSelectionBounds(clsLumenObj* object, bool grow) const {
    Rect r;
    int from = 0;
    if (object) {
        r = object->GetBoundRect(false);
    } else if (!m_arrSelection.IsEmpty()) {
        r = m_arrSelection[0]->GetBoundRect(false);
        // The first member already seeded the rectangle. When an object is passed in, the loop
        // starts at 0 and its bounds are joined with those of every listed member.
        from = 1;
    }
    for (int i = from; i < m_arrSelection.GetSize(); ++i) {
        r.UnionRect(r, m_arrSelection[i]->GetBoundRect(false));
    }
    if (grow && IsSnapRectOn()) {
        const int w = GetGridWidth();
        const int h = GetGridHeight();
        // Each side moves out by half a grid cell before it is snapped. With a grid width of 10, a
        // left edge of 23 becomes 18 and a right edge of 47 becomes 52, and then both go to
        // multiples of 10.
        r.left -= w / 2;
        r.top -= h / 2;
        r.right += w / 2;
        r.bottom += h / 2;
        SnapToMultiple(&r.left, w);
        SnapToMultiple(&r.top, h);
        SnapToMultiple(&r.right, w);
        SnapToMultiple(&r.bottom, h);
    }
    return r;
}

void clsLumenView::OnEditPoints() {
    m_bPointEdit = !m_bPointEdit;
    if (clsLumenObj* single = GetSingleSelectedObject()) {
        // The flag has already been flipped, so this runs only on entering point-edit mode, and
        // only for an object whose tracker has a rotation. The object is fitted to its bounding
        // rectangle and takes the angle that FitToRect returns.
        if (m_bPointEdit && single->GetTracker() && single->GetTracker()->m_dAngle != 0.0) {
            single->SetAngle(single->FitToRect(single->GetBoundRect(false)));
        }
        single->InvalidateArea(nullptr);
        single->ShowStatusHint(QString());
    }
}

void clsLumenView::OnOpenClosePolyline() {
    clsLumenObj* single = GetSingleSelectedObject();
    if (!single) {
        return;
    }
    // The step is opened before the object changes. If it cannot be opened the object stays
    // untouched, and if ToggleClosed reports no change the step is dismissed instead of committed.
    std::optional<clsEditStep> step =
        clsEditStep::TryOpen(*this, clsUndoSnapshot::kEditPoints, true);
    if (!step) {
        return;
    }
    if (single->ToggleClosed(Point(-1, 1))) {
        step->Commit();
        viewport()->update();
    } else {
        step->Dismiss();
    }
}

// Gives the area in document coordinates: a fixed square 3200 units wide centred on the origin for
// the whole area, otherwise the part now visible in the viewport. Pasting uses the visible part to
// decide whether objects can stay where they were copied from.
Rect clsLumenView::GetWorkArea(bool whole) const {
    if (!GetCurrentPage()) {
        return {10, 10, 100, 100};
    }
    if (whole) {
        return {-1600, -1600, 1600, 1600};
    }
    return ClientToDocRect(Rect(Point(), platform::Size::FromQSize(viewport()->size())));
}

// The dialog is modal and works with the caller's pointer, which must stay valid until this
// returns. Only an accepted dialog gives true.
bool clsLumenView::AskGridSettings(uint32_t* gridSize) {
    clsGridSettingsDlg dialog(gridSize, this);
    return dialog.exec() == QDialog::Accepted;
}

// Inserting objects with the toolbox tools, adding finished objects to the page and
// removing them.

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "layout/EditStep.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LayoutMessages.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "layout/RectTrackLoop.h"
#include "layout/StoredPlace.h"
#include "objects/GroupInfo.h"
#include "objects/LineEndLink.h"
#include "objects/LumenObj.h"
#include "objects/ObjUtil.h"
#include "objects/UndoSnapshot.h"

#include <QScopedValueRollback>
#include <cstdlib>

using platform::Point;
using platform::Rect;

// Creates and initialises an object for the tool but does not put it on the page. The caller owns
// the result and hands it on to CompleteAndAdd; it may be null. The old selection is dropped only
// when no multi-point drawing is running, because later segments rely on the earlier ones still
// being selected.
std::unique_ptr<clsLumenObj> clsLumenView::StartNewObject(unsigned tool) {
    if (m_nMultiPointCount == 0) {
        DeselectAll(false);
    }
    // Nothing returns between setting and clearing this flag, so it is reset even when no object
    // could be created.
    m_bAddingObjects = true;
    std::unique_ptr<clsLumenObj> object = CreateObjectForTool(tool);
    if (object) {
        object->InitNew(this, nullptr, true);
    }
    m_bAddingObjects = false;
    return object;
}

// Tracks a rectangle, falls back to the default size for a plain click or noTrack, then adds the
// object. The local created changes meaning on the way: first it says there is a usable rectangle,
// then that the object was added, and at the end whether the drawing may go on.
void clsLumenView::InsertObject(int x, int y, unsigned tool, bool multiPoint, bool noTrack) {
    // The old value comes back on each return path, and an insert that is already marked as a
    // segment stays marked.
    const QScopedValueRollback inserting(m_bInsertingSegment, m_bInsertingSegment || multiPoint);
    std::unique_ptr<clsLumenObj> object = StartNewObject(tool);
    if (!object) {
        return;
    }
    // Read before tracking overwrites the rectangle, since a click needs the initial size later
    // on.
    const Rect defaultRect = object->GetBoundRect(false);
    clsObjRotTracker* tracker = object->GetTracker();
    bool created = false;
    if (!noTrack) {
        object->OnBeginTrack();
        created = TrackRubberBand(*tracker, *this, DocToClient(Point(x, y)), true);
        object->OnEndTrack(0);
        if (created) {
            // While lines are tracked the rectangle keeps its direction, so right and bottom are
            // the end point even when it lies left of or above the start. Normalising would swap
            // the ends, and the next segment would begin at the wrong corner.
            if (!object->m_lineTracking) {
                tracker->m_rect.NormalizeRect();
            }
        } else if (!multiPoint && !tracker->m_bChangedLive) {
            // A click, or a cancel before the rectangle first changed.
            created = true;
            tracker->m_rect = Rect(x, y, x, y);
        }
    }
    // The size is measured on a normalised copy, because a line drawn to the left has a negative
    // width.
    Rect normal = object->GetBoundRect(false);
    normal.NormalizeRect();
    const platform::Size minimum = tracker->m_sizeMin;
    // Both sides must fall short. With a minimum of 10 by 10, a rectangle of 200 by 2 is kept as
    // drawn.
    const bool small = normal.Width() < minimum.cx && normal.Height() < minimum.cy;
    if (noTrack || (created && small && !multiPoint)) {
        const int w = defaultRect.Width();
        const int h = defaultRect.Height();
        // The default rectangle is centred on the point. A 100 by 60 object at (200, 150) gets
        // left 150 and top 120 before snapping to the grid; near the page's edge the corner is
        // held at 0.
        int left = std::max(0, x - w / 2);
        int top = std::max(0, y - h / 2);
        SnapToMultiple(&left, GetGridX());
        SnapToMultiple(&top, GetGridY());
        object->SetRect(Rect(left, top, left + w, top + h));
        created = true;
    }
    // A very short segment ends a multi-point drawing. With a minimum of 10 by 10, a 14 by 14
    // segment is refused and one of 15 by 3 is kept. The count then stays as it was, which stops
    // the loop in FinishPolylineInsert.
    if (created && multiPoint && normal.Width() <= minimum.cx + 4 &&
        normal.Height() <= minimum.cy + 4) {
        created = false;
    }
    if (created) {
        // Copied now, because the object is moved away below and r is still needed for the closing
        // test.
        const Rect r = object->GetBoundRect(false);
        // FinishPolylineInsert starts the next segment here.
        m_ptLastPoint = multiPoint ? r.BottomRight() : Point();
        created = CompleteAndAdd(std::move(object));
        EndSelectionChange(true);
        if (created && !noTrack && (multiPoint || IsMultiPointTool(tool))) {
            // Raised only after CompleteAndAdd, which reads the count as the number of segments
            // added before this one.
            ++m_nMultiPointCount;
            if (!m_arrSelection.IsEmpty()) {
                clsLumenObj* first = m_arrSelection[0];
                if (const clsLineEndLink* link = first->GetLineEndLink()) {
                    // The route point: where the first segment started.
                    const Point start = link->GetSecondEndPoint();
                    // The tolerance grows as the page is zoomed out: 8 page units at zoom 50, 4 at
                    // zoom 100 and above.
                    const int tolerance = GetZoom() < 100 ? 400 / GetZoom() : 4;
                    if (std::abs(r.right - start.x) <= tolerance &&
                        std::abs(r.bottom - start.y) <= tolerance) {
                        // The drawing came back to its start: this segment closes it.
                        --m_nMultiPointCount;
                        // The closing segment stays on the page; false only ends the drawing. If
                        // the count was 3, it went to 4 and back to 3, so FinishPolylineInsert
                        // sees no change and stops.
                        created = false;
                    }
                }
            }
        }
    }
    if (created) {
        if (m_nMultiPointCount == 0) {
            ReturnToSelectTool();
        }
        return;
    }
    // During a multi-point drawing the selection must survive, since JoinSelection takes the
    // segments from it.
    if (m_nMultiPointCount == 0) {
        DeselectAll(false);
    }
    ReturnToSelectTool();
}

// The coordinates are not used. The file has to be set before the object is added, because
// AcquireContent can refuse it there.
void clsLumenView::InsertObjectAt(int /*x*/, int /*y*/, unsigned tool, const QString& file) {
    std::unique_ptr<clsLumenObj> object = StartNewObject(tool);
    if (!object) {
        return;
    }
    object->SetImageFile(true, file);
    AddInsertedObject(std::move(object));
}

void clsLumenView::InsertPictureAt(unsigned tool, const clsExtDib& picture, const QImage& decoded) {
    std::unique_ptr<clsLumenObj> object = StartNewObject(tool);
    if (!object) {
        return;
    }
    object->SetImagePicture(picture, decoded);
    AddInsertedObject(std::move(object));
}

void clsLumenView::AddInsertedObject(std::unique_ptr<clsLumenObj> object) {
    m_ptLastPoint = Point();
    // The object keeps the rectangle its initialisation and completion give it.
    const bool added = CompleteAndAdd(std::move(object));
    EndSelectionChange(true);
    if (!added && m_nMultiPointCount == 0) {
        DeselectAll(false);
    }
    // A refused object gives up the tool in any case; an added one keeps it only while a
    // multi-point drawing is running.
    if (!added || m_nMultiPointCount == 0) {
        ReturnToSelectTool();
    }
}

// Takes ownership in any case, so a refused object is destroyed. At count 1 the first segment is
// only focused and not yet listed, so it is fetched here and listed ahead of the second. That
// keeps it at entry 0, where InsertObject looks for the starting point.
bool clsLumenView::CompleteAndAdd(std::unique_ptr<clsLumenObj> object) {
    clsLumenObj* previous = m_nMultiPointCount == 1 ? GetFocusedObject() : nullptr;
    clsLumenObj* raw = object.get();
    // A new object refused by its completion (an image without a picture) goes.
    if (!object->AcquireContent() || !AddObject(std::move(object), m_nMultiPointCount == 0)) {
        return false;
    }
    // A new text shows its own name, in the frame's thumbnail too.
    raw->SetTextContent(raw->GetName());
    RefreshThumbnails();
    if (previous) {
        m_arrSelection.Add(previous);
    }
    if (m_nMultiPointCount >= 1) {
        m_arrSelection.Add(raw);
    }
    return true;
}

// An object is refused only when both sides are at most 1: 1 by 1 is too small, while 1 by 40, an
// upright line, passes.
bool clsLumenView::IsTooSmallToAdd(const clsLumenObj& object) {
    if (object.IsSizedByContent()) {
        return false;
    }
    Rect r = object.GetBoundRect(false);
    r.NormalizeRect();
    return r.left + 1 >= r.right && r.top + 1 >= r.bottom;
}

// Puts the object at index 0 and returns false, destroying it, when it is too small or there is no
// page. During the first update there is no undo step, no redraw and no change of focus or
// selection.
bool clsLumenView::AddObject(std::unique_ptr<clsLumenObj> object, bool select) {
    if (IsTooSmallToAdd(*object)) {
        return false;
    }
    // Without a page nothing is added, and no undo step is taken for it.
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return false;
    }
    // Joins the step of a command that adds the object as part of its edit.
    std::optional<clsEditStep> step;
    // Opened before the deselection and the insertion and committed after both, so the step covers
    // them together.
    if (!m_bFirstUpdate && select) {
        step.emplace(*this, clsUndoSnapshot::kInsert);
        DeselectAll(false);
    }
    m_bAddingObjects = true;
    // Bound to this view, which makes it the owner of its anchors and line-end link: an
    // object read from the clipboard is not bound yet, though GetView already answers
    // this view for it.
    object->SetView(this);
    object->SetRect(object->GetBoundRect(false));
    const platform::RuntimeClass* cls = &object->GetRuntimeClass();
    const auto number = m_mapPtrWord.find(cls);
    const int first = number == m_mapPtrWord.end() ? 1 : number->second;
    // Each runtime class has its own counter, starting at 1; what MakeUniqueName returns is where
    // the next object of that class starts.
    m_mapPtrWord[cls] = object->MakeUniqueName(object->GetTypeName(), first);
    clsLumenObj* raw = object.get();
    page->GetObjects().InsertAt(0, std::move(object));
    if (!m_bFirstUpdate) {
        if (select) {
            m_nFocus = 0;
        } else if (m_nFocus >= 0) {
            // The insertion at index 0 moved the other objects up by one, so a focus at 2 must
            // become 3 to stay on the same object.
            ++m_nFocus;
        }
        UpdateInStoredPlace(*raw, [raw] { raw->Update(true, 0); });
    }
    m_bAddingObjects = false;
    if (!m_bFirstUpdate) {
        raw->Select(select);
    }
    if (step) {
        step->Commit();
    }
    return true;
}

// A group's rule counts only if the member holding the group record is itself selected; otherwise
// removal is allowed.
bool clsLumenView::CanRemoveObject(const clsLumenObj& object) const {
    if (object.m_groupId < 0) {
        return true;
    }
    for (clsLumenObj* member : m_arrSelection) {
        const clsGroupInfo* group = member->GetOwnGroupInfo();
        if (member->m_groupId == object.m_groupId && group) {
            return group->AllowsMemberRemoval();
        }
    }
    return true;
}

// Takes no undo step and leaves m_nFocus alone, so the caller must see to both, as JoinSelection
// does by opening a step and deselecting first.
bool clsLumenView::RemoveObjectAt(int index) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page || index < 0 || index >= page->GetObjects().GetSize()) {
        return false;
    }
    clsLumenObj* object = page->GetObjects()[index];
    if (!CanRemoveObject(*object)) {
        return false;
    }
    // Both calls need the living object and come before RemoveAt, as the page's array owns it.
    object->DetachFromAnchors();
    object->InvalidateArea(nullptr);
    page->GetObjects().RemoveAt(index);
    return true;
}

std::unique_ptr<clsLumenObj> clsLumenView::CreatePointObject(const clsObjArray& /*lines*/,
                                                             unsigned /*tool*/) {
    return nullptr;
}

// Draws the remaining segments of a multi-point object, each from the end of the last, until an
// insert leaves the count unchanged. A count running 1, 2, 3, 3 means three segments were added
// and the fourth try ended it.
void clsLumenView::FinishPolylineInsert(unsigned tool) {
    if (!IsMultiPointTool(tool) || m_nMultiPointCount == 0) {
        return;
    }
    int count = 0;
    do {
        count = m_nMultiPointCount;
        InsertObject(m_ptLastPoint.x, m_ptLastPoint.y, tool, true, false);
    } while (m_nMultiPointCount != count);
    // HandleLButtonDown ignores presses while the count is above zero, so it has to be reset here.
    m_nMultiPointCount = 0;
    m_ptLastPoint = Point();
    JoinSelection(tool);
}

// Replaces the selected lines with one joined object; tool 0 stands for the current tool. The
// refusals all come before the edit step is opened, so they leave the lines in place.
bool clsLumenView::JoinSelection(unsigned tool) {
    if (tool == 0) {
        tool = GetCurrentTool();
    }
    clsLumenDoc* page = GetCurrentPage();
    if (m_arrSelection.IsEmpty() || !page) {
        return false;
    }
    // Every line must be able to go before the joined object takes their place.
    for (const clsLumenObj* line : m_arrSelection) {
        if (!CanRemoveObject(*line)) {
            return false;
        }
    }
    std::unique_ptr<clsLumenObj> joined = CreatePointObject(m_arrSelection, tool);
    if (!joined) {
        return false;
    }
    BeginSelectionChange(false);
    clsEditStep step(*this, clsUndoSnapshot::kDelete);
    // The removal loop walks this copy, so it does not depend on what DeselectAll leaves in
    // m_arrSelection.
    clsObjArray lines;
    for (clsLumenObj* line : m_arrSelection) {
        lines.Add(line);
    }
    DeselectAll(false);
    for (clsLumenObj* line : lines) {
        // The index is looked up anew for each line, because every removal shifts the objects
        // behind it.
        RemoveObjectAt(page->GetObjects().Find(line));
    }
    AddObject(std::move(joined), true);
    step.Commit();
    CommitSelectionChange();
    return true;
}

LayoutFrameSink* clsLumenView::GetFrame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = dynamic_cast<LayoutFrameSink*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

// Without a frame the select tool applies, so a press selects and never inserts.
unsigned clsLumenView::GetCurrentTool() const {
    const LayoutFrameSink* frame = GetFrame();
    return frame ? frame->GetCurrentTool() : cmd::kToolSelect;
}

// With the option at 0 the tool stays chosen, so several objects can be inserted in a row.
void clsLumenView::ReturnToSelectTool() {
    if (ProgramEnvironment::Get().Options().ReturnToSelection == 0) {
        return;
    }
    if (LayoutFrameSink* frame = GetFrame()) {
        frame->SelectTool(cmd::kToolSelect);
    }
}

// The arrange commands of the layout view: aligning edges and middles to the focused
// object, making sizes equal, centring in the frame, spacing evenly and the drawing order.

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "layout/EditStep.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "objects/GroupInfo.h"
#include "objects/LumenObj.h"
#include "objects/OwnedObjArray.h"
#include "objects/UndoSnapshot.h"

#include <algorithm>
#include <map>
#include <vector>

using platform::CommandUpdate;
using platform::Point;
using platform::Rect;

namespace {

// The rectangle of the group the object belongs to, else its own.
Rect ReferenceRect(clsLumenObj& object) {
    // A negative m_groupId marks an ungrouped object. A grouped one whose group info comes back
    // null also falls through to its own bounding rectangle, so callers always get a usable
    // reference.
    const clsGroupInfo* group = object.m_groupId >= 0 ? object.GetGroupInfo() : nullptr;
    return group ? group->m_groupFrame : object.GetBoundRect(false);
}

// The selected objects, in page order, to the front of the page or to its back.
void MoveToEnd(clsOwnedObjArray& objects, const clsObjArray& selected, bool front) {
    // Holds ownership of the lifted objects between removal and reinsertion, so raw pointers to
    // them, in the selection or elsewhere, stay valid.
    std::vector<std::unique_ptr<clsLumenObj>> taken;
    for (int i = 0; i < objects.GetSize();) {
        if (selected.Find(objects[i]) < 0) {
            // The index advances only past objects that stay; after a removal the next object has
            // slid into the same slot.
            ++i;
            continue;
        }
        objects[i]->InvalidateArea(nullptr);
        taken.push_back(objects.RemoveAt(i));
    }
    // Index 0 is the front of the page. The size is read after the removals, so it is the end of
    // what remains. With A B C D and B, D selected, the front gives B D A C and the back A C B D;
    // the selected ones keep their order among themselves.
    int at = front ? 0 : objects.GetSize();
    for (std::unique_ptr<clsLumenObj>& object : taken) {
        object->InvalidateArea(nullptr);
        objects.InsertAt(at++, std::move(object));
    }
}

// Each selected object one place toward the front or the back, visited from that side: a
// block already there stays, and no object passes another selected one.
void StepOnePlace(clsOwnedObjArray& objects, const clsObjArray& selected, bool forward) {
    // The objects to move are listed first, because the loop below shifts indices in the array
    // while it works.
    std::vector<clsLumenObj*> visit;
    for (int i = 0; i < objects.GetSize(); ++i) {
        if (selected.Find(objects[i]) >= 0) {
            visit.push_back(objects[i]);
        }
    }
    if (!forward) {
        std::reverse(visit.begin(), visit.end());
    }
    const int step = forward ? -1 : 1;
    // The slot that the next object may not enter: at first just outside the array, later the
    // place of the selected object handled last. Going forward in A B C with A and B selected, A
    // is stopped at -1 and sets the boundary to 0, which then stops B at 1. With A and C selected,
    // A stays and C moves to 1, giving A C B.
    int boundary = forward ? -1 : objects.GetSize();
    for (clsLumenObj* object : visit) {
        const int i = objects.Find(object);
        if (i + step == boundary) {
            boundary = i;
            continue;
        }
        // The removal happens before the insertion, so i + step counts in the shortened array.
        // Going backward, B leaves A B C at 1 and enters A C at 2, which gives A C B.
        objects.InsertAt(i + step, objects.RemoveAt(i));
        object->InvalidateArea(nullptr);
        boundary = i + step;
    }
}

} // namespace

// Returns 0 when the object is moved and 1 when it is resized. A move fills both the offset and
// the shifted rectangle, so that a caller can apply the same offset to several objects; a resize
// keeps the left and top edges and leaves the offset at zero.
int clsLumenView::ComputeAlignedRect(int mode, const Rect& reference, const Rect& object, Rect* out,
                                     Point* offset, Point given) {
    *out = object;
    *offset = Point(0, 0);
    switch (mode) {
    case kModeBottom:
        offset->y = reference.bottom - object.bottom;
        break;
    case kModeLeft:
        offset->x = reference.left - object.left;
        break;
    case kModeRight:
        offset->x = reference.right - object.right;
        break;
    case kModeTop:
        offset->y = reference.top - object.top;
        break;
    case kModeHorzMiddle:
        // Each width is halved on its own in whole units. A reference at left 10 with width 100
        // and an object at left 0 with width 30 give 10 + 50 - 0 - 15 = 45, so both middles lie at
        // 60.
        offset->x = reference.left + reference.Width() / 2 - object.left - object.Width() / 2;
        break;
    case kModeVertMiddle:
        offset->y = reference.top + reference.Height() / 2 - object.top - object.Height() / 2;
        break;
    case kModeBoth:
        out->right = object.left + reference.Width();
        out->bottom = object.top + reference.Height();
        return 1;
    case kModeHeight:
        out->bottom = object.top + reference.Height();
        return 1;
    case kModeWidth:
        out->right = object.left + reference.Width();
        return 1;
    // Any other mode, such as the kModeOffset that CenterInFrame passes, moves by the caller's
    // offset and ignores the reference.
    default:
        *offset = given;
        break;
    }
    out->OffsetRect(*offset);
    return 0;
}

// With a null offset the targets are fitted to the focused object or its group, which itself stays
// put. With an offset every target moves by it, the focused object included.
void clsLumenView::ApplyAlign(int mode, const Point* offset) {
    clsLumenObj* focused = GetFocusedObject();
    if (!GetCurrentPage() || !focused) {
        return;
    }
    std::optional<clsEditStep> step = clsEditStep::TryOpen(*this, clsUndoSnapshot::kAligning, true);
    if (!step) {
        return;
    }
    // Copied before anything moves, so every target is measured against the same rectangle.
    const Rect reference = ReferenceRect(*focused);
    const Point given = offset ? *offset : Point(0, 0);
    clsObjArray targets;
    if (m_arrSelection.IsEmpty()) {
        // Without a selection the focused object is the only target. It then moves only when an
        // offset is given, since it can't be aligned to itself.
        targets.Add(focused);
    } else {
        for (clsLumenObj* object : m_arrSelection) {
            targets.Add(object);
        }
    }
    Rect r;
    Point moved;
    // Grouped targets are collected by group id first, so that each group is handled once however
    // many of its members are selected.
    std::map<int, clsObjArray> groups;
    for (clsLumenObj* object : targets) {
        if (object->m_groupId >= 0) {
            groups[object->m_groupId].Add(object);
        } else if (offset || object != focused) {
            ComputeAlignedRect(mode, reference, object->GetBoundRect(false), &r, &moved, given);
            object->SetRect(r);
        }
    }
    // Each group moves or is scaled as a whole; the focused object's own group is the
    // reference and stays unless every object moves by the offset.
    for (auto& [id, members] : groups) {
        // The keys here are never negative, so an ungrouped focused object matches no group.
        if (!offset && id == focused->m_groupId) {
            continue;
        }
        // The frame of the whole group is compared with the reference, not that of one member; any
        // member leads to the same group.
        const Rect frame = ReferenceRect(*members[0]);
        if (ComputeAlignedRect(mode, reference, frame, &r, &moved, given) == 0) {
            // One shared offset for all collected members keeps their positions relative to each
            // other.
            for (clsLumenObj* member : members) {
                Rect m = member->GetBoundRect(false);
                m.OffsetRect(moved);
                member->SetRect(m);
            }
        } else {
            // On a resize the members are scaled from the old group frame to the new one, as
            // giving each the full size would break up the group's layout.
            ScaleSelection(members, frame, r, true);
        }
    }
    clsObjArray others;
    for (int i = 1; i < m_arrSelection.GetSize(); ++i) {
        others.Add(m_arrSelection[i]);
    }
    ReattachLineLinks(others);
    focused->Update(true, 0);
    InvalidateGroups();
    step->Commit();
}

void clsLumenView::CenterInFrame(int mode) {
    clsLumenObj* focused = GetFocusedObject();
    if (!GetCurrentPage() || !focused) {
        return;
    }
    // The hull of the focused and the selected objects is centred as one block, so their distances
    // to each other are kept.
    Rect bounds = focused->GetBoundRect(false);
    for (clsLumenObj* object : m_arrSelection) {
        bounds = Rect::Hull(bounds, object->GetBoundRect(false));
    }
    const platform::Size frame = ProgramEnvironment::Get().Options().PageSize();
    Point offset(0, 0);
    if (mode == kModeHorzMiddle) {
        // The page is taken to start at 0. With a page 200 wide and bounds from 20 to 80, (200 -
        // 60) / 2 - 20 = 50 moves the block to 70 to 130.
        offset.x = (frame.cx - bounds.Width()) / 2 - bounds.left;
    } else {
        offset.y = (frame.cy - bounds.Height()) / 2 - bounds.top;
    }
    // ApplyAlign opens and commits the edit step, so none is opened here.
    ApplyAlign(kModeOffset, &offset);
}

void clsLumenView::SpaceEvenly(bool across) {
    if (!GetCurrentPage()) {
        return;
    }
    // The objects by their leading edge; equal edges keep the order of the selection.
    std::vector<clsLumenObj*> sorted;
    Rect united;
    int extents = 0;
    for (clsLumenObj* object : m_arrSelection) {
        // One grouped object cancels the whole command. This happens before the edit step is
        // opened, so nothing has changed yet.
        if (object->m_groupId >= 0) {
            return;
        }
        const Rect r = object->GetBoundRect(false);
        // The first object starts the hull, so the default rectangle never takes part in it.
        united = sorted.empty() ? r : Rect::Hull(united, r);
        extents += across ? r.Width() : r.Height();
        const auto lead = [across](clsLumenObj* o) {
            const Rect b = o->GetBoundRect(false);
            return across ? b.left : b.top;
        };
        const auto at =
            std::upper_bound(sorted.begin(), sorted.end(), object,
                             [&lead](clsLumenObj* a, clsLumenObj* b) { return lead(a) < lead(b); });
        sorted.insert(at, object);
    }
    // Fewer than three objects have no gap to share.
    const int count = static_cast<int>(sorted.size());
    if (count < 3) {
        return;
    }
    std::optional<clsEditStep> step = clsEditStep::TryOpen(*this, clsUndoSnapshot::kSpacing, false);
    if (!step) {
        return;
    }
    // Objects spanning 0 to 120 with widths 10, 20 and 30 leave 60 units, so each of the two gaps
    // is 30. The gap is negative when the extents add up to more than the span, and the objects
    // then overlap evenly. A remainder of the division is left over at the far end.
    const int gap = ((across ? united.Width() : united.Height()) - extents) / (count - 1);
    const Rect first = sorted.front()->GetBoundRect(false);
    // The first object stays where it is, and each later one is placed from the trailing edge of
    // the one before. In the example above the second goes to 40 to 60 and the third to 90 to 120.
    int edge = across ? first.right : first.bottom;
    clsObjArray moved;
    for (int i = 1; i < count; ++i) {
        Rect r = sorted[size_t(i)]->GetBoundRect(false);
        if (across) {
            r.OffsetRect(edge + gap - r.left, 0);
            edge = r.right;
        } else {
            r.OffsetRect(0, edge + gap - r.top);
            edge = r.bottom;
        }
        sorted[size_t(i)]->SetRect(r);
        moved.Add(sorted[size_t(i)]);
    }
    // Spacing depends on the selection alone, so there may be no focused object.
    if (clsLumenObj* focused = GetFocusedObject()) {
        focused->Update(true, 0);
    }
    ReattachLineLinks(moved);
    InvalidateGroups();
    step->Commit();
}

void clsLumenView::ChangeOrder(unsigned command) {
    clsLumenDoc* page = GetCurrentPage();
    clsLumenObj* focused = GetFocusedObject();
    if (!page || !focused) {
        return;
    }
    std::optional<clsEditStep> step = clsEditStep::TryOpen(*this, clsUndoSnapshot::kZOrder, true);
    if (!step) {
        return;
    }
    // The reordering helpers work on the selection, so a lone focused object is put there for the
    // time being.
    if (m_arrSelection.IsEmpty()) {
        m_arrSelection.Add(focused);
    }
    clsOwnedObjArray& objects = page->GetObjects();
    if (command == cmd::kBringForward || command == cmd::kSendBackward) {
        StepOnePlace(objects, m_arrSelection, command == cmd::kBringForward);
    } else {
        MoveToEnd(objects, m_arrSelection, command == cmd::kBringToFront);
    }
    // Takes the temporary entry out again; a selection that held a single object from the start is
    // cleared as well.
    if (m_arrSelection.GetSize() == 1) {
        m_arrSelection.RemoveAll();
    }
    // m_nFocus is an index into the page's objects, which the reordering has shifted, so it is
    // looked up again from the pointer.
    m_nFocus = objects.Find(focused);
    step->Commit();
    EndSelectionChange(false);
    // No object changed, so none redraws the frame's thumbnail: the new stacking is drawn
    // here.
    RefreshThumbnails();
}

void clsLumenView::ChangeOrderStep(unsigned command) {
    ChangeOrder(command);
}

// Returns true when the id is an arrange command, even if the command found nothing to do, and
// false to leave the id to others.
bool clsLumenView::OnArrangeCommand(unsigned id) {
    static const std::map<unsigned, int> kAlignModes = {
        {cmd::kAlignLeft, kModeLeft},
        {cmd::kAlignRight, kModeRight},
        {cmd::kAlignTop, kModeTop},
        {cmd::kAlignBottom, kModeBottom},
        {cmd::kAlignVertMiddle, kModeVertMiddle},
        {cmd::kAlignHorzMiddle, kModeHorzMiddle},
        {cmd::kSameWidth, kModeWidth},
        {cmd::kSameHeight, kModeHeight},
        {cmd::kSameSize, kModeBoth},
    };
    if (const auto mode = kAlignModes.find(id); mode != kAlignModes.end()) {
        ApplyAlign(mode->second, nullptr);
        return true;
    }
    switch (id) {
    case cmd::kCenterHorizontal:
        CenterInFrame(kModeHorzMiddle);
        return true;
    case cmd::kCenterVertical:
        CenterInFrame(kModeVertMiddle);
        return true;
    case cmd::kSpaceAcross:
    case cmd::kSpaceDown:
        SpaceEvenly(id == cmd::kSpaceAcross);
        return true;
    case cmd::kBringToFront:
    case cmd::kSendToBack:
        ChangeOrder(id);
        return true;
    case cmd::kBringForward:
    case cmd::kSendBackward:
        ChangeOrderStep(id);
        return true;
    default:
        return false;
    }
}

// Returns true once it has set the enabled state; for an id it doesn't know it returns false and
// leaves the update untouched.
bool clsLumenView::OnUpdateArrangeCommand(CommandUpdate& update) {
    const unsigned id = update.id;
    const bool editable = IsEditable();
    if ((id >= kFirstLayoutDropDown && id <= kLastLayoutDropDown) || id == cmd::kZoomBox) {
        update.enabled = editable;
        return true;
    }
    // These tests rely on the numeric order of the command ids: an id added inside either range
    // takes on this rule. A selection is required because ApplyAlign without one has only the
    // reference itself as target.
    if ((id >= cmd::kAlignLeft && id <= cmd::kAlignBottom) ||
        (id >= cmd::kAlignHorzMiddle && id <= cmd::kSameSize)) {
        update.enabled = editable && HasSelection();
        return true;
    }
    switch (id) {
    case cmd::kSpaceAcross:
    case cmd::kSpaceDown:
        // Mirrors the conditions under which SpaceEvenly returns early, so keep the two in step.
        update.enabled = editable && m_arrSelection.GetSize() >= 3 && !SelectionHasGroupedObject();
        return true;
    case cmd::kCenterHorizontal:
    case cmd::kCenterVertical:
    case cmd::kBringToFront:
    case cmd::kSendToBack:
    case cmd::kBringForward:
    case cmd::kSendBackward:
        // Centring and reordering fall back to the focused object, so they need no selection.
        update.enabled = editable && GetFocusedObject() != nullptr;
        return true;
    default:
        return false;
    }
}

// The Group, Ungroup and Regroup commands of the layout view, the group mechanics they stand on
// (group ids, the group map, a group's leader and its lock) and the view's rotation commands
// (Free Rotate, Rotate Right, Un-rotate).

#include "layout/EditStep.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "objects/AnchorHolder.h"
#include "objects/GroupInfo.h"
#include "objects/LumenObj.h"
#include "objects/UndoSnapshot.h"

#include <QGuiApplication>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using platform::CommandUpdate;
using platform::Rect;

// Turns the selection into one group, or into a joined object when JoinSelection succeeds, in
// which case no group is made. OnRegroup also calls this, after it has restored the selection.
void clsLumenView::OnGroup() {
    if (m_arrSelection.IsEmpty()) {
        return;
    }
    // Without Ctrl a chain of lines becomes one object of the current tool's kind.
    if (!QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier) && JoinSelection(0)) {
        return;
    }
    // The kept record stays, so that the new group takes it over.
    m_arrWork.RemoveAll();
    clsEditStep step(*this, clsUndoSnapshot::kGroupUngroup);
    MakeGroup(m_arrSelection, false);
    RefreshAllObjects();
    step.Commit();
}

// Dissolves the group but remembers enough for OnRegroup: the objects go into m_arrWork and the
// leader's record into m_pPendingGroup. Both are emptied first, so they describe only the latest
// Ungroup.
void clsLumenView::OnUngroup() {
    std::optional<clsEditStep> step =
        clsEditStep::TryOpen(*this, clsUndoSnapshot::kGroupUngroup, true);
    if (!step) {
        return;
    }
    // OnFreeRotate is a toggle, so it is called only while the mode is on and can't switch it on
    // by accident.
    if (m_bFreeRotate) {
        OnFreeRotate();
    }
    m_arrWork.RemoveAll();
    m_pPendingGroup.reset();
    for (clsLumenObj* object : m_arrSelection) {
        if (clsGroupInfo* group = object->GetOwnGroupInfo()) {
            // Lines tied to the group's own anchors are detached while the group still holds its
            // record, since the anchors go away with it.
            if (group->m_hasAnchors && group->m_anchorHolder.HasLinkedAnchors()) {
                group->m_anchorHolder.DetachLines();
            }
            // The area is invalidated while the object still has its group record, before the next
            // line takes it away.
            object->InvalidateArea(nullptr);
            m_pPendingGroup = object->TakeGroupInfo();
        }
        // An id of -1 means no group; ids from 0 up are real groups.
        object->m_groupId = -1;
        m_arrWork.Add(object);
    }
    RefreshAllObjects();
    step->Commit();
}

void clsLumenView::OnRegroup() {
    clsLumenDoc* page = GetCurrentPage();
    if (!page || m_arrWork.IsEmpty()) {
        return;
    }
    // One step for the whole command, taken before the selection changes: the Group it runs
    // joins it.
    std::optional<clsEditStep> step =
        clsEditStep::TryOpen(*this, clsUndoSnapshot::kGroupUngroup, true);
    if (!step) {
        return;
    }
    // The old selection has to go first, because the remembered objects are added to the list one
    // by one and must be its only members.
    DeselectAll(false);
    for (clsLumenObj* object : m_arrWork) {
        m_arrSelection.Add(object);
    }
    // The list is emptied only after it has been copied. OnGroup empties it again, so Regroup is
    // disabled until the next Ungroup.
    m_arrWork.RemoveAll();
    // m_nFocus is an index into the page's objects, not into the selection, and has to point at
    // the selection's first member.
    m_nFocus = page->GetObjects().Find(m_arrSelection[0]);
    RefreshAllObjects();
    OnGroup();
    step->Commit();
}

void clsLumenView::OnFreeRotate() {
    m_bFreeRotate = !m_bFreeRotate;
    viewport()->update();
}

bool clsLumenView::OnGroupCommand(unsigned id) {
    switch (id) {
    case cmd::kGroup:
        OnGroup();
        return true;
    case cmd::kUngroup:
        OnUngroup();
        return true;
    case cmd::kRegroup:
        OnRegroup();
        return true;
    case cmd::kFreeRotate:
        OnFreeRotate();
        return true;
    case cmd::kRotateRight:
        // The second argument is the angle to turn by, so each call adds 90 to the present angle.
        RotateSelection(0.0, 90.0);
        return true;
    case cmd::kUnrotate:
        // The step RotateSelection opens joins this one.
        if (std::optional<clsEditStep> step =
                clsEditStep::TryOpen(*this, clsUndoSnapshot::kRotate, true)) {
            // With nothing to turn by, the first argument counts: the selection goes back to angle
            // 0.
            RotateSelection(0.0, 0.0);
            step->Commit();
        }
        return true;
    default:
        return false;
    }
}

bool clsLumenView::OnUpdateGroupCommand(CommandUpdate& update) {
    const bool editable = IsEditable();
    switch (update.id) {
    case cmd::kGroup:
    case cmd::kUngroup: {
        // The helper has already disabled the command when it answers true, so the line that sets
        // enabled must not run after it.
        if (DisableIfGroupLocked(update)) {
            return true;
        }
        const bool oneGroup = GetSelectionGroup(m_arrSelection) >= 0;
        // Exactly one of the two commands is on for an editable selection. One whole group enables
        // Ungroup; loose objects, two groups, or a group plus a loose object enable Group.
        update.enabled = editable && HasSelection() && oneGroup == (update.id == cmd::kUngroup);
        return true;
    }
    case cmd::kRegroup:
        update.enabled = editable && !m_arrWork.IsEmpty();
        return true;
    case cmd::kFreeRotate: {
        double angle = 0.0;
        update.enabled = IsRotationAvailable(false, &angle);
        update.check = m_bFreeRotate ? CommandUpdate::kChecked : CommandUpdate::kUnchecked;
        return true;
    }
    case cmd::kRotateRight: {
        const clsLumenObj* focused = GetFocusedObject();
        // Rotate Right also needs a focused object, and a single grouped member switches it off,
        // unlike Free Rotate, which accepts a whole group.
        bool enabled = editable && focused && focused->IsRotatable();
        for (const clsLumenObj* object : m_arrSelection) {
            enabled = enabled && object->m_groupId < 0 && object->IsRotatable();
        }
        update.enabled = enabled;
        return true;
    }
    default:
        return false;
    }
}

// --- groups ------------------------------------------------------------------------------

void clsLumenView::BuildGroupMap(const clsOwnedObjArray& objects, GroupMap& map, bool onlyChanged) {
    // Works in two passes so that a group's first entry is the object that decides for it. With
    // onlyChanged that is its first changed member. For A and B in group 3 with only B changed,
    // and C in group 5 unchanged, the map becomes 3: B, A, and group 5 is left out.
    std::vector<clsLumenObj*> grouped;
    for (int i = 0; i < objects.GetSize(); ++i) {
        if (objects[i]->m_groupId >= 0) {
            grouped.push_back(objects[i]);
        }
    }
    for (clsLumenObj* object : grouped) {
        if (onlyChanged) {
            if (!object->m_changed) {
                continue;
            }
            // The mark is used up here, also for a second changed member of a group already in the
            // map, so the next run doesn't see the same change again.
            object->m_changed = false;
        }
        // Both passes narrow the id to 16 bits in the same way; otherwise the second pass would
        // not find the entries made by the first.
        const int id = static_cast<int16_t>(object->m_groupId);
        if (map.find(id) == map.end()) {
            map[id].Add(object);
        }
    }
    if (map.empty()) {
        return;
    }
    for (clsLumenObj* object : grouped) {
        const auto entry = map.find(static_cast<int16_t>(object->m_groupId));
        // The first entry is already in the list and is skipped, so no object appears twice.
        if (entry != map.end() && entry->second[0] != object) {
            entry->second.Add(object);
        }
    }
}

// The leader is the one member that holds the group's record. When the focused object is another
// member of the group, the leader takes over the focus and the first place in the selection.
// Nothing happens if the focused object is ungrouped, unselected or already holds a record, or if
// no leader is selected.
void clsLumenView::FocusGroupLeader() {
    clsLumenDoc* page = GetCurrentPage();
    if (m_arrSelection.IsEmpty() || !page) {
        return;
    }
    clsLumenObj* focused = GetFocusedObject();
    if (!focused || !focused->IsSelected() || focused->m_groupId < 0 ||
        focused->GetOwnGroupInfo()) {
        return;
    }
    int leaderIndex = -1;
    for (int i = 0; i < m_arrSelection.GetSize(); ++i) {
        clsLumenObj* object = m_arrSelection[i];
        if (object->m_groupId == focused->m_groupId && object->GetOwnGroupInfo()) {
            leaderIndex = i;
            break;
        }
    }
    if (leaderIndex < 0) {
        return;
    }
    clsLumenObj* leader = m_arrSelection[leaderIndex];
    // The leader takes the first place and the focused object (first, as a rule) the
    // leader's old place.
    const int focusedIndex = m_arrSelection.Find(focused);
    m_arrSelection.SetAt(leaderIndex, focused);
    // The former first member moves to the focused object's place only when that object wasn't
    // first. With X, F, L, where F is focused and L leads, the steps give X, F, F, then X, X, F
    // and finally L, X, F. With F, X, L this step is skipped and the result is L, X, F.
    if (focusedIndex > 0) {
        m_arrSelection.SetAt(focusedIndex, m_arrSelection[0]);
    }
    m_arrSelection.SetAt(0, leader);
    m_nFocus = page->GetObjects().Find(leader);
    // Select gets true for the object that holds the focus and false for the other selected ones,
    // so both have to be told.
    focused->Select(false);
    leader->Select(true);
}

int clsLumenView::NextGroupId() {
    // Ungrouped objects add their negative id to the set, which does no harm because the
    // candidates start at 0.
    std::set<int> used;
    if (clsLumenDoc* page = GetCurrentPage()) {
        const clsOwnedObjArray& objects = page->GetObjects();
        for (int i = 0; i < objects.GetSize(); ++i) {
            used.insert(objects[i]->m_groupId);
        }
    }
    // The counter's next id, passing over ids that objects of the page carry (a page read
    // from a file, pasted objects before their renumbering); past the largest id the page
    // stores the count starts again at 0.
    int id = m_nGroupCounter;
    // The loop runs at most kMaxGroupId + 1 times, once for each id from 0 to the largest, so it
    // ends even on a full page. With the counter at 4 and ids 5 and 6 on the page, it settles on
    // 7.
    for (int tries = 0; tries <= kMaxGroupId; ++tries) {
        id = id < kMaxGroupId ? id + 1 : 0;
        if (used.count(id) == 0) {
            break;
        }
    }
    m_nGroupCounter = id;
    return id;
}

// Gives all the objects one new id and puts the group's record on the first of them, which thereby
// becomes the leader. The record gets the union of the members' bounds as its frame. The order of
// the array therefore decides who leads.
void clsLumenView::MakeGroup(const clsObjArray& objects, bool dropAnchors) {
    if (objects.IsEmpty()) {
        return;
    }
    const int id = NextGroupId();
    Rect frame = objects[0]->GetBoundRect(false);
    bool anchors = true;
    clsGroupInfo* record = nullptr;
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* object = objects[i];
        clsAnchorHolder* holder = object->GetAnchorHolder(1);
        // The group may have anchors of its own only if no member keeps any. Without dropAnchors,
        // one member with anchors is enough to rule them out. With it, unlinked anchors are
        // removed and only linked ones rule them out. After that the remaining members are no
        // longer examined and keep theirs.
        if (anchors && holder && holder->GetAnchorCount() > 0) {
            if (!dropAnchors || holder->HasLinkedAnchors()) {
                anchors = false;
            } else {
                holder->GetAnchorFmt().RemoveAll();
            }
        }
        // A record from an earlier group is dropped from every member, so that afterwards only the
        // first one has a record.
        object->SetGroupInfo(nullptr);
        object->m_groupId = id;
        if (i == 0) {
            // The record kept by Ungroup is moved in here, which leaves m_pPendingGroup empty; the
            // next group gets a fresh record unless another one is set aside.
            object->SetGroupInfo(m_pPendingGroup ? std::move(m_pPendingGroup)
                                                 : object->NewGroupInfo());
            record = object->GetOwnGroupInfo();
        } else {
            frame.UnionRect(frame, object->GetBoundRect(false));
        }
    }
    // The array isn't empty, so the first pass of the loop has set the record. These four fields
    // are set anew for a reused record too, since its id and frame date from the earlier group.
    record->m_view = this;
    record->m_groupId = id;
    record->m_groupFrame = frame;
    record->m_hasAnchors = anchors;
    MakeDefaultName(nullptr, 0);
}

void clsLumenView::SetPendingGroup(std::unique_ptr<clsGroupInfo> group) {
    m_pPendingGroup = std::move(group);
}

// A group whose record has a symbol is locked against both commands. A false answer leaves the
// update untouched, also when the view isn't editable, so the caller still has to set it.
bool clsLumenView::DisableIfGroupLocked(platform::CommandUpdate& update) {
    if (!IsEditable() || m_arrSelection.IsEmpty()) {
        return false;
    }
    for (clsLumenObj* object : m_arrSelection) {
        const clsGroupInfo* group = object->GetOwnGroupInfo();
        if (group && group->GetSymbol()) {
            update.enabled = false;
            return true;
        }
    }
    return false;
}

// Brings the selection into line with the groups: for each group with a changed member, the others
// follow that member. Selecting one of three grouped objects adds the other two, and deselecting
// one removes them. Returns 1 without doing anything when called while a run is in progress, and 0
// otherwise.
int clsLumenView::RegroupSelection() {
    if (m_bRegrouping) {
        return 1;
    }
    m_bRegrouping = true;
    clsLumenDoc* page = GetCurrentPage();
    GroupMap map;
    if (page) {
        BuildGroupMap(page->GetObjects(), map, true);
    }
    for (auto& [id, members] : map) {
        clsLumenObj* reference = members[0];
        for (int i = 1; i < members.GetSize(); ++i) {
            clsLumenObj* member = members[i];
            if (member->IsSelected() != reference->IsSelected()) {
                // The reference is the changed member, so its state wins: if it is no longer
                // selected, this member has to leave the selection.
                if (!reference->IsSelected()) {
                    member->Deselect(true);
                    const int index = m_arrSelection.Find(member);
                    // A lone selected object is held by m_nFocus only and isn't in the list. Not
                    // finding the member therefore means it was that object, and the whole
                    // selection is cleared.
                    if (index < 0) {
                        m_nFocus = -1;
                        DeselectAll(false);
                    } else {
                        m_arrSelection.RemoveAt(index);
                        // When the first member leaves, the next one moves up and has to take the
                        // focus, because the first place and m_nFocus must name the same object.
                        // Its mark is cleared so that this doesn't count as a new change.
                        if (index == 0 && page && !m_arrSelection.IsEmpty()) {
                            clsLumenObj* first = m_arrSelection[0];
                            m_nFocus = page->GetObjects().Find(first);
                            first->Select(true);
                            first->m_changed = false;
                        }
                        if (m_arrSelection.GetSize() == 1) {
                            // One object left: it is the focused object on its own.
                            clsLumenObj* last = m_arrSelection[0];
                            m_arrSelection.RemoveAll();
                            if (page) {
                                m_nFocus = page->GetObjects().Find(last);
                                last->Select(true);
                                last->m_changed = false;
                            }
                        }
                    }
                } else {
                    // A lone focused object isn't in the list, so it is entered first and stays
                    // the focused one ahead of the members added after it.
                    if (m_arrSelection.IsEmpty()) {
                        m_arrSelection.Add(reference);
                    }
                    member->Select(false);
                    m_arrSelection.Add(member);
                }
            }
            member->m_changed = false;
        }
    }
    // The members were added in page order, so the leader may not be first yet. This runs before
    // the guard is lifted, so a nested call caused by its Select calls does nothing.
    FocusGroupLeader();
    m_bRegrouping = false;
    return 0;
}

bool clsLumenView::SelectionHasGroupedObject() const {
    for (clsLumenObj* object : m_arrSelection) {
        if (object->m_groupId >= 0) {
            return true;
        }
    }
    return false;
}

// Returns the id that all the objects share, and -1 for an empty array, an ungrouped first object
// or mixed ids. Ids 3, 3 give 3, and 3, 4 give -1. Since 0 is a valid id, callers have to test for
// -1 or for >= 0, not for zero.
int clsLumenView::GetSelectionGroup(const clsObjArray& objects) {
    if (objects.IsEmpty() || objects[0]->m_groupId < 0) {
        return -1;
    }
    const int id = objects[0]->m_groupId;
    for (clsLumenObj* object : objects) {
        if (object->m_groupId != id) {
            return -1;
        }
    }
    return id;
}

void clsLumenView::AssignNewGroupIds() {
    // Maps each old id to its new one, so that objects grouped together stay together. If
    // NextGroupId hands out 8 and then 9, the ids 3, 3, 5 become 8, 8, 9. Members outside the
    // selection keep the old id.
    std::map<int, int> renamed;
    for (int position = 0; position < m_arrSelection.GetSize(); ++position) {
        clsLumenObj* object = m_arrSelection[position];
        if (object->m_groupId < 0) {
            continue;
        }
        auto it = renamed.find(object->m_groupId);
        if (it == renamed.end()) {
            it = renamed.emplace(object->m_groupId, NextGroupId()).first;
        }
        object->m_groupId = it->second;
        if (clsGroupInfo* group = object->GetOwnGroupInfo()) {
            // The leader's record repeats the group id and has to change along with the object's
            // own.
            group->m_groupId = it->second;
            MakeDefaultName(group, position);
        }
    }
}

// The Group, Ungroup and Regroup commands of the layout view and its rotation commands
// (Free Rotate, Rotate Right, Un-rotate).

#include "layout/EditStep.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "objects/GroupInfo.h"
#include "objects/LumenObj.h"
#include "objects/UndoSnapshot.h"

#include <QGuiApplication>

using platform::CommandUpdate;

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

void clsLumenView::OnUngroup() {
    std::optional<clsEditStep> step =
        clsEditStep::TryOpen(*this, clsUndoSnapshot::kGroupUngroup, true);
    if (!step) {
        return;
    }
    if (m_bFreeRotate) {
        OnFreeRotate();
    }
    m_arrWork.RemoveAll();
    m_pPendingGroup.reset();
    for (clsLumenObj* object : m_arrSelection) {
        if (clsGroupInfo* group = object->GetOwnGroupInfo()) {
            if (group->m_hasAnchors && group->m_anchorHolder.HasLinkedAnchors()) {
                group->m_anchorHolder.DetachLines();
            }
            object->InvalidateArea(nullptr);
            m_pPendingGroup = object->TakeGroupInfo();
        }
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
    DeselectAll(false);
    for (clsLumenObj* object : m_arrWork) {
        m_arrSelection.Add(object);
    }
    m_arrWork.RemoveAll();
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
        RotateSelection(0.0, 90.0);
        return true;
    case cmd::kUnrotate:
        // The step RotateSelection opens joins this one.
        if (std::optional<clsEditStep> step =
                clsEditStep::TryOpen(*this, clsUndoSnapshot::kRotate, true)) {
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
        if (DisableIfGroupLocked(update)) {
            return true;
        }
        const bool oneGroup = GetSelectionGroup(m_arrSelection) >= 0;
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

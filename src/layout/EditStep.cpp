/*
 * Ties one edit of a page to one snapshot through a role that starts as Outer or Joined and
 * finishes as Ended. The view's m_bEditStepOpen flag, which the steps on that view share, decides
 * the role at construction. Commit, Dismiss or the destructor, whichever comes first on the outer
 * step, clears the flag through End, so the next step can take its own snapshot.
 */
#include "layout/EditStep.h"

#include "common/Messages.h"
#include "layout/LumenView.h"
#include "objects/GroupInfo.h"
#include "objects/UndoSnapshot.h"

#include <QtGlobal>
#include <new>

clsEditStep::clsEditStep(clsLumenView& view, unsigned label) : m_view(&view), m_label(label) {
    if (view.m_bEditStepOpen) {
        return;
    }
    m_restorable = view.IsUndoEnabled();
    m_snapshot = std::make_unique<clsUndoSnapshot>(&view, label);
    m_role = Role::Outer;
    // Raised only once the snapshot exists: when make_unique throws, no destructor runs for the
    // half-built step and nothing would lower the flag again.
    view.m_bEditStepOpen = true;
}

std::optional<clsEditStep> clsEditStep::TryOpen(clsLumenView& view, unsigned label, bool report) {
    try {
        return std::optional<clsEditStep>(std::in_place, view, label);
    } catch (const std::bad_alloc&) {
        if (report) {
            ShowOutOfMemoryMessage();
        }
        return std::nullopt;
    }
}

clsEditStep::clsEditStep(clsEditStep&& other) noexcept
    : m_view(other.m_view), m_label(other.m_label), m_role(other.m_role),
      m_snapshot(std::move(other.m_snapshot)), m_restorable(other.m_restorable) {
    // The moved-from step must do nothing in its destructor, or it would lower the flag while the
    // new owner is still open.
    other.m_role = Role::Ended;
}

clsEditStep::~clsEditStep() {
    if (m_role != Role::Outer) {
        return;
    }
    End();
    if (m_restorable) {
        PutPageBack();
    }
}

void clsEditStep::Commit() {
    if (m_role == Role::Joined) {
        m_role = Role::Ended;
        m_view->NoteEdit(m_label);
    } else if (m_role == Role::Outer) {
        // The role is Ended before the snapshot is given away, so the destructor does not restore
        // from a pointer already moved from.
        End();
        m_view->AddUndo(std::move(m_snapshot), false);
    }
}

void clsEditStep::Dismiss() {
    if (m_role == Role::Outer) {
        End();
        m_snapshot.reset();
    }
    m_role = Role::Ended;
}

void clsEditStep::End() {
    m_role = Role::Ended;
    m_view->m_bEditStepOpen = false;
}

void clsEditStep::PutPageBack() noexcept {
    try {
        // What the last Ungroup kept belongs to the objects about to be replaced.
        m_view->m_arrWork.RemoveAll();
        m_view->m_pPendingGroup.reset();
        m_view->ApplyUndoRecord(std::move(m_snapshot));
    } catch (...) {
        // The copies are all made before the page is touched: it stays as the edit left it.
        qWarning("the page could not be put back after a failed edit");
    }
}

// Undo and redo of the layout view: two histories of whole-page records.

#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "layout/PropertySheetWindow.h"
#include "layout/StoredPlace.h"
#include "objects/GroupInfo.h"
#include "objects/LumenObj.h"
#include "objects/LumenViewObj.h"
#include "objects/UndoSnapshot.h"

#include <new>

namespace {

// Records whose edit makes the objects that the last Ungroup kept stale.
bool ForgetsRegroup(unsigned code) {
    switch (code) {
    case clsUndoSnapshot::kImport:
    case clsUndoSnapshot::kTabOrder:
    case clsUndoSnapshot::kInsert:
    case clsUndoSnapshot::kZOrder:
    case clsUndoSnapshot::kDelete:
        return true;
    default:
        return false;
    }
}

} // namespace

bool clsLumenView::CanMergeUndo(const clsUndoSnapshot* record,
                                const clsUndoSnapshot* current) const {
    // Merging means that the new record is thrown away: the older one already holds the page as it
    // was before the first edit of the run. Five arrow key moves of the same selection are thus
    // undone in one go.
    if (!record || !current || record->GetActionCode() != current->GetActionCode()) {
        return false;
    }
    switch (record->GetActionCode()) {
    case clsUndoSnapshot::kMoveResizeMouse:
        // Mouse edits merge only while a selection exists; drags of a lone object stay separate
        // undo steps.
        if (!HasSelection()) {
            return false;
        }
        break;
    case clsUndoSnapshot::kMoveResizeKeys:
    case clsUndoSnapshot::kProperty:
    case clsUndoSnapshot::kRotate:
    case clsUndoSnapshot::kEditPoints:
        break;
    default:
        return false;
    }
    return record->HasSameSelection(*current);
}

void clsLumenView::NoteEdit(unsigned actionCode) {
    if (clsLumenDoc* document = GetLumenDocument()) {
        document->SetModifiedFlag(true);
    }
    if (ForgetsRegroup(actionCode)) {
        m_arrWork.RemoveAll();
        m_pPendingGroup.reset();
    }
}

// The newest record sits in m_pUndoRecord and the older ones in m_arrUndo, oldest first. Passing
// null empties the history.
void clsLumenView::AddUndo(std::unique_ptr<clsUndoSnapshot> record, bool keepRedo) {
    if (record) {
        NoteEdit(record->GetActionCode());
    }
    // Comes after NoteEdit, so an edit made while recording is off still marks the document as
    // modified.
    if (!m_bUndoEnabled) {
        return;
    }
    // A new edit makes the undone states unreachable, so the redo history is emptied; a redo
    // itself asks to keep it.
    if (!keepRedo) {
        AddRedo(nullptr);
    }
    if (CanMergeUndo(record.get(), m_pUndoRecord.get())) {
        return;
    }
    const clsFrameworkGlobals& globals = clsFrameworkGlobals::Get();
    const bool given = record != nullptr;
    if (!globals.m_bMultiLevelUndo) {
        m_pUndoRecord = std::move(record);
        return;
    }
    if (m_pUndoRecord) {
        m_arrUndo.push_back(std::move(m_pUndoRecord));
        // The limit counts only the older records. With 10 levels, 10 older ones and the current
        // one can exist together.
        if (static_cast<int>(m_arrUndo.size()) > globals.m_nUndoLevels) {
            m_arrUndo.erase(m_arrUndo.begin());
        }
    }
    m_pUndoRecord = std::move(record);
    if (!given) {
        m_arrUndo.clear();
    }
}

// The mirror of AddUndo, with null again emptying the history, but without merging or a limit of
// its own.
void clsLumenView::AddRedo(std::unique_ptr<clsUndoSnapshot> record) {
    if (record) {
        if (clsLumenDoc* document = GetLumenDocument()) {
            document->SetModifiedFlag(true);
        }
        m_arrWork.RemoveAll();
        m_pPendingGroup.reset();
    }
    if (!m_bUndoEnabled) {
        return;
    }
    const bool given = record != nullptr;
    if (!clsFrameworkGlobals::Get().m_bMultiLevelUndo) {
        m_pRedoRecord = std::move(record);
        return;
    }
    if (m_pRedoRecord) {
        m_arrRedo.push_back(std::move(m_pRedoRecord));
    }
    m_pRedoRecord = std::move(record);
    if (!given) {
        m_arrRedo.clear();
    }
}

void clsLumenView::ClearUndoHistory() {
    // Clearing does not depend on the recording flag: the records belong to the page that
    // is going away either way.
    m_pUndoRecord.reset();
    m_arrUndo.clear();
    m_pRedoRecord.reset();
    m_arrRedo.clear();
    m_arrWork.RemoveAll();
    m_pPendingGroup.reset();
}

bool clsLumenView::CanUndo() const {
    return IsEditable() && m_bUndoEnabled && m_pUndoRecord != nullptr;
}

bool clsLumenView::CanRedo() const {
    return IsEditable() && m_bUndoEnabled && m_pRedoRecord != nullptr;
}

// The current record is not counted, so the depth is 0 while exactly one step can be undone.
int clsLumenView::GetUndoDepth() const {
    return static_cast<int>(m_arrUndo.size());
}

int clsLumenView::GetRedoDepth() const {
    return static_cast<int>(m_arrRedo.size());
}

void clsLumenView::OnEditUndo() {
    if (!CanUndo()) {
        return;
    }
    std::unique_ptr<clsUndoSnapshot> opposite;
    try {
        // The present page is captured before anything is restored, as this becomes the redo
        // record. If memory runs out, page and histories stay as they are.
        opposite = std::make_unique<clsUndoSnapshot>(this, m_pUndoRecord->GetActionCode());
    } catch (const std::bad_alloc&) {
        return;
    }
    AddRedo(std::move(opposite));
    ApplyUndoRecord(std::move(m_pUndoRecord));
    // The move above left m_pUndoRecord empty, and the next older record takes its place. With a
    // single level it stays empty, so CanUndo then says no.
    if (clsFrameworkGlobals::Get().m_bMultiLevelUndo && !m_arrUndo.empty()) {
        m_pUndoRecord = std::move(m_arrUndo.back());
        m_arrUndo.pop_back();
    }
}

void clsLumenView::OnEditRedo() {
    if (!CanRedo()) {
        return;
    }
    std::unique_ptr<clsUndoSnapshot> opposite;
    try {
        opposite = std::make_unique<clsUndoSnapshot>(this, m_pRedoRecord->GetActionCode());
    } catch (const std::bad_alloc&) {
        return;
    }
    // The second argument keeps the remaining redo records, which a normal edit would drop.
    AddUndo(std::move(opposite), true);
    ApplyUndoRecord(std::move(m_pRedoRecord));
    if (clsFrameworkGlobals::Get().m_bMultiLevelUndo && !m_arrRedo.empty()) {
        m_pRedoRecord = std::move(m_arrRedo.back());
        m_arrRedo.pop_back();
    }
}

void clsLumenView::ApplyUndoRecord(std::unique_ptr<clsUndoSnapshot> record) {
    // The values shown are bound to objects the record is about to replace.
    if (m_pPropWnd) {
        m_pPropWnd->ReleaseValues();
        m_pPropWnd->RefillList();
    }
    clsLumenDoc* page = GetCurrentPage();
    if (!record || !page) {
        return;
    }
    record->Restore(page, page->GetRootSlot(), page->GetObjects(), m_arrSelection, &m_nFocus);
    // Asked now because the record is released on the next line, while the answer is needed after
    // that.
    const bool hadRoot = record->GetRootCopy() != nullptr;
    record.reset();
    // Recording is off while the objects are updated, so that putting them back does not itself
    // create undo records. The former value is restored afterwards, not simply true.
    const bool recording = m_bUndoEnabled;
    m_bUndoEnabled = false;
    if (hadRoot) {
        if (clsLumenViewObj* root = page->GetRootObject()) {
            root->SetView(this);
            root->Update(false, 0);
        }
    }
    // The objects come back exactly as recorded: as a batch, so that no line end snaps to
    // an anchor it was not attached to and no text box grows round its words.
    m_bArchiving = true;
    clsOwnedObjArray& objects = page->GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* object = objects[i];
        // Restored objects need this view set before the update and the repaint below.
        object->SetView(this);
        UpdateInStoredPlace(*object, [object] { object->UpdateRectFromPoints(); });
        object->InvalidateArea(nullptr);
    }
    m_bUndoEnabled = recording;
    // The selection shown again refills the window once.
    WithSheetUpdatesSuspended([this] { RefreshAllObjects(); });
    // Stays set until RefreshAllObjects is done, so that refresh too treats the objects as a
    // batch.
    m_bArchiving = false;
    viewport()->update();
    // The root's update drew the thumbnail before the objects were placed and updated.
    RefreshThumbnails();
}

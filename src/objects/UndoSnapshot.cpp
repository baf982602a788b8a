/*
 * Copies the current page's root, objects, selection and focus, and can later rebuild the page
 * from those copies. Selection entries are translated between live objects and copies by position,
 * because pointers differ on the two sides. Restore clones once more, so the record shares no
 * object with the page.
 */
#include "objects/UndoSnapshot.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/LayoutViewServices.h"
#include "objects/LumenViewObj.h"
#include "objects/ObjRotTracker.h"

clsUndoSnapshot::clsUndoSnapshot(LayoutViewServices* view, unsigned actionCode) {
    LayoutPage* page = ProgramEnvironment::Get().GetCurrentPage();
    if (!page) {
        return;
    }
    m_page = page;
    // Copied before the undo test below, so the root is kept even when the view's undo is off.
    if (const clsLumenViewObj* root = page->GetRootObject()) {
        m_rootCopy = root->CloneRoot();
    }
    if (!view || !view->IsUndoEnabled()) {
        return;
    }
    clsObjArray& selected = view->GetSelectionList();
    // Sized in advance because the loop runs in page order, while each copy must land at its
    // object's place in the selection order.
    m_selection.SetSize(selected.GetSize());
    clsOwnedObjArray& objects = page->GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* object = objects[i];
        std::unique_ptr<clsLumenObj> copy = object->Clone();
        if (object->IsSelected() && !selected.IsEmpty()) {
            const int position = selected.Find(object);
            if (position >= 0) {
                // The pointer stays valid after the move below: only ownership passes to
                // m_objects, the copy itself does not move.
                m_selection.SetAt(position, copy.get());
            } else {
                object->GetTracker()->m_nStyle = 0;
            }
        }
        m_objects.Add(std::move(copy));
    }
    m_focusIndex = view->GetFocusIndex();
    m_actionCode = actionCode;
}

clsUndoSnapshot::~clsUndoSnapshot() = default;

bool clsUndoSnapshot::HasSameSelection(const clsUndoSnapshot& other) const {
    return m_focusIndex == other.m_focusIndex &&
           m_selection.GetSize() == other.m_selection.GetSize();
}

void clsUndoSnapshot::Restore(LayoutPage* page, std::unique_ptr<clsLumenViewObj>& rootSlot,
                              clsOwnedObjArray& objects, clsObjArray& selection, int* focus) const {
    if (page != m_page) {
        return;
    }
    // Every copy is made before the page is touched, so a failure leaves the page as it was.
    std::unique_ptr<clsLumenViewObj> root = m_rootCopy ? m_rootCopy->CloneRoot() : nullptr;
    std::vector<std::unique_ptr<clsLumenObj>> copies;
    copies.reserve(static_cast<size_t>(m_objects.GetSize()));
    for (int i = 0; i < m_objects.GetSize(); ++i) {
        copies.push_back(m_objects[i]->Clone());
    }

    if (root) {
        rootSlot = std::move(root);
    }
    // The selection is emptied before the objects it points to are deleted.
    selection.RemoveAll();
    objects.DeleteAll();
    *focus = -1;
    for (auto& copy : copies) {
        objects.Add(std::move(copy));
    }
    for (clsLumenObj* entry : m_selection) {
        // Clones were added in the record's order, so a selected copy at index 3 stands for
        // objects[3]. Entries not found among the copies are dropped.
        const int position = m_objects.Find(entry);
        if (position >= 0) {
            selection.Add(objects[position]);
        }
    }
    *focus = m_focusIndex;
}

#include "propsheet/PropHostDlg.h"

#include "layout/EditStep.h"
#include "layout/LumenView.h"
#include "objects/UndoSnapshot.h"

clsPropHostDlg::clsPropHostDlg(int templateId, QWidget* parent)
    : clsDockedDialog(templateId, parent) {
    // Each change the sheet writes is one undo step of the page it shows.
    m_model.SetEditScope([this](const std::function<void()>& write) {
        if (!m_owner) {
            write();
            return;
        }
        clsEditStep step(*m_owner, clsUndoSnapshot::kProperty);
        write();
        step.Commit();
    });
}

clsLumenView* clsPropHostDlg::Owner() const {
    return m_owner;
}

void clsPropHostDlg::SetOwner(clsLumenView* view) {
    m_owner = view;
}

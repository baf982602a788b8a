#include "propsheet/PropHostDlg.h"

#include "layout/LumenView.h"

clsPropHostDlg::clsPropHostDlg(int templateId, QWidget* parent)
    : clsDockedDialog(templateId, parent) {
    connect(&m_model, &clsPropListModel::AboutToApply, this, [this] {
        if (m_owner) {
            m_owner->OnPropertyChanging();
        }
    });
}

clsLumenView* clsPropHostDlg::Owner() const {
    return m_owner;
}

void clsPropHostDlg::SetOwner(clsLumenView* view) {
    m_owner = view;
}

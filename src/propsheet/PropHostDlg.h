#pragma once
// The dialog that hosts a property list: the model of what is shown, and the layout view it
// is shown for, which records an undo step before the model applies a change.

#include "controls/DockedDialog.h"
#include "objects/properties/PropListModel.h"

#include <QPointer>

class clsLumenView;

class clsPropHostDlg : public clsDockedDialog {
    Q_OBJECT

public:
    clsPropHostDlg(int templateId, QWidget* parent);

    clsPropListModel& Model() { return m_model; }
    const clsPropListModel& Model() const { return m_model; }
    clsLumenView* Owner() const;
    void SetOwner(clsLumenView* view);

private:
    clsPropListModel m_model;
    QPointer<clsLumenView> m_owner;
};

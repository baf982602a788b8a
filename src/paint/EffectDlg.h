#pragma once
// The base of the effect dialogs of the Image Editor: the paint control whose image they
// change, the dialog's frame (the controls, then OK and Cancel) and the modal run. The
// Image Editor saves an undo state before it runs one and steps back unless it ends with OK.

#include <QDialog>

class QLayout;
class clsPaintCtrl;

class clsEffectDlg : public QDialog {
    Q_OBJECT

public:
    clsEffectDlg(clsPaintCtrl* ctrl, const QString& title, QWidget* parent);

    clsPaintCtrl* PaintCtrl() const { return m_ctrl; }
    // Brings the dialog to the front and runs it: QDialog::Accepted or Rejected.
    int DoModal();

protected:
    // The dialog's controls above the OK and Cancel buttons.
    void SetBody(QLayout* body);

private:
    clsPaintCtrl* m_ctrl;
};

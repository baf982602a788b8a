/*
 * Frames the controls of a derived dialog with OK and Cancel, which end the modal run that DoModal
 * starts.
 */
#include "paint/EffectDlg.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

clsEffectDlg::clsEffectDlg(clsPaintCtrl* ctrl, const QString& title, QWidget* parent)
    : QDialog(parent), m_ctrl(ctrl) {
    setWindowTitle(title);
}

void clsEffectDlg::SetBody(QLayout* body) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Becomes the dialog's own layout; a widget takes just one, so SetBody is to be called once.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
}

int clsEffectDlg::DoModal() {
    raise();
    activateWindow();
    return exec();
}

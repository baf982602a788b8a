#include "controls/DockDialogBar.h"

#include "controls/FlexDialog.h"

#include <QDialog>

clsDockDialogBar::clsDockDialogBar(QWidget* parent) : clsSizingControlBar2(parent) {
    SetMinimumBarSize(kMinimumDialogBarSize);
}

void clsDockDialogBar::SetDialog(QDialog* dialog) {
    if (dialog != nullptr && dialog != m_dialog) {
        delete m_dialog;
        m_dialog = dialog;
        // A dialog inside a bar is a child widget, not a window of its own.
        dialog->setParent(this, Qt::Widget);
        if (auto* flex = qobject_cast<clsFlexDialog*>(dialog)) {
            flex->EnsureInitDialog();
        }
        setWidget(dialog);
        dialog->show();
    }
    update();
}

#pragma once
// A sizing bar with a caption whose whole inside is one hosted dialog (the Property Sheet
// bar): the bar owns the dialog and the dialog follows every size change of the bar.

#include "controls/SizingControlBar.h"

class QDialog;

class clsDockDialogBar : public clsSizingControlBar2 {
    Q_OBJECT

public:
    static constexpr QSize kMinimumDialogBarSize{150, 80};

    explicit clsDockDialogBar(QWidget* parent = nullptr);

    // Takes the dialog (null only repaints the bar) and lays it over the bar's inside.
    void SetDialog(QDialog* dialog);
    QDialog* Dialog() const { return m_dialog; }

private:
    QDialog* m_dialog = nullptr; // a child of the bar, deleted with it
};

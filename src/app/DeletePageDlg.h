#pragma once
// The "Warning" dialog asked before frames are deleted: "&Yes" deletes, "&No" keeps them,
// and the check box says whether to ask again next time.

#include <QDialog>

class QCheckBox;

class clsDeletePageDlg : public QDialog {
    Q_OBJECT

public:
    // showWarning: the check box's initial state (the option ShowDeleteWarning).
    explicit clsDeletePageDlg(bool showWarning, QWidget* parent = nullptr);

    // The check box's state; read after "&Yes".
    bool ShowWarning() const;

private:
    QCheckBox* m_showWarning;
};

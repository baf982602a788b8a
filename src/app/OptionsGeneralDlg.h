#pragma once
// The Options dialog's "General" page: five switches of the options record.

#include <QWidget>

class QCheckBox;
struct OrvexOptions;

class clsOptionsGeneralDlg : public QWidget {
    Q_OBJECT

public:
    enum ControlId : int {
        kReturnToSelection = 4068,
        kNoAutoOutline = 4067,
        kBackup = 4069,
        kDoubleClickEdit = 4071,
        kDeleteWarning = 4072,
    };

    // The switches show the options' values.
    explicit clsOptionsGeneralDlg(const OrvexOptions& options, QWidget* parent = nullptr);
    // The values shown go to the options.
    void Store(OrvexOptions& options) const;

private:
    QCheckBox* m_returnToSelection;
    QCheckBox* m_noAutoOutline;
    QCheckBox* m_backup;
    QCheckBox* m_doubleClickEdit;
    QCheckBox* m_deleteWarning;
};

#pragma once
// The "Move Frame" dialog: the number (from 1) of the place the current frame moves to.

#include <QDialog>

class QSpinBox;
class clsClampingSpin;

class clsMovePageDlg : public QDialog {
    Q_OBJECT

public:
    // highest: the number of frames of the animation; the number starts at 1.
    explicit clsMovePageDlg(int highest, QWidget* parent = nullptr);
    // The edit's signals end with the dialog: its last focus change comes too late.
    ~clsMovePageDlg() override;

    int Number() const;
    int Highest() const { return m_highest; }
    // The number edit (with its spin buttons).
    QSpinBox* NumberEdit() const;

private:
    // Leaving the edit: a number below 1 became 1, one above the highest became the
    // highest; then the focus goes back to the edit.
    void OnLeaveNumber();

    int m_highest;
    clsClampingSpin* m_number;
};

#pragma once
// The "Grid Settings" dialog: the grid's horizontal and vertical spacing, each from 2 to 100
// pixels. It shows the options' GridWidth and GridHeight; OK stores the two values into the
// options and into the caller's grid-size word (height in the high 16 bits, width in the low).

#include <QDialog>
#include <cstdint>

class QLineEdit;

class clsGridSettingsDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMinSpacing = 2;
    static constexpr int kMaxSpacing = 100;
    // The help page of the Help button.
    static constexpr const char* kHelpTopic = "1-PageWindow.htm";

    // result: the grid-size word that OK sets (not owned).
    explicit clsGridSettingsDlg(uint32_t* result, QWidget* parent = nullptr);

    // Closes with OK only when both values are whole numbers in the range; otherwise the
    // message of the fault is shown and the field in error takes the focus.
    void accept() override;

private:
    uint32_t* m_result;
    QLineEdit* m_width;
    QLineEdit* m_height;
};

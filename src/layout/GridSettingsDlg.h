#pragma once
// The "Grid Settings" dialog: the grid's width and height, each from 2 to 100 pixels.

#include <QDialog>

class QLineEdit;

class clsGridSettingsDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMinSpacing = 2;
    static constexpr int kMaxSpacing = 100;

    explicit clsGridSettingsDlg(QWidget* parent = nullptr);
    void SetValues(int width, int height);
    int GridWidth() const;
    int GridHeight() const;

    // Closes with OK only when both values are whole numbers in the range; otherwise the
    // range message is shown and the field in error takes the focus.
    void accept() override;

private:
    QLineEdit* m_width;
    QLineEdit* m_height;
};

#pragma once
// A flat toolbar whose buttons stand in a set number of columns while it floats or is docked
// at the left or right; docked at the top or bottom it is one row of buttons.

#include "controls/ToolBarEx.h"

class clsPaletteBar : public clsToolBarEx {
    Q_OBJECT

public:
    explicit clsPaletteBar(QWidget* parent = nullptr);

    // Button and image sizes.
    void SetSizes(int buttonWidth, int buttonHeight, int imageWidth, int imageHeight);
    void SetButtons(const std::vector<unsigned>& ids) override;
    int ButtonCountSet() const { return m_buttonCount; }
    // n above 0 becomes the column count (otherwise it stays); then a row ends after every
    // n-th button.
    void SetColumns(int n);
    int Columns() const { return m_columns; }

protected:
    bool KeepsRows() const override { return true; }

private:
    int m_buttonCount = 0;
    int m_columns = 2;
};

/*
 * Arranges a toolbar's buttons in columns by flagging the button that ends each full row, then
 * handing the changed list to the base toolbar.
 */
#include "controls/PaletteBar.h"

clsPaletteBar::clsPaletteBar(QWidget* parent) : clsToolBarEx(parent) {
    clsToolBarEx::SetSizes(QSize(25, 23), ImageSize());
    SetBorders(3, 2, 0, 2);
}

void clsPaletteBar::SetSizes(int buttonWidth, int buttonHeight, int imageWidth, int imageHeight) {
    clsToolBarEx::SetSizes(QSize(buttonWidth, buttonHeight), QSize(imageWidth, imageHeight));
}

void clsPaletteBar::SetButtons(const std::vector<unsigned>& ids) {
    m_buttonCount = static_cast<int>(ids.size());
    clsToolBarEx::SetButtons(ids);
}

void clsPaletteBar::SetColumns(int n) {
    if (n > 0) {
        m_columns = n;
    }
    std::vector<ToolButton> buttons = Buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        // With 2 columns and 5 buttons, indexes 1 and 3 wrap; m_columns stays above 0, so the
        // remainder is always defined.
        buttons[i].Set(ToolButton::kWrap, (i + 1) % static_cast<size_t>(m_columns) == 0);
    }
    ReplaceButtons(std::move(buttons));
}

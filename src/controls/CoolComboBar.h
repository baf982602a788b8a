#pragma once
// A customisable toolbar that hosts drop-down buttons over its buttons: the button becomes
// a separator and the drop-down takes its place, its face showing the button's picture.

#include "controls/CustToolBar.h"

class clsCoolCombo;

class clsCoolComboBar : public clsCustToolBar {
    Q_OBJECT

public:
    explicit clsCoolComboBar(QWidget* parent = nullptr);

    bool SetButtons(const std::vector<unsigned>& ids, unsigned bitmapId) override;
    using clsCustToolBar::SetButtons;
    unsigned BitmapId() const { return m_bitmapId; }

    // Puts the control over the button of the command: true and nothing else when the bar
    // has no such button; otherwise whether the control could be placed.
    bool CreateComboOnToolBar(clsCoolCombo& control, int id);
    // The string-table entry after its first line break; the whole entry when it has none
    // or begins with one; empty without an entry.
    static QString GetCommandTip(unsigned id);

private:
    unsigned m_bitmapId = 0;
};

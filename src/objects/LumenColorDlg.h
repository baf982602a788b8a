#pragma once
// The colour dialog with a "&Default" button, which ends it like Cancel but asks for no
// colour.

#include "platform/Color.h"

class clsLumenColorDlg {
public:
    explicit clsLumenColorDlg(platform::COLORREF initial);

    // IDOK when a colour was chosen, IDCANCEL otherwise (also after "&Default").
    int DoModal();
    platform::COLORREF GetColor() const { return m_color; }
    bool IsDefaultPressed() const { return m_defaultPressed; }

private:
    platform::COLORREF m_color;
    bool m_defaultPressed = false;
};

// Runs the colour dialog on the colour. OK: the chosen colour, true. "&Default": none
// (all bits set), true. Cancel: unchanged, false.
bool RunColorDialog(platform::COLORREF* color);

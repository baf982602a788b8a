#pragma once
// The font dialog with a "&Default" button, which ends it like Cancel but asks for the
// inherited font.

#include "platform/LogFont.h"

class clsLumenFontDlg {
public:
    explicit clsLumenFontDlg(const platform::LogFont& initial);

    // IDOK when a font was chosen, IDCANCEL otherwise (also after "&Default").
    int DoModal();
    const platform::LogFont& GetLogFont() const { return m_font; }
    bool IsDefaultPressed() const { return m_defaultPressed; }

private:
    platform::LogFont m_font;
    bool m_defaultPressed = false;
};

// Runs the font dialog on the font. OK: the chosen font, true. "&Default": the font is
// cleared (the object then uses the inherited font), true. Cancel: unchanged, false.
bool RunFontDialog(platform::LogFont* font);

#pragma once
// The font dialog with a "&Default" button, which ends it like Cancel but asks for the
// inherited font.

#include "platform/LogFont.h"

#include <functional>

class clsLumenFontDlg {
public:
    // Called by the dialog's Apply button with the font the dialog shows.
    using ApplyFont = std::function<void(const platform::LogFont&)>;

    explicit clsLumenFontDlg(const platform::LogFont& initial, ApplyFont apply = {});

    // IDOK when a font was chosen, IDCANCEL otherwise (also after "&Default").
    int DoModal();
    const platform::LogFont& GetLogFont() const { return m_font; }
    bool IsDefaultPressed() const { return m_defaultPressed; }

private:
    platform::LogFont m_font;
    ApplyFont m_apply;
    bool m_defaultPressed = false;
};

// Runs the font dialog on the font. OK: the chosen font, true. "&Default": the font is
// cleared (the object then uses the inherited font), true. Cancel: unchanged, false. With
// an apply function the dialog offers Apply, which hands it the font shown.
bool RunFontDialog(platform::LogFont* font, const clsLumenFontDlg::ApplyFont& apply = {});

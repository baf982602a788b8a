/*
 * Asks the platform for a font and maps the three outcomes to a result code and a flag, from which
 * RunFontDialog decides whether the caller's font is replaced, cleared or kept.
 */
#include "objects/LumenFontDlg.h"

#include "platform/PromptService.h"

using platform::ChoiceOutcome;

clsLumenFontDlg::clsLumenFontDlg(const platform::LogFont& initial, ApplyFont apply)
    : m_font(initial), m_apply(std::move(apply)) {}

int clsLumenFontDlg::DoModal() {
    // Apply hands the font out from within this call; a later Cancel takes nothing back here.
    const auto choice = platform::PromptService::Get().ChooseFont(m_font, true, m_apply);
    m_defaultPressed = choice.outcome == ChoiceOutcome::Default;
    if (choice.outcome != ChoiceOutcome::Chosen) {
        return platform::IDCANCEL;
    }
    m_font = choice.value;
    return platform::IDOK;
}

bool RunFontDialog(platform::LogFont* font, const clsLumenFontDlg::ApplyFont& apply) {
    clsLumenFontDlg dialog(*font, apply);
    if (dialog.DoModal() == platform::IDOK) {
        *font = dialog.GetLogFont();
        return true;
    }
    if (dialog.IsDefaultPressed()) {
        *font = platform::LogFont();
        return true;
    }
    return false;
}

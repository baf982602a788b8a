/*
 * Asks the platform for a colour and reduces its three outcomes to a result code and a flag, from
 * which RunColorDialog decides whether to replace the caller's colour.
 */
#include "objects/LumenColorDlg.h"

#include "platform/PromptService.h"

using platform::ChoiceOutcome;

clsLumenColorDlg::clsLumenColorDlg(platform::COLORREF initial) : m_color(initial) {}

int clsLumenColorDlg::DoModal() {
    const auto choice = platform::PromptService::Get().ChooseColor(m_color, true);
    m_defaultPressed = choice.outcome == ChoiceOutcome::Default;
    if (choice.outcome != ChoiceOutcome::Chosen) {
        return platform::IDCANCEL;
    }
    m_color = choice.value;
    return platform::IDOK;
}

bool RunColorDialog(platform::COLORREF* color) {
    clsLumenColorDlg dialog(*color);
    if (dialog.DoModal() == platform::IDOK) {
        *color = dialog.GetColor();
        return true;
    }
    // DoModal returns IDCANCEL for this button as well, so the flag is what separates it from a
    // real cancel.
    if (dialog.IsDefaultPressed()) {
        *color = platform::kColorNone;
        return true;
    }
    return false;
}

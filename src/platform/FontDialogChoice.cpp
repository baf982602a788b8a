/*
 * Resolves a stored font to the face and style it is drawn with, then turns the dialog's answer
 * back by comparing it with the font shown at opening, so Opened has to come before Chosen.
 */
#include "platform/FontDialogChoice.h"

#include <QFontInfo>
#include <cmath>

namespace platform {

FontDialogChoice::FontDialogChoice(const LogFont& given, int pixelsPerInch)
    : m_given(given), m_pixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : 96) {
    const QFontInfo drawn(given.ToQFont());
    m_start = QFont(drawn.family());
    m_start.setStyleName(drawn.styleName());
    const int points = given.lfHeight != 0 ? given.PointSize(m_pixelsPerInch) : drawn.pointSize();
    m_start.setPointSize(std::max(points, 1));
    m_start.setUnderline(given.lfUnderline != 0);
    m_start.setStrikeOut(given.lfStrikeOut != 0);
    // Until Opened reports what the dialog really shows, the start font itself is the base Chosen
    // compares with.
    m_opened = m_start;
}

LogFont FontDialogChoice::Chosen(const QFont& selected) const {
    LogFont chosen = m_given;
    if (selected.family() != m_opened.family()) {
        chosen.SetFaceName(selected.family());
    }
    if (selected.weight() != m_opened.weight() || selected.italic() != m_opened.italic()) {
        chosen.lfWeight = selected.weight();
        chosen.lfItalic = selected.italic() ? 1 : 0;
    }
    if (selected.pointSizeF() != m_opened.pointSizeF()) {
        // At 96 pixels an inch, 12 points give 12 * 96 / 72 = 16, stored as -16 because a negative
        // height is the character height.
        chosen.lfHeight =
            -static_cast<int32_t>(std::lround(selected.pointSizeF() * m_pixelsPerInch / 72.0));
    }
    chosen.lfUnderline = selected.underline() ? 1 : 0;
    chosen.lfStrikeOut = selected.strikeOut() ? 1 : 0;
    return chosen;
}

} // namespace platform

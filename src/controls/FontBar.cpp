/*
 * Keeps the font name and size boxes in step with the layout view in both directions. Inwards,
 * OnUpdateCmdUI calls UpdateFromView, which has the view fill a CharFormat and shows what its mask
 * marks as known. Outwards, a box that loses the focus builds a CharFormat with just its own mask
 * bits and sends it. The view is looked up for each call, and without one nothing is sent or
 * refreshed. Sizes are twips in the box but negative pixel heights in CharFormat.
 */
#include "controls/FontBar.h"

#include "controls/BarComboKeys.h"
#include "controls/ControlId.h"
#include "controls/FontNameCombo.h"
#include "controls/FontSizeCombo.h"
#include "layout/CharFormat.h"
#include "layout/LumenView.h"
#include "objects/properties/WindowHelpers.h"
#include "platform/Geometry.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr uint8_t kDefaultCharSet = 1;
} // namespace

clsFontBar::clsFontBar(QWidget* parent) : clsDropLayoutBar(parent) {}

int clsFontBar::ScreenDpi() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
}

// Must run before anything that uses the boxes; UpdateFromView alone checks that they exist.
// Widths follow the bar's font: with an average character of 6 pixels the name box gets 6 * 128 /
// 5 = 153 pixels and the size box 54.
bool clsFontBar::CreateFontCombos() {
    const int averageWidth = QFontMetrics(font()).averageCharWidth();
    m_fontName = new clsFontNameCombo(Strip());
    SetControlId(m_fontName, kFontNameId);
    m_fontName->resize(averageWidth * 128 / 5, m_fontName->sizeHint().height());
    m_fontSize = new clsFontSizeCombo(Strip());
    SetControlId(m_fontSize, kFontSizeId);
    m_fontSize->resize(averageWidth * 9, m_fontSize->sizeHint().height());
    m_fontName->FillFontList(kDefaultCharSet);
    for (clsLocalCombo* combo :
         {static_cast<clsLocalCombo*>(m_fontName), static_cast<clsLocalCombo*>(m_fontSize)}) {
        connect(combo, &clsLocalCombo::FocusIn, this,
                [this] { NotifyView(clsLumenView::kNotifySetFocus); });
        connect(combo, &clsLocalCombo::ClosedUp, this,
                [this] { NotifyView(clsLumenView::kNotifyReturn); });
        connect(combo, &clsLocalCombo::KeyHandled, this,
                [this](int) { NotifyView(clsLumenView::kNotifyReturn); });
    }
    connect(m_fontName, &clsLocalCombo::FocusOut, this, [this] { OnFontNameKillFocus(); });
    connect(m_fontSize, &clsLocalCombo::FocusOut, this, [this] { OnFontSizeKillFocus(); });
    // The size list is built only when it is about to open, so it fits the face named at that
    // moment.
    connect(m_fontSize, &clsFontSizeCombo::DroppingDown, this, [this] { OnFontSizeDropDown(); });
    return true;
}

void clsFontBar::NotifyView(int code) const {
    if (clsLumenView* view = OwnerLayoutView(this)) {
        view->OnFormatBarNotify(BarId(), code);
    }
}

bool clsFontBar::QueryFont(CharFormat& format) const {
    clsLumenView* view = OwnerLayoutView(this);
    return view && view->OnFontQuery(BarId(), format);
}

void clsFontBar::SendFontChoice(const CharFormat& format) const {
    if (clsLumenView* view = OwnerLayoutView(this)) {
        view->OnFontChoice(BarId(), format);
    }
}

void clsFontBar::OnUpdateCmdUI() {
    clsDropLayoutBar::OnUpdateCmdUI();
    UpdateFromView();
}

// A real face returns false with both boxes untouched, and the caller goes on to show it. An empty
// face always ends in true, with the string of the id as the name box's text.
bool clsFontBar::CheckNoFont(unsigned stringId, const QString& face) {
    if (!face.isEmpty()) {
        if (face != platform::StringTable::Text(kNoneText) &&
            face != platform::StringTable::Text(kNoneLower)) {
            return false;
        }
    } else {
        m_fontName->setCurrentIndex(-1);
        m_fontName->setEditText(platform::StringTable::Text(stringId));
    }
    m_fontSize->setCurrentIndex(-1);
    m_fontSize->setEditText(QString());
    m_fontSize->setEnabled(false);
    return true;
}

void clsFontBar::UpdateFromView() {
    // A refresh while the user is typing would overwrite the unfinished text, so focus in either
    // box holds back both.
    if (!m_fontName || !m_fontSize || IsFocusInside(m_fontName) || IsFocusInside(m_fontSize)) {
        return;
    }
    CharFormat format;
    if (!QueryFont(format)) {
        return;
    }
    // The same bits serve twice: in the mask they mark a value as known, in the effects they
    // disable its box.
    m_fontName->setEnabled((format.effects & CharFormat::kFaceAndCharSet) == 0);
    // Both the face and the character set must be known. Otherwise the empty face passed below
    // makes CheckNoFont return true, and the size is not looked at.
    if ((format.mask & CharFormat::kFaceAndCharSet) == CharFormat::kFaceAndCharSet) {
        if (CheckNoFont(kNoneText, format.faceName)) {
            return;
        }
        m_fontName->MatchFont(format.faceName, format.charSet);
    } else if (CheckNoFont(kNoneLower, QString())) {
        return;
    }
    // Heights are negative pixels: -16 at 96 dots per inch gives 16 * 1440 / 96 = 240 twips, 12
    // points.
    const int twips = -platform::MulDiv(format.height, 1440, ScreenDpi());
    m_fontSize->setEnabled((format.effects & CharFormat::kSize) == 0);
    if (!(format.mask & CharFormat::kSize)) {
        m_fontSize->SetTwipSize(-1);
        return;
    }
    // With no usable size and no item chosen, the fallback is shown and also sent to the view as
    // if the user had typed it. The 165 twips appear as "8", which is read back as 160 once the
    // list has been rebuilt.
    if (twips <= 0 && m_fontSize->currentIndex() < 0) {
        m_fontSize->SetTwipSize(kFallbackTwips);
        OnFontSizeDropDown();
        OnFontSizeKillFocus();
        return;
    }
    m_fontSize->SetTwipSize(twips);
}

void clsFontBar::OnFontNameKillFocus() {
    NotifyView(clsLumenView::kNotifyKillFocus);
    m_fontName->SetTheText(m_fontName->GetTheText(), false);
    const QString text = m_fontName->GetTheText();
    if (text.isEmpty()) {
        return;
    }
    CharFormat format;
    format.mask = CharFormat::kFaceAndCharSet;
    // The entry gives the bare face where the item text may carry a script, as in "Name (Symbol)".
    // A name not in the list is still sent, cut to 31 characters and with the default character
    // set.
    if (const clsFontEntry* entry = m_fontName->FindEntry(text)) {
        format.faceName = entry->faceName;
        format.charSet = entry->charSet;
        format.pitchAndFamily = entry->pitchAndFamily;
    } else {
        format.faceName = text.left(31);
        format.charSet = kDefaultCharSet;
    }
    SendFontChoice(format);
}

// An empty box gives -1 without a message. A negative number arrives as 0 and so counts as out of
// range, as do "0.5" (10 twips) and "1639" (32780 twips).
int clsFontBar::CheckedTwipSize(bool fallBackToLast) {
    int twips = m_fontSize->GetTwipSize();
    if (twips == clsFontSizeCombo::kNotANumber) {
        platform::ShowMessage(platform::StringTable::Text(kNotANumber));
        return fallBackToLast ? m_fontSize->LastTwipSize() : clsFontSizeCombo::kNotANumber;
    }
    if (twips >= 0 && (twips < kMinTwips || twips > kMaxTwips)) {
        platform::ShowMessage(platform::StringTable::Text(kOutOfRange));
        return fallBackToLast ? m_fontSize->LastTwipSize() : 0;
    }
    return twips;
}

void clsFontBar::OnFontSizeKillFocus() {
    NotifyView(clsLumenView::kNotifyKillFocus);
    const int twips = CheckedTwipSize(false);
    if (twips < kMinTwips) {
        return; // bad, out of range or empty: nothing is sent
    }
    CharFormat format;
    format.mask = CharFormat::kSize;
    // The reverse of the conversion in UpdateFromView: 240 twips at 96 dots per inch become a
    // height of -16.
    format.height = -platform::MulDiv(twips, ScreenDpi(), 1440);
    SendFontChoice(format);
}

void clsFontBar::OnFontSizeDropDown() {
    const clsFontEntry* entry = m_fontName->FindEntry(m_fontName->currentText());
    // Read before EnumFontSizes, which clears the list and the typed text with it; the size is put
    // back afterwards.
    const int twips = CheckedTwipSize(true);
    m_fontSize->EnumFontSizes(entry ? entry->faceName : QString());
    m_fontSize->SetTwipSize(twips);
}

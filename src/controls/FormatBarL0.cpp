/*
 * Builds the boxes named in the bar's combo table and refreshes them from the layout view.
 * CreateControls walks the table and puts each box over a button that it turns into a separator of
 * the box's width. UpdateFromView then leaves the font boxes to the base class and offers each
 * other box to the view as a FormatControlSink. A box the table does not name keeps a null
 * pointer, which the refresh skips.
 */
#include "controls/FormatBarL0.h"

#include "controls/BarComboKeys.h"
#include "controls/ControlId.h"
#include "controls/FontNameCombo.h"
#include "controls/FontSizeCombo.h"
#include "controls/ItemDataCombo.h"
#include "controls/NumberCombo.h"
#include "controls/ZoomCombo.h"
#include "layout/LumenView.h"
#include "objects/FontDesc.h"
#include "objects/properties/WindowHelpers.h"
#include "platform/StringTable.h"

namespace {
// The colour boxes' items are this much lower than the separator.
constexpr int kColorItemInset = 7;
} // namespace

clsFormatBarL0::clsFormatBarL0(QWidget* parent) : clsFontBar(parent) {}

// Button and control get the same id, which UpdateFromView later reads back to tell the view which
// box is asking. The layout is recalculated last, once the separator has its new width.
void clsFormatBarL0::PlaceControl(QWidget* control, unsigned id, int index, int width) {
    SetButtonInfo(index, static_cast<int>(id), ToolButton::kSeparator, width);
    SetControlId(control, static_cast<int>(id));
    control->setFont(m_controlFont);
    RecalcLayout();
}

// The table has to be set beforehand. An index outside the buttons ends the work with false, while
// the boxes made up to then remain. Ids without a case of their own only have their index checked.
bool clsFormatBarL0::CreateControls() {
    if (m_comboTable.empty()) {
        return true;
    }
    platform::LogFont font;
    // If the text cannot be read as a font, the controls keep the default one.
    if (clsFontDesc::FromText(&font, platform::StringTable::Text(kControlFont))) {
        m_controlFont = font.ToQFont();
    }
    for (size_t i = 0; i < m_comboTable.size(); ++i) {
        const auto [id, index] = m_comboTable[i];
        if (index < 0 || index >= GetButtonCount()) {
            return false;
        }
        switch (id) {
        case kBackColorId:
        case kForeColorId: {
            auto* combo = new clsItemDataCombo(Strip());
            PlaceControl(combo, id, index, kColorWidth);
            combo->SetOwnerMessage(id == kBackColorId ? clsLumenView::kMsgBackColor
                                                      : clsLumenView::kMsgForeColor);
            const platform::LogFont itemFont = platform::LogFont::FromQFont(m_controlFont);
            // Needs the button's rectangle as laid out by PlaceControl, hence the order: a height
            // of 22 gives items of 15.
            combo->SetItemFont(true, &itemFont, GetItemRect(index).height() - kColorItemInset);
            combo->setCurrentIndex(0);
            (id == kBackColorId ? m_backColor : m_foreColor) = combo;
            break;
        }
        case kFontNameId:
            // The name box and the size box of the next pair go together.
            if (i + 1 < m_comboTable.size() && m_comboTable[i + 1].first == kFontSizeId) {
                // Moves on to the size pair, so the loop does not meet it again. A name box not
                // directly followed by its size box is passed over without an error.
                const int sizeIndex = m_comboTable[++i].second;
                if (sizeIndex < 0 || sizeIndex >= GetButtonCount() || !CreateFontCombos()) {
                    return false;
                }
                // Gives both boxes the same height.
                GetFontNameCombo()->setFixedHeight(GetFontSizeCombo()->sizeHint().height());
                // CreateFontCombos has already set the ids and widths, so here the separators are
                // fitted to the boxes and not the other way round.
                SetButtonInfo(index, kFontNameId, ToolButton::kSeparator,
                              GetFontNameCombo()->width());
                SetButtonInfo(sizeIndex, kFontSizeId, ToolButton::kSeparator,
                              GetFontSizeCombo()->width());
            }
            break;
        case kRotationId:
            m_rotation = new clsNumberCombo(Strip());
            PlaceControl(m_rotation, id, index, kZoomWidth);
            m_rotation->FillList();
            break;
        case kZoomId:
            m_zoom = new clsZoomCombo(Strip());
            PlaceControl(m_zoom, id, index, kZoomWidth);
            break;
        default:
            break;
        }
    }
    // The arrange drop-downs; the zoom drop-down is left out (the zoom box serves).
    for (DropDown which : {kAlign, kCenter, kSpace, kSameSize, kOrder}) {
        // The result is not looked at: a bar on which a drop-down cannot be placed still counts as
        // created.
        CreateDropDown(which);
    }
    return true;
}

void clsFormatBarL0::UpdateFromView() {
    clsLumenView* view = OwnerLayoutView(this);
    if (GetFontNameCombo() && GetFontSizeCombo()) {
        // Without a view the base version would return early and leave the boxes as they were, so
        // they are disabled here.
        if (view == nullptr) {
            GetFontNameCombo()->setEnabled(false);
            GetFontSizeCombo()->setEnabled(false);
        } else {
            clsFontBar::UpdateFromView();
        }
    }
    // Each box appears twice, as a widget to enable or disable and as the sink the view writes to.
    // A null box stays null in both forms.
    const std::pair<QWidget*, FormatControlSink*> controls[] = {{m_backColor, m_backColor},
                                                                {m_foreColor, m_foreColor},
                                                                {m_zoom, m_zoom},
                                                                {m_rotation, m_rotation}};
    for (const auto& [widget, sink] : controls) {
        // A box with the focus is left alone so that the user's input is not overwritten.
        if (widget == nullptr || IsFocusInside(widget)) {
            continue;
        }
        // A view that does not answer for a box has it disabled, just as a missing view does. This
        // loop itself never enables one again.
        if (view == nullptr || !view->OnFormatControlUpdate(
                                   BarId(), static_cast<unsigned>(ControlId(widget)), *sink)) {
            widget->setEnabled(false);
        }
    }
}

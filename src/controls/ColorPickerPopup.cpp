/*
 * Runs a popup grid whose cells are colours instead of pictures. CreateColor stores the colours
 * and lets the base popup build the grid; a choice then turns an item into its colour, which is
 * kept in m_selectedColor and sent with Notify. The extra button runs the colour dialog and lends
 * it the custom colours for as long as it is open.
 */
#include "controls/ColorPickerPopup.h"

#include "controls/BarColors.h"
#include "platform/PromptService.h"

#include <QColorDialog>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {

constexpr int kCustomColorCount = 16;

// The colour dialog's custom colours are the given ones while it runs, and the ones the
// user left there are written back.
class CustomColorsInDialog {
public:
    // The array must hold 16 entries and outlive this object; with null both loops do nothing and
    // the dialog keeps its own custom colours.
    explicit CustomColorsInDialog(platform::COLORREF* colors) : m_colors(colors) {
        for (int i = 0; m_colors && i < kCustomColorCount; ++i) {
            QColorDialog::setCustomColor(i, platform::ToQColor(m_colors[i]));
        }
    }
    // Writes back after a cancelled dialog too, since the scope ends either way.
    ~CustomColorsInDialog() {
        for (int i = 0; m_colors && i < kCustomColorCount; ++i) {
            m_colors[i] = platform::FromQColor(QColorDialog::customColor(i));
        }
    }
    CustomColorsInDialog(const CustomColorsInDialog&) = delete;
    CustomColorsInDialog& operator=(const CustomColorsInDialog&) = delete;

private:
    platform::COLORREF* m_colors;
};

} // namespace

clsColorPickerPopup::clsColorPickerPopup(QWidget* owner) : clsCoolComboPopup(owner) {
    m_columns = 13;
}

int clsColorPickerPopup::IndexOfColor(platform::COLORREF color) const {
    if (color == platform::kColorNone) {
        return kTextButtonItem;
    }
    const auto it = std::find(m_colors.begin(), m_colors.end(), color);
    if (it != m_colors.end()) {
        return static_cast<int>(it - m_colors.begin());
    }
    return kFirstExtraButton;
}

bool clsColorPickerPopup::CreateColor(const Setup& setup, std::vector<platform::COLORREF> colors,
                                      platform::COLORREF color, platform::COLORREF* customColors) {
    m_colors = std::move(colors);
    m_customColors = customColors;
    m_selectedColor = color;
    // The copy drops pictures and commands so that a cell stands for a colour, and its count comes
    // from the colour list.
    Setup own = setup;
    own.itemCount = static_cast<int>(m_colors.size());
    own.images.reset();
    own.commands.clear();
    own.selection = kNoItem;
    if (!clsCoolComboPopup::Create(own)) {
        return false;
    }
    // The selection follows the colour; ValidSelection drops what the popup lacks.
    SetSel(ValidSelection(IndexOfColor(color)));
    return true;
}

void clsColorPickerPopup::SetColor(platform::COLORREF color) {
    m_selectedColor = color;
    const int index = ValidSelection(IndexOfColor(color));
    // Two colours outside the list both map to the first extra button, so going from one to the
    // other leaves the selection as it is.
    if (index != m_selection) {
        SetSel(index);
    }
}

void clsColorPickerPopup::ChooseItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_colors.size())) {
        return;
    }
    m_selectedColor = m_colors[static_cast<size_t>(index)];
    Notify(kItemChosen, static_cast<int>(m_selectedColor));
}

void clsColorPickerPopup::ChooseTextButton() {
    m_selectedColor = platform::kColorNone;
    Notify(kTextButton, 0);
}

void clsColorPickerPopup::NotifyHot(int /*index*/) {
    // The value is the selected colour, not the one under the cursor.
    Notify(kHotItem, static_cast<int>(m_selectedColor));
}

void clsColorPickerPopup::ChooseExtraButton(int /*n*/) {
    platform::COLORREF* custom = m_customColors;
    if (!custom) {
        Notify(kCustomColors, static_cast<int>(m_selectedColor));
        if (m_customColorsQuery) {
            custom = m_customColorsQuery(m_selectedColor);
        }
    }
    // The popup stays out of the dialog's way; it closes once the choice is made.
    QPointer<clsColorPickerPopup> self(this);
    m_colorDialogOpen = true;
    if (!IsFloating()) {
        hide();
    }
    platform::Choice<platform::COLORREF> choice;
    {
        // This block ends before the check of self, so the custom colours are written back even if
        // the popup went away during the dialog.
        CustomColorsInDialog scope(custom);
        choice = platform::PromptService::Get().ChooseColor(m_selectedColor, false);
    }
    // The popup may be destroyed while the dialog runs; no member may be touched then.
    if (!self) {
        return;
    }
    m_colorDialogOpen = false;
    if (IsFloating()) {
        show();
    }
    if (choice.outcome == platform::ChoiceOutcome::Chosen) {
        m_selectedColor = choice.value;
        Notify(kItemChosen, static_cast<int>(m_selectedColor));
    }
}

void clsColorPickerPopup::DrawCellContent(QPainter& painter, int index, const QRect& rect,
                                          bool selected, bool hot) const {
    if (index < 0 || index >= static_cast<int>(m_colors.size())) {
        return;
    }
    const QColor color = platform::ToQColor(m_colors[static_cast<size_t>(index)]);
    // Rectangles here are drawn as Windows draws them: right and bottom edges exclusive.
    const QRect swatch = rect.adjusted(0, 0, -1, -1);
    // An outline drawn by drawRect covers one pixel more than the rectangle's size, so a 17 by 17
    // swatch fills an 18 by 18 cell.
    painter.setPen(Colors().shadow);
    painter.setBrush(color);
    painter.drawRect(swatch);
    painter.setBrush(Qt::NoBrush);
    if (hot) {
        // The two outlines cover the shadow frame with the cell's own colour and make the swatch
        // one pixel larger at the top and left.
        painter.setPen(color);
        painter.drawRect(swatch.adjusted(-1, -1, 0, 0));
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    } else if (selected) {
        painter.setPen(Qt::black);
        painter.drawRect(swatch.adjusted(-1, -1, 0, 0));
    }
}

#pragma once
// The popup of the colour picker: a grid of colour swatches, "Transparent" above it and
// "More Colors..." below it. Choosing a cell reports its colour, the text button reports
// no colour, and the extra button opens the colour dialog with the custom colours the
// caller gave or the owner answers for.

#include "controls/CoolComboPopup.h"
#include "platform/Color.h"

#include <functional>

class clsColorPickerPopup : public clsCoolComboPopup {
    Q_OBJECT

public:
    // Asked for 16 custom colours when none were given (code 1985 with the selected
    // colour); may answer null.
    using CustomColorsQuery = std::function<platform::COLORREF*(platform::COLORREF selected)>;

    explicit clsColorPickerPopup(QWidget* owner);

    // As Create, with the colours of the cells and the colour shown as selected: none is
    // the text button, a colour of the list its first cell, any other colour the first
    // extra button (none without one).
    bool CreateColor(const Setup& setup, std::vector<platform::COLORREF> colors,
                     platform::COLORREF color, platform::COLORREF* customColors);
    void SetCustomColorsQuery(CustomColorsQuery query) { m_customColorsQuery = std::move(query); }

    platform::COLORREF GetSelectedColor() const { return m_selectedColor; }
    // Shows the colour as selected.
    void SetColor(platform::COLORREF color);
    // The item that shows the colour.
    int IndexOfColor(platform::COLORREF color) const;
    bool IsColorDialogOpen() const { return m_colorDialogOpen; }

protected:
    void ChooseTextButton() override;
    void ChooseExtraButton(int n) override;
    void ChooseItem(int index) override;
    void NotifyHot(int index) override;
    QSize GetCellSize() const override { return {18, 18}; }
    void DrawCellContent(QPainter& painter, int index, const QRect& rect, bool selected,
                         bool hot) const override;

private:
    std::vector<platform::COLORREF> m_colors;
    platform::COLORREF* m_customColors = nullptr;
    CustomColorsQuery m_customColorsQuery;
    platform::COLORREF m_selectedColor = platform::kColorNone;
    bool m_colorDialogOpen = false;
};

#pragma once
// The colour drop-down: a drop-down button whose face shows a colour swatch (alone, or
// under or inside a face picture) and whose popup is a grid of the colour table's swatches
// with "Transparent" above it and "More Colors..." below it. The owner hears the chosen
// colour as Notified(1978, colour) and no colour as Notified(1980, none); the colour
// dialog's custom colours come from the picker, or from the owner when asked.

#include "controls/ColorPickerPopup.h"
#include "controls/ColorTable.h"
#include "controls/CoolCombo.h"

class clsColorPicker : public clsCoolCombo {
    Q_OBJECT

public:
    enum : unsigned {
        kMoreColors = 355,  // "More Colors..."
        kTransparent = 358, // "Transparent"
    };

    explicit clsColorPicker(QWidget* parent = nullptr);

    platform::COLORREF GetColor() const { return m_color; }
    platform::COLORREF GetChosenColor() const { return m_chosenColor; }
    // The face shows the colour; the selection becomes 0; an open popup shows it too.
    void SetColor(platform::COLORREF color);
    // The entries are copied; none: the built-in table.
    void SetColorTable(const std::vector<ColorTableEntry>* entries);
    const std::vector<ColorTableEntry>& GetColorTable() const { return m_table; }
    // The 16 custom colours handed to the colour dialog (not owned); null: asked for.
    void SetCustomColors(platform::COLORREF* colors) { m_customColors = colors; }
    // Answers the popup's request for custom colours (1985); null when unset.
    void SetCustomColorsQuery(clsColorPickerPopup::CustomColorsQuery query) {
        m_customColorsQuery = std::move(query);
    }
    void SetFaceAppliesChosenColor(bool on) { m_faceAppliesChosenColor = on; }
    void SetSwatchOnFaceImage(bool on) { m_swatchOnFaceImage = on; }

    // Opens a colour popup at the screen point for another owner, which connects to its
    // Notified; the picker keeps nothing of it. Null when it could not be made.
    clsColorPickerPopup* OpenColorPopup(const QPoint& at, QWidget* owner, int notifyId,
                                        platform::COLORREF color, bool tearOff,
                                        const QString& title, platform::COLORREF* customColors,
                                        bool placeAbove);

    void OpenPopup() override;

protected:
    void DrawFace(QPainter& painter, const QRect& rect) override;
    void OnFaceClick() override;
    void OnItemChosen(int color) override;
    void OnTextButton(int value) override;
    virtual void DrawSwatch(QPainter& painter, const QRect& rect);
    // The owner's custom colours for the colour dialog.
    virtual platform::COLORREF* OnCustomColors();

private:
    std::vector<platform::COLORREF> TableColors() const;
    QStringList TableNames() const;
    // A colour popup of the table; prepare runs before it is created.
    clsColorPickerPopup* MakePopup(QWidget* owner, clsCoolComboPopup::Setup setup,
                                   platform::COLORREF color, platform::COLORREF* customColors,
                                   const std::function<void(clsColorPickerPopup*)>& prepare);

    platform::COLORREF m_color = platform::kColorNone;
    platform::COLORREF m_chosenColor = platform::kColorNone;
    platform::COLORREF* m_customColors = nullptr;
    clsColorPickerPopup::CustomColorsQuery m_customColorsQuery;
    std::vector<ColorTableEntry> m_table;
    bool m_faceAppliesChosenColor = false;
    bool m_swatchOnFaceImage = false;
};

#pragma once
// A combo box that lists colours as swatches. Items hold COLORREF values as item data;
// the all-bits value stands for no colour. The list keeps the order items were added in.

#include "platform/Color.h"
#include "platform/LogFont.h"

#include <QComboBox>

class clsIconDrawCombo : public QComboBox {
public:
    static constexpr int kDefaultItemHeight = 20;
    static constexpr int kColorCount = 143;

    explicit clsIconDrawCombo(QWidget* parent = nullptr);

    // With reset, empties the list; takes the font (the combo's own when null); an item
    // height of 20 becomes the font's text height + 2; then adds the shared colour list.
    void SetItemFont(bool reset, const platform::LogFont* font, int itemHeight);
    int GetItemHeight() const { return m_itemHeight; }
    platform::COLORREF GetItemColor(int index) const;
    // The shared colour list, in list order.
    static const platform::COLORREF* ColorList();

    // Paints one entry: a swatch filling the rectangle, or for no colour the window
    // colour with "Transparent" ("(none)" for the closed box with nothing chosen).
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::LogFont m_logFont;
    int m_itemHeight = kDefaultItemHeight;
};

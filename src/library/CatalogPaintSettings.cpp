/*
 * Fills in the look of the library pane that has no fixed default: the font names from the string
 * table and the system colours from the Qt palette. The constructor reads the colours once, and a
 * later ReadSystemColours picks up a changed palette while leaving fixed colours alone.
 */
#include "library/CatalogPaintSettings.h"

#include "platform/StringTable.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace {

constexpr unsigned kItemFontFace = 28598; // "Small Fonts"
constexpr unsigned kPaneFontFace = 30597; // "MS Sans Serif"

platform::COLORREF SystemColour(QPalette::ColorRole role) {
    return platform::FromQColor(QGuiApplication::palette().color(QPalette::Active, role));
}

} // namespace

clsCatalogPaintSettings::clsCatalogPaintSettings()
    : paneFontFace(platform::StringTable::Text(kPaneFontFace)),
      itemFontFace(platform::StringTable::Text(kItemFontFace)) {
    ReadSystemColours();
}

void clsCatalogPaintSettings::ReadSystemColours() {
    // The table holds references, so the loop writes straight into the members.
    const struct {
        Colour& colour;
        QPalette::ColorRole role;
    } system[] = {
        {text, QPalette::WindowText},
        {highlight, QPalette::Highlight},
        {highlightText, QPalette::HighlightedText},
        {face, QPalette::Button},
        {edgeHighlight, QPalette::Light},
        {edgeShadow, QPalette::Dark},
    };
    for (const auto& s : system) {
        if (!s.colour.fixed) {
            s.colour.value = SystemColour(s.role);
        }
    }
}

QImage clsCatalogPaintSettings::TextItemIcon() const {
    // A sheet of paper with lines of text.
    QImage icon(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the ground must be cleared before painting.
    icon.fill(Qt::transparent);
    QPainter dc(&icon);
    dc.setPen(QColor(64, 64, 64));
    dc.setBrush(Qt::white);
    // The outline adds one pixel to width and height, covering x 6 to 25 and y 2 to 29.
    dc.drawRect(6, 2, 19, 27);
    dc.setPen(QColor(0, 0, 128));
    for (int y = 7; y <= 24; y += 4) {
        dc.drawLine(9, y, y == 24 ? 17 : 22, y);
    }
    return icon;
}

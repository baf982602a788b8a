#pragma once
// How the library pane and its item window look: cell sizes per view mode, colours (each
// either fixed or taken from the system), the pane and item fonts, the icons of the rows
// and of text items, the two context menus, and the in-place save limit. One record, made
// by the library pane and shared with its item window.

#include "platform/Color.h"

#include <QImage>
#include <QString>

struct clsCatalogPaintSettings {
    enum ViewMode { kIconsAndNames = 0, kIconsOnly = 1, kNamesOnly = 2, kSingleColumn = 3 };

    // A colour and whether it stays as it is when the system colours change.
    struct Colour {
        platform::COLORREF value;
        bool fixed;
    };

    clsCatalogPaintSettings();
    // Reads every colour that is not fixed from the system again.
    void ReadSystemColours();
    // The icon of items made from text.
    QImage TextItemIcon() const;

    int cellWidth[4] = {50, 40, -1, -1};
    int cellHeight[4] = {70, 40, -1, 70};
    int initialViewMode = kIconsAndNames;
    int iconSize = 32;
    int iconMargin = 3;
    int nameLines = 2;
    Colour background{platform::RGB(0xFF, 0xFF, 0x80), true};
    Colour text{};
    Colour highlight{};
    Colour highlightText{};
    Colour face{};
    Colour edgeHighlight{};
    Colour edgeShadow{};
    int gap = 2;
    QString paneFontFace;
    int paneFontSize = 80; // tenths of a point
    QString itemFontFace;
    int itemFontSize = 70;    // tenths of a point
    unsigned rowIcon = 28576; // 0: the rows show no icon
    unsigned readOnlyIcon = 28577;
    unsigned itemMenu = 28579;
    unsigned rowMenu = 28580;
    int inPlaceSaveLimit = 10;
};

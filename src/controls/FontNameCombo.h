#pragma once
// The font name box of the Formatting bar: the screen's fonts in the character sets the
// bar takes, sorted by the locale's collation, each drawn with the mark of a scalable
// font, a face listed for two scripts named with its script.

#include "controls/LocalCombo.h"

class clsFontNameCombo : public clsLocalCombo {
    Q_OBJECT

public:
    static constexpr int kTextLimit = 32;
    static constexpr int kMarkWidth = 16;
    static constexpr int kTextOffset = 22;

    explicit clsFontNameCombo(QWidget* parent = nullptr);

    // Lists the fonts again for the character set (1: all), keeping the text.
    void FillFontList(uint8_t charSet);
    // Selects the first item of exactly that face and, unless it is 1 (any), character
    // set; else shows the face as text.
    void MatchFont(const QString& face, uint8_t charSet);
    // The entry of the item with exactly that text; null when none.
    const clsFontEntry* FindEntry(const QString& text) const;
    const clsFontEntry* EntryAt(int index) const;
};

#pragma once
// A format bar, set up by its control id: 28560 + n, n from 0 to 4, with the title
// 27461 + n and the toggle command 60590 + n. The "Formatting" bar (n = 0) carries the font
// boxes, Bold, Italic, the text alignments and the colour boxes; the "Layout" bar (n = 1)
// the zoom and rotation boxes and the arrange drop-downs. Its layout is kept in the
// settings under its title; closing it clears its visibility flag.

#include "controls/FormatBarL0.h"

class clsFormatBar : public clsFormatBarL0 {
    Q_OBJECT

public:
    enum : unsigned {
        kFirstBarId = 28560,
        kFormattingBarId = 28560,
        kLayoutBarId = 28561,
        kBarCount = 5,
        kFirstTitle = 27461,
        kFormattingBitmap = 27972,
        kLayoutBitmap = 27973,
    };

    explicit clsFormatBar(QWidget* parent = nullptr);

    // Sets the bar up by its control id; a zero argument takes the default of the id.
    // False, leaving the bar empty, for an id outside 28560 to 28564 or without a title,
    // bitmap or tables.
    bool Init(unsigned titleId = 0, unsigned bitmapId = 0,
              const std::vector<unsigned>* buttons = nullptr, const ComboTable* combos = nullptr,
              const QString& section = QString());

    // The default tables of the "Formatting" (0) and "Layout" (1) bars.
    static const std::vector<unsigned>* DefaultButtons(unsigned n);
    static const ComboTable* DefaultCombos(unsigned n);

protected:
    void closeEvent(QCloseEvent* event) override;
};

/*
 * Holds the default button and box tables of two bars and sets a bar up from its control id. Init
 * works out the defaults, checks them all before it changes anything, then passes the tables to
 * the base classes and loads the saved state. The control id must therefore be set before Init is
 * called. Box positions are indexes into the button table, so the two tables of a bar have to be
 * changed together.
 */
#include "controls/FormatBar.h"

#include "layout/FrameworkGlobals.h"
#include "platform/CommandIds.h"
#include "platform/StringTable.h"

#include <QCloseEvent>

namespace {

using namespace cmd;

// The bars' buttons left to right; 0 is a separator or the place of a box.
const std::vector<unsigned> kFormattingButtons = {
    0,
    0,
    0,
    0,
    kBold,
    kItalic,
    0,
    kAlignTextLeft,
    kCenterText,
    kAlignTextRight,
    0,
    kFillColorButton,
    kLineColorButton,
    0,
    kLineWidthButton,
    kLineStyleButton,
    kArrowheadButton,
    0,
    kHatchStyleButton,
    kFormattingLastBox,
};
const std::vector<unsigned> kLayoutButtons = {
    0,         kZoom100,     0, kFreeRotate, 0, kEditPoints, 0,        kAlignBox, kCenterBox,
    kSpaceBox, kSameSizeBox, 0, kOrderBox,   0, kGroup,      kUngroup, kRegroup,
};
// The boxes of the bars and the buttons they sit on.
const clsFormatBarL0::ComboTable kFormattingCombos = {
    {kFontNameBox, 0},      {kFontSizeBox, 2},       {kFillColorButton, 11},
    {kLineColorButton, 12}, {kLineWidthButton, 14},  {kLineStyleButton, 15},
    {kArrowheadButton, 16}, {kHatchStyleButton, 18}, {kFormattingLastBox, 19},
};
// Positions 0 and 2 are zero entries in kLayoutButtons, kept free for these two boxes.
const clsFormatBarL0::ComboTable kLayoutCombos = {{kZoomCombo, 0}, {kRotationBox, 2}};

} // namespace

clsFormatBar::clsFormatBar(QWidget* parent) : clsFormatBarL0(parent) {}

// Numbers 2 to 4 have no default tables or bitmap, so Init succeeds for them only when the caller
// supplies all three.
const std::vector<unsigned>* clsFormatBar::DefaultButtons(unsigned n) {
    return n == 0 ? &kFormattingButtons : n == 1 ? &kLayoutButtons : nullptr;
}

const clsFormatBarL0::ComboTable* clsFormatBar::DefaultCombos(unsigned n) {
    return n == 0 ? &kFormattingCombos : n == 1 ? &kLayoutCombos : nullptr;
}

bool clsFormatBar::Init(unsigned titleId, unsigned bitmapId, const std::vector<unsigned>* buttons,
                        const ComboTable* combos, const QString& section) {
    const unsigned id = BarId();
    if (id < kFirstBarId || id >= kFirstBarId + kBarCount) {
        return false;
    }
    // Id 28561 gives n = 1 and with it the title 27462.
    const unsigned n = id - kFirstBarId;
    titleId = titleId != 0 ? titleId : kFirstTitle + n;
    if (bitmapId == 0) {
        bitmapId = n == 0 ? unsigned(kFormattingBitmap) : n == 1 ? unsigned(kLayoutBitmap) : 0u;
    }
    buttons = buttons ? buttons : DefaultButtons(n);
    combos = combos ? combos : DefaultCombos(n);
    const std::optional<QString> title = platform::StringTable::Find(titleId);
    if (!title || bitmapId == 0 || !buttons || !combos) {
        return false;
    }
    setWindowTitle(*title);
    // CreateControls takes an empty table to mean that there is nothing to build, so the table has
    // to be in place before the controls are made.
    SetComboTable(*combos);
    // The Layout bar's pictures are drawn whole, 16 by 16.
    if (bitmapId == kLayoutBitmap) {
        SetSizes(ButtonSize(), QSize(16, 16));
    }
    if (!SetButtons(*buttons, bitmapId)) {
        return false;
    }
    LoadBarState(section.isEmpty() ? *title : section, true);
    // The bar ends up hidden whatever the loaded state was.
    hide();
    return true;
}

void clsFormatBar::closeEvent(QCloseEvent* event) {
    clsFormatBarL0::closeEvent(event);
    const unsigned id = BarId();
    // Keeps the index into the visibility flags within 0 to 4.
    if (id >= kFirstBarId && id < kFirstBarId + kBarCount) {
        clsFrameworkGlobals::Get().m_bShowFormatBar[id - kFirstBarId] = false;
    }
}

#include "controls/FormatBar.h"

#include "layout/FrameworkGlobals.h"
#include "platform/StringTable.h"

#include <QCloseEvent>

namespace {

const std::vector<unsigned> kFormattingButtons = {0,     0,     0,     0, 60580, 60581, 0,
                                                  60582, 60583, 60584, 0, 60610, 60611, 0,
                                                  60612, 60613, 60614, 0, 60616, 60615};
const std::vector<unsigned> kLayoutButtons = {0,     60564, 0, 60555, 0, 60597, 0,     60532, 60534,
                                              60533, 60535, 0, 60536, 0, 60565, 60566, 60567};
const clsFormatBarL0::ComboTable kFormattingCombos = {{60552, 0},  {60553, 2},  {60610, 11},
                                                      {60611, 12}, {60612, 14}, {60613, 15},
                                                      {60614, 16}, {60616, 18}, {60615, 19}};
const clsFormatBarL0::ComboTable kLayoutCombos = {{60560, 0}, {60556, 2}};

} // namespace

clsFormatBar::clsFormatBar(QWidget* parent) : clsFormatBarL0(parent) {}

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
    SetComboTable(*combos);
    // The Layout bar's pictures are drawn whole, 16 by 16.
    if (bitmapId == kLayoutBitmap) {
        SetSizes(ButtonSize(), QSize(16, 16));
    }
    if (!SetButtons(*buttons, bitmapId)) {
        return false;
    }
    LoadBarState(section.isEmpty() ? *title : section, true);
    hide();
    return true;
}

void clsFormatBar::closeEvent(QCloseEvent* event) {
    clsFormatBarL0::closeEvent(event);
    const unsigned id = BarId();
    if (id >= kFirstBarId && id < kFirstBarId + kBarCount) {
        clsFrameworkGlobals::Get().m_bShowFormatBar[id - kFirstBarId] = false;
    }
}

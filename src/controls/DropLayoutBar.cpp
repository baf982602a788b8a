#include "controls/DropLayoutBar.h"

#include "controls/CoolCombo.h"
#include "platform/CommandRouter.h"

namespace {

// What one drop-down of the bar shows: the toolbar button it sits on, the picture list of
// its items and the commands they run.
struct DropDownEntry {
    unsigned button;
    unsigned itemBitmap;
    std::vector<unsigned> items;
};

const DropDownEntry& EntryOf(clsDropLayoutBar::DropDown which) {
    static const DropDownEntry entries[clsDropLayoutBar::kDropDownCount] = {
        {60563, 27991, {60561, 60562, 60564}},
        {60532, 27990, {60417, 60418, 60419, 60420, 60425, 60426}},
        {60534, 27992, {60424, 60423}},
        {60533, 27993, {60421, 60422}},
        {60535, 27994, {60427, 60428, 60429}},
        {60536, 27995, {60601, 60602, 60439, 60440}},
    };
    return entries[which];
}

} // namespace

clsDropLayoutBar::clsDropLayoutBar(QWidget* parent) : clsCoolComboBar(parent) {}

unsigned clsDropLayoutBar::ButtonOf(DropDown which) {
    return EntryOf(which).button;
}

bool clsDropLayoutBar::CreateDropDown(DropDown which) {
    const DropDownEntry& entry = EntryOf(which);
    auto* control = new clsCoolCombo;
    if (!CreateComboOnToolBar(*control, static_cast<int>(entry.button))) {
        delete control;
        return false;
    }
    if (control->parent() == nullptr) {
        delete control; // the bar has no such button
        return true;
    }
    m_dropDowns[which] = control;
    control->LoadItemImages(entry.itemBitmap, kItemImageWidth);
    control->SetColumns(1);
    control->SetItemCommands(entry.items);
    return true;
}

bool clsDropLayoutBar::CreateControls() {
    for (int which = 0; which < kDropDownCount; ++which) {
        if (!CreateDropDown(static_cast<DropDown>(which))) {
            return false;
        }
    }
    return true;
}

void clsDropLayoutBar::SetCommandRouter(platform::CommandRouter* router) {
    clsCoolComboBar::SetCommandRouter(router);
    for (clsCoolCombo* control : m_dropDowns) {
        if (control) {
            control->SetCommandRouter(router);
        }
    }
}

void clsDropLayoutBar::OnUpdateCmdUI() {
    clsCoolComboBar::OnUpdateCmdUI();
    for (clsCoolCombo* control : m_dropDowns) {
        if (control) {
            control->Update(true);
        }
    }
}

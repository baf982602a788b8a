/*
 * Places a drop-down on each layout button the bar has and passes the command router and the state
 * updates on to them. CreateControls makes them one by one and stops at the first failure. The
 * slot of a button the bar lacks stays empty, so the loops over m_dropDowns test each entry.
 */
#include "controls/DropLayoutBar.h"

#include "controls/CoolCombo.h"
#include "controls/IconSet.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/CommandTable.h"

namespace {

// What one drop-down of the bar shows: the toolbar button it sits on and the picture list
// of its items (the commands they run are the command table's).
struct DropDownEntry {
    unsigned button;
    unsigned itemBitmap;
};

// Indexed by the DropDown value, so the rows must keep the order of that enum.
const DropDownEntry& EntryOf(clsDropLayoutBar::DropDown which) {
    static const DropDownEntry entries[clsDropLayoutBar::kDropDownCount] = {
        {cmd::kZoomBox, clsIconSet::kZoomItems},         {cmd::kAlignBox, clsIconSet::kAlignItems},
        {cmd::kCenterBox, clsIconSet::kCenterItems},     {cmd::kSpaceBox, clsIconSet::kSpaceItems},
        {cmd::kSameSizeBox, clsIconSet::kSameSizeItems}, {cmd::kOrderBox, clsIconSet::kOrderItems},
    };
    return entries[which];
}

} // namespace

clsDropLayoutBar::clsDropLayoutBar(QWidget* parent) : clsCoolComboBar(parent) {}

unsigned clsDropLayoutBar::ButtonOf(DropDown which) {
    return EntryOf(which).button;
}

// False means that the combo could not be made; a missing button counts as success, because the
// user may have removed it.
bool clsDropLayoutBar::CreateDropDown(DropDown which) {
    const DropDownEntry& entry = EntryOf(which);
    auto* control = new clsCoolCombo;
    if (!CreateComboOnToolBar(*control, static_cast<int>(entry.button))) {
        delete control;
        return false;
    }
    // The control starts without a parent, so having none here shows that it was not placed on the
    // bar.
    if (control->parent() == nullptr) {
        delete control; // the bar has no such button
        return true;
    }
    m_dropDowns[which] = control;
    control->LoadItemImages(entry.itemBitmap, kItemImageWidth);
    control->SetColumns(1);
    control->SetItemCommands(platform::CommandTable::DropDownItems(entry.button));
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

// Reaches the drop-downs that exist at the time of the call.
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

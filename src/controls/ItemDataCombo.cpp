/*
 * Sends a picked colour to the owning layout view and selects the item that matches the view's
 * colour, except while the list is open, when a change of selection would disturb the user's
 * choice.
 */
#include "controls/ItemDataCombo.h"

#include "controls/BarComboKeys.h"
#include "layout/LumenView.h"

clsItemDataCombo::clsItemDataCombo(QWidget* parent) : clsIconDrawCombo(parent) {
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (clsLumenView* view = OwnerLayoutView(this)) {
            view->OnColorMessage(m_message, GetItemColor(index));
        }
    });
}

void clsItemDataCombo::OnViewColor(bool mixed, platform::COLORREF color) {
    if (m_dropped) {
        return;
    }
    // Stays -1, no item, for mixed targets and for a colour missing from the list.
    int wanted = -1;
    for (int i = 0; !mixed && i < count(); ++i) {
        if (GetItemColor(i) == color) {
            wanted = i;
            break;
        }
    }
    if (wanted != currentIndex()) {
        setCurrentIndex(wanted);
    }
}

void clsItemDataCombo::showPopup() {
    m_dropped = true;
    clsIconDrawCombo::showPopup();
}

void clsItemDataCombo::hidePopup() {
    clsIconDrawCombo::hidePopup();
    m_dropped = false;
    FocusOwnerView(this);
}

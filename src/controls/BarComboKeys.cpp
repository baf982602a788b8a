/*
 * Sorts a key press on a bar's combo box into a few actions and carries them out. The handler
 * classifies the key first, then runs the caller's apply and focus callbacks or finds the owner's
 * layout view to give it the focus.
 */
#include "controls/BarComboKeys.h"

#include "layout/LumenView.h"
#include "objects/properties/WindowHelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

BarComboKey BarComboKeyOf(const QComboBox& combo, const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Tab:
        return BarComboKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return BarComboKey::Return;
    case Qt::Key_Escape:
        return BarComboKey::Escape;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // An open list keeps the plain arrows for itself, to move through its items.
        const bool listOpen = combo.view() != nullptr && combo.view()->isVisible();
        const bool modified = event.modifiers() & (Qt::AltModifier | Qt::ControlModifier);
        return listOpen || modified ? BarComboKey::None : BarComboKey::OpenList;
    }
    default:
        return BarComboKey::None;
    }
}

clsLumenView* OwnerLayoutView(const QWidget* control) {
    // The cast also gives null when the active view is of another kind, so callers must check the
    // result.
    return dynamic_cast<clsLumenView*>(GetOwnerActiveView(control));
}

void FocusOwnerView(const QWidget* control) {
    if (clsLumenView* view = OwnerLayoutView(control)) {
        view->setFocus();
    }
}

bool HandleValueComboKey(QComboBox& combo, const QKeyEvent& event,
                         const std::function<void()>& apply,
                         const std::function<void()>& focusNext) {
    const bool dropped = combo.view() != nullptr && combo.view()->isVisible();
    switch (BarComboKeyOf(combo, event)) {
    case BarComboKey::Tab:
        if (!dropped) {
            apply();
        }
        // Focus moves after apply, and also when an open list made apply be skipped.
        focusNext();
        return true;
    case BarComboKey::Return:
        if (!dropped) {
            apply();
        }
        FocusOwnerView(&combo);
        return true;
    case BarComboKey::Escape:
        FocusOwnerView(&combo);
        return true;
    case BarComboKey::OpenList:
        combo.showPopup();
        return true;
    case BarComboKey::None:
        break;
    }
    return false;
}

#pragma once
// The keys a combo box on a format bar handles itself, and the layout view its choices go
// to: the active view of the frame that owns the control.

#include <functional>

class QComboBox;
class QKeyEvent;
class QWidget;
class clsLumenView;

enum class BarComboKey {
    None,     // passed on
    Tab,      // focus to the next control of the bar
    Return,   // apply and give the view the focus
    Escape,   // give the view the focus
    OpenList, // Up or Down, without Alt or Ctrl, with the list closed
};

BarComboKey BarComboKeyOf(const QComboBox& combo, const QKeyEvent& event);

// The keys of the zoom and rotation boxes: Tab and Return apply the typed text unless the
// list is open, then move the focus on (Tab) or to the view; Escape gives the view the
// focus; Up and Down open the list. False for keys the box passes on.
bool HandleValueComboKey(QComboBox& combo, const QKeyEvent& event,
                         const std::function<void()>& apply,
                         const std::function<void()>& focusNext);

// The layout view a format control reports to; null when there is none.
clsLumenView* OwnerLayoutView(const QWidget* control);
// Gives the owner's layout view the keyboard focus.
void FocusOwnerView(const QWidget* control);

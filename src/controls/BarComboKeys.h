#pragma once
// The keys a combo box on a format bar handles itself, and the layout view its choices go
// to: the active view of the frame that owns the control.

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

// The layout view a format control reports to; null when there is none.
clsLumenView* OwnerLayoutView(const QWidget* control);
// Gives the owner's layout view the keyboard focus.
void FocusOwnerView(const QWidget* control);

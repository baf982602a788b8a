#pragma once
// Which of the main window's bars show, worked out for the sessions' model from what the
// user did and the rules the program follows, never read back from the program: the View
// menu's toggles flip them; each bar keeps its state while animations are opened, but a new
// frame window's toolbox takes the toolbox option the program read at start; quitting
// stores every bar's state (the toolbox's as that option) and the next run shows them so.

#include <array>
#include <cstddef>

namespace rules {

// The bars in the order of the View menu, the Property Sheet last.
enum class Bar {
    FrameList,
    Toolbox,
    Library,
    StatusBar,
    StandardToolbar,
    LayoutToolbar,
    PropertySheet,
};
inline constexpr std::array<Bar, 7> kBars = {
    Bar::FrameList,       Bar::Toolbox,       Bar::Library,       Bar::StatusBar,
    Bar::StandardToolbar, Bar::LayoutToolbar, Bar::PropertySheet,
};

// The bar's name as the View menu's item says it.
const char* BarName(Bar bar);
// The command that shows and hides the bar.
unsigned BarCommand(Bar bar);
// The key of that command, and its modifiers; no key (0) for the Status Bar and the Layout
// Toolbar.
struct BarKey {
    int key = 0;
    int modifiers = 0;
};
BarKey KeyOf(Bar bar);

struct BarsShown {
    // As the first run comes: every bar shown but the library, which the sessions close
    // before they start.
    std::array<bool, kBars.size()> shown{true, true, false, true, true, true, true};
    // The toolbox option the running program read at start: a frame window made for a new
    // or opened animation shows its toolbox as it says.
    bool toolboxOption = true;

    bool& operator[](Bar bar) { return shown[size_t(bar)]; }
    bool operator[](Bar bar) const { return shown[size_t(bar)]; }
};

// An animation opened (or made) in a new frame window: its toolbox follows the option, the
// main window's bars stay as they were.
void AnimationOpened(BarsShown& bars);
// The program quit and started again: every bar comes back as it was at quitting, and the
// toolbox's state became the option.
void Restarted(BarsShown& bars);

} // namespace rules

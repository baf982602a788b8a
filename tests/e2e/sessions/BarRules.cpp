/*
 * Gives the sessions' model what it needs to work a bar and foresee its state: its menu name, its
 * command, its key, and how the toolbox and its stored option follow each other. The option flows
 * into the toolbox when an animation is opened, and the toolbox flows back into the option at a
 * restart.
 */
#include "BarRules.h"

#include "platform/CommandIds.h"

#include <Qt>

namespace rules {

const char* BarName(Bar bar) {
    switch (bar) {
    case Bar::FrameList:
        return "Frame List";
    case Bar::Toolbox:
        return "Toolbox";
    case Bar::Library:
        return "Library";
    case Bar::StatusBar:
        return "Status Bar";
    case Bar::StandardToolbar:
        return "Standard Toolbar";
    case Bar::LayoutToolbar:
        return "Layout Toolbar";
    case Bar::PropertySheet:
        return "Object Properties";
    }
    return "?";
}

unsigned BarCommand(Bar bar) {
    switch (bar) {
    case Bar::FrameList:
        return cmd::kFrameList;
    case Bar::Toolbox:
        return cmd::kToolbox;
    case Bar::Library:
        return cmd::kViewLibrary;
    case Bar::StatusBar:
        return cmd::kStatusBar;
    case Bar::StandardToolbar:
        return cmd::kStandardBar;
    case Bar::LayoutToolbar:
        return cmd::kLayoutToolbar;
    case Bar::PropertySheet:
        return cmd::kProperties;
    }
    return 0;
}

BarKey KeyOf(Bar bar) {
    switch (bar) {
    case Bar::FrameList:
        return {Qt::Key_F1, Qt::ShiftModifier};
    case Bar::Toolbox:
        return {Qt::Key_F2, Qt::ShiftModifier};
    case Bar::Library:
        return {Qt::Key_F3, Qt::ShiftModifier};
    case Bar::StandardToolbar:
        return {Qt::Key_F4, Qt::ShiftModifier};
    case Bar::PropertySheet:
        return {Qt::Key_Return, Qt::AltModifier};
    case Bar::StatusBar:
    case Bar::LayoutToolbar:
        // The empty key makes UserSession::Bars fall back on the View menu.
        return {};
    }
    return {};
}

void AnimationOpened(BarsShown& bars) {
    // A toolbox hidden during this run therefore shows again here if the option was true at start.
    bars[Bar::Toolbox] = bars.toolboxOption;
}

void Restarted(BarsShown& bars) {
    bars.toolboxOption = bars[Bar::Toolbox];
}

} // namespace rules

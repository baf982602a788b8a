#pragma once
// The program's commands in one table: for each command (named in CommandIds.h) its item
// text, its key, its picture and its status prompt and tool tip. The menus, the keyboard
// accelerators, the toolbars, their customising and the string table's command texts all
// read it. The menus themselves are described here too, by command: the two menu bars come
// from one description (CommandTable.cpp states where they differ).

#include "platform/CommandIds.h"

#include <QKeyCombination>
#include <QString>
#include <vector>

namespace platform {

// One item of a menu: a command, a separator, or a submenu with items of its own.
struct MenuItem {
    enum class Kind { Command, Separator, Submenu };

    Kind kind = Kind::Separator;
    unsigned id = 0;             // the command (Command only)
    QString text;                // "&New...\tCtrl+N": the key label follows the tab; submenu title
    std::vector<MenuItem> items; // Submenu only
};

// A menu bar: its popups, each a Submenu item.
using MenuResource = std::vector<MenuItem>;

struct Accelerator {
    QKeyCombination key;
    unsigned id;
};

// A command's key and the way the menus show it after the item text ("Ctrl+N").
struct CommandKey {
    QKeyCombination key;
    const char16_t* label = nullptr; // null for a command without a key
};

// A command's entry. A command of the bars, the toolbox or the Image Editor has no item
// text; one whose prompt is empty shows only its tool tip.
struct CommandEntry {
    unsigned id;
    const char16_t* text; // "&New...": the item text where a menu does not give its own
    CommandKey key;
    const char* icon; // the picture, res/icons/NAME.svg; null for none
    // The status bar's text while the item or button is pointed at; null for a command
    // without texts.
    const char16_t* prompt;
    const char16_t* toolTip; // null for none
};

class CommandTable {
public:
    enum Resource : unsigned {
        kMainMenu = 101,          // no animation open
        kAnimationMenu = 304,     // an animation open
        kFrameContextMenu = 133,  // the right button beside the objects of a frame
        kObjectContextMenu = 134, // the right button on an object
        kFrameListMenu = 305,     // the right button in the frame navigator
        kLibraryItemMenu = 28579, // the library's item area (one popup)
        kLibraryRowMenu = 28580,  // a row of the library pane (one popup)
    };
    // A separator in the toolbar order.
    static constexpr unsigned kSeparator = 0;

    // Every command's entry.
    static const std::vector<CommandEntry>& Entries();
    // The command's entry; null for an unknown id.
    static const CommandEntry* Find(unsigned id);

    // The menu bar of the resource; empty for an unknown resource.
    static const MenuResource& Menu(unsigned resource);
    // The keyboard table, used whatever menu is shown.
    static const std::vector<Accelerator>& Accelerators();
    // The Standard toolbar's buttons left to right, kSeparator between the groups.
    static const std::vector<unsigned>& StandardToolbar();
    // The commands of the Layout bar's drop-down on the button (cmd::kZoomBox, kAlignBox,
    // kCenterBox, kSpaceBox, kSameSizeBox, kOrderBox), top to bottom; empty for another id.
    static const std::vector<unsigned>& DropDownItems(unsigned button);
    // Every command id of the two menu bars, the frame, object and frame-list context menus,
    // the accelerators and the toolbar, ascending, each once: the commands that get an action
    // of the router.
    static const std::vector<unsigned>& CommandIds();
    // The command's item text with its key label after a tab ("&New...\tCtrl+N"); empty for
    // an unknown id or a command without item text.
    static QString Text(unsigned id);
};

} // namespace platform

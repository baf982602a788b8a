#pragma once
// The program's command resources: the menus, the keyboard accelerators and the order of
// the Standard toolbar's buttons. Each command id has its status prompt and tool tip in the
// string table.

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

    // The menu bar of the resource; empty for an unknown resource.
    static const MenuResource& Menu(unsigned resource);
    // The keyboard table, used whatever menu is shown.
    static const std::vector<Accelerator>& Accelerators();
    // The Standard toolbar's buttons left to right, kSeparator between the groups.
    static const std::vector<unsigned>& StandardToolbar();
    // Every command id of the two menu bars, the frame, object and frame-list context menus,
    // the accelerators and the toolbar, ascending, each once: the commands that get an action
    // of the router.
    static const std::vector<unsigned>& CommandIds();
    // The item text of the command where it first appears on a menu (the main menu, the
    // animation menu, then the context menus), or its own text when it is on no menu; empty
    // for an unknown id.
    static QString Text(unsigned id);
};

} // namespace platform

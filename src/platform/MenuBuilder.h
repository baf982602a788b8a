#pragma once
// Menu bars built from the menu resources of the command table, on the router's actions.

#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

class CommandRouter;
class CommandTarget;
struct MenuItem;

// Builds the popups of a menu resource into a new menu bar. Before a menu opens, its items
// get back this menu's texts (an action is shared by every menu that shows its command)
// and the router's update pass runs over them.
QMenuBar* BuildMenuBar(const std::vector<MenuItem>& resource, CommandRouter& router,
                       QWidget* parent = nullptr);
// One popup of a menu resource as a menu of its own (a context menu), built the same way.
QMenu* BuildPopupMenu(const MenuItem& popup, CommandRouter& router, QWidget* parent);
// The context menu of a popup resource on the router's actions, built the first time it is
// asked for and then kept as a child of `owner`: a command chosen from it may run a dialog
// while the menu still handles the choice, so the menu is never deleted under it. Null when
// the resource has no popup.
QMenu* SharedContextMenu(unsigned resource, CommandRouter& router, QWidget* owner);

// A context menu of a popup resource whose commands go to one target: before it opens,
// each item is enabled and marked by the target's update handler (an item it does not
// handle is disabled), and a chosen item runs the command on the target.
QMenu* BuildPopupMenu(const MenuItem& popup, CommandTarget& target, QWidget* parent);

} // namespace platform

#pragma once
// Menu bars built from the menu resources of the command table, on the router's actions.

#include <vector>

class QMenuBar;
class QWidget;

namespace platform {

class CommandRouter;
struct MenuItem;

// Builds the popups of a menu resource into a new menu bar. Before a menu opens, its items
// get back this menu's texts (an action is shared by every menu that shows its command)
// and the router's update pass runs over them.
QMenuBar* BuildMenuBar(const std::vector<MenuItem>& resource, CommandRouter& router,
                       QWidget* parent = nullptr);

} // namespace platform

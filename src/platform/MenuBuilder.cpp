/*
 * Turns menu resources into Qt menus. One recursive builder lays out separators and submenus,
 * while a callback decides what stands behind each command: an action shared through the router,
 * or an action of the menu's own bound to a single target. Texts and states are refreshed when a
 * menu is about to show, so the router or target has to outlive the menus that refer to it.
 */
#include "platform/MenuBuilder.h"

#include "platform/CommandRouter.h"
#include "platform/CommandTable.h"
#include "platform/RecentFileList.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <memory>

namespace platform {
namespace {

// Builds the popup's separators and submenus; each command item is added by `addCommand`.
QMenu* BuildMenu(const MenuItem& popup, QWidget* parent,
                 const std::function<void(QMenu&, const MenuItem&)>& addCommand) {
    auto* menu = new QMenu(popup.text, parent);
    for (const MenuItem& item : popup.items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Submenu:
            // The submenu gets the same callback, which connects to the submenu's own aboutToShow,
            // so its items are refreshed when it opens rather than when its parent does.
            menu->addMenu(BuildMenu(item, menu, addCommand));
            break;
        case MenuItem::Kind::Command:
            addCommand(*menu, item);
            break;
        }
    }
    return menu;
}

// The recent-file item stands for the first entry (its update gives the entry's text);
// each time the menu opens, the further entries that the chain answers for with a text
// follow it as items of the menu's own.
void FollowWithRecentFiles(QMenu& menu, QAction* first, CommandRouter& router) {
    auto added = std::make_shared<QList<QAction*>>();
    QObject::connect(&menu, &QMenu::aboutToShow, &router, [&menu, first, &router, added] {
        // The old entries go before the action list is read; otherwise `before` could point at an
        // entry about to be deleted.
        qDeleteAll(*added);
        added->clear();
        if (!first->isEnabled()) {
            return;
        }
        const QList<QAction*> items = menu.actions();
        const qsizetype at = items.indexOf(first);
        // Stays null when the first entry is the menu's last item, and insertAction then appends.
        QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
        for (unsigned id = RecentFileList::kFirstCommand + 1; id <= RecentFileList::kLastCommand;
             ++id) {
            const CommandUpdate update = router.Query(id);
            if (!update.enabled || !update.text) {
                // The first unanswered command ends the list, so entries beyond a gap are not
                // shown.
                break;
            }
            auto* entry = new QAction(*update.text, &menu);
            QObject::connect(entry, &QAction::triggered, &router,
                             [&router, id] { router.Route(id); });
            // Inserting each entry before the same fixed action keeps them in ascending order of
            // command.
            menu.insertAction(before, entry);
            added->append(entry);
        }
    });
}

// Adds the router's action of the command, given this menu's item text each time it opens.
std::function<void(QMenu&, const MenuItem&)> RouterItems(CommandRouter& router) {
    return [&router](QMenu& menu, const MenuItem& item) {
        QAction* action = router.Action(item.id);
        if (action == nullptr) {
            return;
        }
        menu.addAction(action);
        // The text is set before the update runs, so that a text the command's handler supplies
        // replaces the resource's.
        QObject::connect(&menu, &QMenu::aboutToShow, &router, [action, &router, text = item.text] {
            action->setText(text);
            router.Update({action});
        });
        // Connected after the refresh above: Qt calls slots in the order of connection, so the
        // first entry's enabled state is current when the further entries are built.
        if (item.id == RecentFileList::kFirstCommand) {
            FollowWithRecentFiles(menu, action, router);
        }
    };
}

} // namespace

QMenu* BuildPopupMenu(const MenuItem& popup, CommandRouter& router, QWidget* parent) {
    return BuildMenu(popup, parent, RouterItems(router));
}

QMenu* SharedContextMenu(unsigned resource, CommandRouter& router, QWidget* owner) {
    const QString name = QStringLiteral("contextMenu%1").arg(resource);
    // The lookup goes by resource number and owner only; a later call gets the menu wired to the
    // router of the first call.
    if (auto* menu = owner->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly)) {
        return menu;
    }
    const MenuResource& popups = CommandTable::Menu(resource);
    if (popups.empty()) {
        return nullptr;
    }
    QMenu* menu = BuildPopupMenu(popups.front(), router, owner);
    menu->setObjectName(name);
    return menu;
}

QMenuBar* BuildMenuBar(const std::vector<MenuItem>& resource, CommandRouter& router,
                       QWidget* parent) {
    const auto addCommand = RouterItems(router);
    auto* bar = new QMenuBar(parent);
    for (const MenuItem& popup : resource) {
        bar->addMenu(BuildMenu(popup, bar, addCommand));
    }
    return bar;
}

QMenu* BuildPopupMenu(const MenuItem& popup, CommandTarget& target, QWidget* parent) {
    // An action of the menu's own, whose state the target gives as the menu opens.
    const auto addCommand = [&target](QMenu& menu, const MenuItem& item) {
        QAction* action = menu.addAction(item.text);
        action->setStatusTip(StringTable::Prompt(item.id));
        const unsigned id = item.id;
        // The target is held by reference and is not a context object of the connection, so it
        // must live as long as the menu.
        QObject::connect(action, &QAction::triggered, &menu,
                         [&target, id] { CommandRouter::RouteAlong({&target}, id); });
        QObject::connect(&menu, &QMenu::aboutToShow, action, [action, &target, id] {
            CommandUpdate request;
            request.id = id;
            CommandRouter::Apply(CommandRouter::QueryAlong({&target}, request), *action);
        });
    };
    return BuildMenu(popup, parent, addCommand);
}

} // namespace platform

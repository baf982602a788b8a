#include "platform/MenuBuilder.h"

#include "platform/CommandRouter.h"
#include "platform/CommandTable.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>

namespace platform {
QMenu* BuildPopupMenu(const MenuItem& popup, CommandRouter& router, QWidget* parent) {
    auto* menu = new QMenu(popup.text, parent);
    std::vector<std::pair<QAction*, QString>> texts;
    for (const MenuItem& item : popup.items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Submenu:
            menu->addMenu(BuildPopupMenu(item, router, menu));
            break;
        case MenuItem::Kind::Command:
            if (QAction* action = router.Action(item.id)) {
                menu->addAction(action);
                texts.emplace_back(action, item.text);
            }
            break;
        }
    }
    QObject::connect(menu, &QMenu::aboutToShow, &router, [menu, &router, texts] {
        for (const auto& [action, text] : texts) {
            action->setText(text);
        }
        router.Update(menu->actions());
    });
    return menu;
}

QMenuBar* BuildMenuBar(const std::vector<MenuItem>& resource, CommandRouter& router,
                       QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    for (const MenuItem& popup : resource) {
        bar->addMenu(BuildPopupMenu(popup, router, bar));
    }
    return bar;
}

QMenu* BuildPopupMenu(const MenuItem& popup, CommandTarget& target, QWidget* parent) {
    auto* menu = new QMenu(popup.text, parent);
    for (const MenuItem& item : popup.items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Submenu:
            menu->addMenu(BuildPopupMenu(item, target, menu));
            break;
        case MenuItem::Kind::Command: {
            QAction* action = menu->addAction(item.text);
            action->setStatusTip(StringTable::Prompt(item.id));
            const unsigned id = item.id;
            QObject::connect(action, &QAction::triggered, menu,
                             [&target, id] { CommandRouter::RouteAlong({&target}, id); });
            QObject::connect(menu, &QMenu::aboutToShow, action, [action, &target, id] {
                CommandUpdate request;
                request.id = id;
                CommandRouter::Apply(CommandRouter::QueryAlong({&target}, request), *action);
            });
            break;
        }
        }
    }
    return menu;
}

} // namespace platform

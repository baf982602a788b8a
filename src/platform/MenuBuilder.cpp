#include "platform/MenuBuilder.h"

#include "platform/CommandRouter.h"
#include "platform/CommandTable.h"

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

} // namespace platform

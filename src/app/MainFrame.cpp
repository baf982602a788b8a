#include "app/MainFrame.h"

#include "platform/CommandTable.h"
#include "platform/MenuBuilder.h"
#include "platform/StringTable.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>

using platform::CommandTable;
using platform::StringTable;

clsMainFrame::clsMainFrame(QWidget* parent)
    : QMainWindow(parent), m_router(std::make_unique<platform::CommandRouter>()) {
    setWindowTitle(StringTable::Text(StringTable::kAppName));
    m_router->SetChain([this] { return std::vector<platform::CommandTarget*>{this}; });
    setMenuBar(platform::BuildMenuBar(CommandTable::Menu(CommandTable::kMainMenu), *m_router));
    // The keys work whichever menu is shown, as long as the command is enabled.
    addActions(m_router->Actions());
    // The hovered item's status prompt is shown here.
    statusBar();
    m_router->UpdateAll();
    // Until a saved placement is restored, the window takes the system's usual default:
    // three quarters of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        resize(screen->availableSize() * 3 / 4);
    }
}

clsMainFrame::~clsMainFrame() = default;

bool clsMainFrame::OnCommand(unsigned id) {
    if (id == kExit) {
        close();
        return true;
    }
    return false;
}

bool clsMainFrame::OnUpdateCommand(platform::CommandUpdate& update) {
    return update.id == kExit;
}

#pragma once
// The program's main window: the menu bar, the status bar and the command routing.

#include "platform/CommandRouter.h"

#include <QMainWindow>
#include <memory>

class clsMainFrame : public QMainWindow, public platform::CommandTarget {
    Q_OBJECT

public:
    enum Command : unsigned {
        kExit = 57665,
    };

    explicit clsMainFrame(QWidget* parent = nullptr);
    ~clsMainFrame() override;

    platform::CommandRouter& Router() { return *m_router; }

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

private:
    // Not a child: its actions go before the menus that show them.
    std::unique_ptr<platform::CommandRouter> m_router;
};

#pragma once
// The base of the program's main window: it owns the command routing and the library bar,
// shows and hides the bar, and offers every command to the library before the rest of
// the chain.

#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class clsLibraryBar;

class clsCatalogMainFrame : public QMainWindow, public platform::CommandTarget {
    Q_OBJECT

public:
    enum Command : unsigned {
        kViewLibrary = cmd::kViewLibrary,
    };
    static constexpr unsigned kLibraryBarId = 0xE820;
    static constexpr QSize kLibraryBarSize{200, 100};

    explicit clsCatalogMainFrame(QWidget* parent = nullptr);
    ~clsCatalogMainFrame() override;

    // The main window a widget belongs to (its own window or a bar's dock site); null when
    // it belongs to none.
    static clsCatalogMainFrame* Of(QWidget* widget);

    platform::CommandRouter& Router() { return *m_router; }

    // Makes the bar object when there is none; true when it exists.
    virtual bool CreateLibraryBar();
    // Creates the bar with its pane, docked at the top (the caption "Library" when none is
    // given); false when it cannot be made, and the program runs without it.
    virtual bool CreateLibraryPane(const QString& caption = QString(),
                                   QSize size = kLibraryBarSize);
    // Null before CreateLibraryPane made it.
    clsLibraryBar* GetLibraryBar() const { return m_pLibraryBar; }
    // Shows the library bar when it is hidden (after a library was opened).
    void OnShowLibraryBar();

    // The command chain: the library bar first, when there is one, then the targets.
    std::vector<platform::CommandTarget*>
    LibraryFirst(std::vector<platform::CommandTarget*> targets) const;

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

private:
    // Not a child: its actions go before the menus that show them.
    std::unique_ptr<platform::CommandRouter> m_router;
    clsLibraryBar* m_pLibraryBar = nullptr; // a child
};

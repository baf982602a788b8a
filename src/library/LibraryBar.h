#pragma once
// The docking bar that holds the library pane. Commands offered to the bar go to the pane
// (which offers them to its item window first); every update pass of the commands also
// lets the pane clear a hover the pointer has left.

#include "controls/SizingControlBar.h"
#include "platform/CommandRouter.h"

class clsCatalogManager;

class clsLibraryBar : public clsSizingControlBar2, public platform::CommandTarget {
    Q_OBJECT

public:
    explicit clsLibraryBar(QWidget* parent = nullptr);
    ~clsLibraryBar() override;

    // Makes the bar a bar of the frame and fills it with a new pane.
    bool Create(const QString& title, QMainWindow* parent, QSize size, bool hasGripper, unsigned id,
                uint32_t style) override;
    // The pane; null before the bar was created.
    clsCatalogManager* GetCatalogManager() const { return m_pPane; }
    // The router whose update passes the pane follows; null for none.
    void SetCommandRouter(platform::CommandRouter* router);

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

private:
    clsCatalogManager* m_pPane = nullptr; // the bar's widget
    QMetaObject::Connection m_updates;
};

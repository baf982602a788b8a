/*
 * Hosts the library pane in a docking bar and hands it the commands and update requests. Until
 * Create has succeeded there is no pane, and both are answered with false.
 */
#include "library/LibraryBar.h"

#include "library/CatalogManager.h"

clsLibraryBar::clsLibraryBar(QWidget* parent) : clsSizingControlBar2(parent) {}

clsLibraryBar::~clsLibraryBar() = default;

bool clsLibraryBar::Create(const QString& title, QMainWindow* parent, QSize size, bool hasGripper,
                           unsigned id, uint32_t style) {
    if (!clsSizingControlBar2::Create(title, parent, size, hasGripper, id, style)) {
        return false;
    }
    // A repeated Create keeps the pane it finds, so its state survives.
    if (m_pPane == nullptr) {
        m_pPane = new clsCatalogManager(this);
        setWidget(m_pPane);
    }
    return true;
}

void clsLibraryBar::SetCommandRouter(platform::CommandRouter* router) {
    // Ending the former connection first keeps the pane from following two routers; a null router
    // only ends it.
    disconnect(m_updates);
    if (router != nullptr) {
        m_updates = connect(router, &platform::CommandRouter::Updated, this, [this] {
            if (m_pPane != nullptr) {
                m_pPane->UpdateHover();
            }
        });
    }
}

bool clsLibraryBar::OnCommand(unsigned id) {
    return m_pPane != nullptr && m_pPane->OnCommand(id);
}

bool clsLibraryBar::OnUpdateCommand(platform::CommandUpdate& update) {
    return m_pPane != nullptr && m_pPane->OnUpdateCommand(update);
}

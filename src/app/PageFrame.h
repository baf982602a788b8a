#pragma once
// The frame window of the animation: the workspace's child window that holds the animation
// document and its frame view. Its toolbox is the layout frame's, with the drawing tools.
// Closing it while the preview plays only stops the preview.

#include "layout/LumenFrame.h"

#include <memory>

class clsOrvex;
class clsPageView;

class clsPageFrame : public clsLumenFrame {
    Q_OBJECT

public:
    // Takes the document over and makes its frame view.
    explicit clsPageFrame(std::unique_ptr<clsOrvex> document, QWidget* parent = nullptr);
    ~clsPageFrame() override;

    clsOrvex* GetDocument() const { return m_document.get(); }
    clsPageView* GetPageView() const { return m_view; }
    // Shows the document's title, behind the background prefix while the background frame
    // is edited.
    void UpdateTitle();

protected:
    QToolBar* NewToolbox(QMainWindow* mainWindow) override;
    bool SetupToolboxButtons() override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<clsOrvex> m_document;
    clsPageView* m_view;
};

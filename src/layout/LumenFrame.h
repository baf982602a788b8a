#pragma once
// The child frame window that hosts a layout view in the main window's workspace: it keeps
// the current toolbox tool, creates the toolbox (a bar of the main window, made by the
// derived frame), shows and hides the frame's bars as the frame is activated and as the
// view becomes editable or not, answers the update queries of the toolbox tools and the bar
// toggles, and tells the views when their document was saved.

#include "layout/LayoutMessages.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>
#include <vector>

class QMainWindow;
class clsLumenView;

class clsLumenFrame : public QMdiSubWindow, public LayoutFrameSink, public platform::CommandTarget {
    Q_OBJECT

public:
    enum Command : unsigned {
        kEditView = 60415,
        kLayoutBar = 60430,
        kToolbox = cmd::kToolbox,
        kSelectTool = cmd::kToolSelect,
        kFirstSelectAlias = 60585, // 60585 to 60589 all choose the Select tool
        kLastSelectAlias = 60589,
        kFirstFormatBar = 60590, // 60590 to 60594: format bars 0 to 4
        kLastFormatBar = 60594,
        kFirstNonObjectTool = 60496,
        kLastNonObjectTool = 60527,
    };
    enum : unsigned {
        kToolboxTitle = 27379, // "Toolbox"
        kFirstFormatBarId = 28560,
    };

    explicit clsLumenFrame(QWidget* parent = nullptr);
    ~clsLumenFrame() override;

    // --- the toolbox ---
    // Makes the toolbox, fills it and docks it; false, without a toolbox, when that fails.
    bool CreateToolbox();
    QToolBar* GetToolbox() const { return m_pToolbox; }
    // The toolbox's button table: the tools in button order (the first is Select).
    virtual std::vector<unsigned> GetToolboxButtons() const;
    unsigned GetCurrentTool() const override { return m_nCurTool; }
    void SelectTool(unsigned tool) override { OnSelectTool(tool); }
    // Takes a tool of the toolbox table, Select or a non-object tool as the current one;
    // false for any other id.
    bool OnSelectTool(unsigned tool);

    // --- the layout view ---
    // The first view registered before the frame's first activation is its layout view;
    // a view registered later only loses its selection.
    void RegisterLayoutView(clsLumenView* view);
    bool IsViewEditable() const;

    // --- bars ---
    // The frame's bars (the toolbox, the Layout bar) shown or hidden with the frame.
    void ShowFrameBars(bool show);
    // On activation the bars are shown while the view is editable; on deactivation hidden.
    void UpdateBarsForActivation(bool activate);
    // Format bar n (0 to 4) of the main window; none when it has no such bar.
    QToolBar* GetFormatBar(int n) const;
    // The "Layout" bar is format bar 1.
    QToolBar* GetLayoutBar() const { return GetFormatBar(1); }
    // The frame's size in the status bar.
    void ShowPageSizeInStatusBar();
    // Edit View: the view loses its selection when it is editable, and the bars follow
    // its editability.
    void OnEditView();

    // --- LayoutFrameSink ---
    // Nothing is removed: the program writes no autosave file.
    void OnDocumentSaved(const QString& path) override;

    // --- commands ---
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

    // The autosave name of a path: "~" before its file name.
    static QString AutosaveName(const QString& path);

protected:
    // Makes the toolbox bar (a bar of the main window); none in the base frame.
    virtual QToolBar* NewToolbox(QMainWindow* /*mainWindow*/) { return nullptr; }
    // Hands the button table to the toolbox; false when it cannot.
    virtual bool SetupToolboxButtons() { return true; }
    // The main window the frame's bars belong to; null while the frame is not in one.
    QMainWindow* MainWindow() const;

private:
    // The workspace marked the frame active or not: a change of the active frame is
    // passed on, the program losing or taking back the focus is not.
    void OnWorkspaceActivation(bool active);
    // The frame became active or inactive in the workspace. The first activation enters
    // the frame in the framework's frame list.
    void OnActivationChanged(bool active);
    // A toggle of a bar: the flag inverted and the bar shown or hidden.
    void ToggleBar(bool& flag, QToolBar* bar);
    // The update of a bar toggle: enabled while the view is editable and the bar exists.
    void UpdateBarToggle(platform::CommandUpdate& update, bool& flag, QToolBar* bar) const;
    bool IsToolboxTool(unsigned id) const;

    QPointer<QToolBar> m_pToolbox;
    unsigned m_nCurTool = kSelectTool;
    bool m_bBarsShown = false;
    bool m_bFirstActivation = true;
    bool m_bActiveChild = false; // the active frame of the workspace, also while the program
                                 // is in the background
    QPointer<clsLumenView> m_pLayoutView; // null once the view is gone
};

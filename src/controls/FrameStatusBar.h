#pragma once
// The main window's status bar: its first pane (the separator indicator) shows prompts and
// progress texts; further panes show the text their command's update gives while enabled.
// The layout frame, the tracking loops and the objects report to it the rectangle of the
// page or of the object being moved or resized.

#include "platform/CommandIds.h"
#include "platform/Geometry.h"

#include <QStatusBar>
#include <vector>

class QLabel;
class QMainWindow;

namespace platform {
class CommandRouter;
}

class clsFrameStatusBar : public QStatusBar {
    Q_OBJECT

public:
    enum : unsigned {
        kBarId = cmd::kStatusBar, // the bar is known by the command that shows it
        kSeparatorIndicator = 0,  // the pane of prompts
    };
    // The modes of the object information a frame reports.
    enum InfoMode : int { kObjectInfo = 0, kObjectRect = 1, kClearLastPane = 2 };

    explicit clsFrameStatusBar(QWidget* parent = nullptr);

    // Becomes the frame's status bar.
    bool Create(QMainWindow* frame, unsigned id = kBarId);
    void SetIndicators(const std::vector<unsigned>& ids);

    int GetPaneCount() const { return static_cast<int>(m_ids.size()); }
    unsigned GetPaneId(int index) const { return m_ids.at(static_cast<size_t>(index)); }
    QString GetPaneText(int index) const;
    void SetPaneText(int index, const QString& text);

    virtual void ShowObjectInfo(int value);
    virtual void SetObjectRect(int left, int top, int right, int bottom);
    const platform::Rect& ObjectRect() const { return m_objectRect; }
    // A report: 0 a value, which shows nothing; 1 the rectangle; 2 with no rectangle clears
    // the last pane, with one keeps the rectangle; other modes change nothing. Answers 0.
    int OnObjectInfo(int mode, const platform::Rect* rect = nullptr, int value = 0);

    // The update pass of the router sets the panes with a command id.
    void SetCommandRouter(platform::CommandRouter* router);
    void OnUpdateCmdUI();

private:
    QLabel* PaneLabel(int index) const;

    unsigned m_id = kBarId;
    std::vector<unsigned> m_ids;
    std::vector<QLabel*> m_labels; // null for the prompt pane
    platform::Rect m_objectRect{-1, -1, -1, -1};
    platform::CommandRouter* m_router = nullptr;
};

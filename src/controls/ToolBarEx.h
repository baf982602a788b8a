#pragma once
// A true-colour toolbar whose buttons light up from the cursor alone: the strip keeps no hot
// item of its own; the button under the cursor is repainted as the cursor enters and leaves
// it, and a one-shot 250 ms timer puts it out once the cursor has left the bar.

#include "controls/TrueColorToolBar.h"

#include <QPointer>

class clsHotTracker;

class clsToolBarEx : public clsTrueColorToolBar {
    Q_OBJECT

public:
    explicit clsToolBarEx(QWidget* parent = nullptr);

    // The button the cursor was last seen on; -1 for none.
    int HotButton() const;
    bool IsHotTimerRunning() const;
    // The window the bar was created for, while it exists.
    QWidget* GetParentWindow() const { return m_parentWindow; }

protected:
    void OnStripMouseMove(QMouseEvent* event) override;
    void OnStripLeave() override;

private:
    clsHotTracker* m_hot;
    QPointer<QWidget> m_parentWindow;
};

#pragma once
// Long work (export, import, open) runs without returning to the event loop. While a
// blocker lives, events that would let the user run a command are dropped, so no edit or
// second command can start mid-way; the windows still paint, and a message the work shows
// takes its answer. The work usually starts right after a dialog closed: the blocker paints
// every window at once, so the dialog leaves no trace in them while the work runs.

#include <QObject>

class QEvent;
class QWidget;

class UserInputBlocker : public QObject {
public:
    UserInputBlocker();
    ~UserInputBlocker() override;
    UserInputBlocker(const UserInputBlocker&) = delete;
    UserInputBlocker& operator=(const UserInputBlocker&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Lets the windows repaint; input from the desktop waits until the work has ended.
    static void PumpEvents();

private:
    QWidget* m_modalAtStart;
};

#pragma once
// The hot tracking of the flat toolbars: the enabled button under the cursor is the hot
// button, repainted as the cursor enters and leaves it; a one-shot 250 ms timer, started at
// every mouse move, puts it out once the cursor is no longer on it.

#include <QObject>

class QTimer;
class clsToolBar;

class clsHotTracker : public QObject {
    Q_OBJECT

public:
    static constexpr int kTimerMs = 250;

    explicit clsHotTracker(clsToolBar* bar);

    int HotButton() const { return m_hot; }
    bool IsTimerRunning() const;
    // A mouse move to the point of the strip; true when the hot button changed.
    bool Track(const QPoint& point);

signals:
    // The timer put the hot button out.
    void cooled();

private:
    void OnTick();

    clsToolBar* m_bar;
    int m_hot = -1;
    QTimer* m_timer;
};

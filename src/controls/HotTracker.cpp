/*
 * Picks the hot button from the points given to Track and drops it again when the timer finds the
 * cursor elsewhere. Both paths share m_hot, where -1 means none, and have the bar redraw the
 * buttons affected. Track restarts the timer at each call, so OnTick runs only after 250 ms
 * without one.
 */
#include "controls/HotTracker.h"

#include "controls/ToolBar.h"

#include <QTimer>

clsHotTracker::clsHotTracker(clsToolBar* bar)
    : QObject(bar), m_bar(bar), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, &clsHotTracker::OnTick);
}

bool clsHotTracker::IsTimerRunning() const {
    return m_timer->isActive();
}

bool clsHotTracker::Track(const QPoint& point) {
    const int old = m_hot;
    // Reset before the search: a move from button 2 to a gap leaves -1 and answers true.
    m_hot = -1;
    for (int i = 0; i < m_bar->GetButtonCount(); ++i) {
        const ToolButton& button = m_bar->GetButton(i);
        if (button.IsSeparator() || !button.Has(ToolButton::kEnabled)) {
            continue;
        }
        if (m_bar->GetItemRect(i).contains(point)) {
            if (old != i) {
                m_bar->InvalidateButton(i);
            }
            m_hot = i;
        } else if (old == i) {
            m_bar->InvalidateButton(i);
        }
    }
    m_timer->start();
    return m_hot != old;
}

void clsHotTracker::OnTick() {
    if (m_hot >= 0 && !m_bar->GetItemRect(m_hot).contains(m_bar->CursorPos())) {
        m_bar->InvalidateButton(m_hot);
        m_hot = -1;
        emit cooled();
    }
}

#include "controls/ToolBarEx.h"

#include <QMouseEvent>
#include <QTimer>

clsToolBarEx::clsToolBarEx(QWidget* parent)
    : clsTrueColorToolBar(parent), m_hotTimer(new QTimer(this)), m_parentWindow(parent) {
    m_hotTimer->setSingleShot(true);
    m_hotTimer->setInterval(kHotTimerMs);
    connect(m_hotTimer, &QTimer::timeout, this, &clsToolBarEx::OnHotTimer);
}

bool clsToolBarEx::IsHotTimerRunning() const {
    return m_hotTimer->isActive();
}

void clsToolBarEx::OnStripMouseMove(QMouseEvent* event) {
    // The strip itself never sees the move, so it tracks no hot item: the look comes from
    // the cursor position alone.
    if (!m_hotTracking) {
        return;
    }
    const QPoint point = event->position().toPoint();
    const int old = m_hotButton;
    m_hotButton = -1;
    for (int i = 0; i < GetButtonCount(); ++i) {
        const ToolButton& button = GetButton(i);
        if (button.IsSeparator() || !button.Has(ToolButton::kEnabled)) {
            continue;
        }
        if (GetItemRect(i).contains(point)) {
            if (old != i) {
                InvalidateButton(i);
            }
            m_hotButton = i;
        } else if (old == i) {
            InvalidateButton(i);
        }
    }
    if (m_hotButton != old) {
        ShowStatusTip(m_hotButton);
    }
    m_hotTimer->start();
}

void clsToolBarEx::OnStripLeave() {
    // The timer's tick puts the button out.
}

void clsToolBarEx::OnHotTimer() {
    if (m_hotButton >= 0 && !GetItemRect(m_hotButton).contains(CursorPos())) {
        InvalidateButton(m_hotButton);
        m_hotButton = -1;
        ShowStatusTip(-1);
    }
}

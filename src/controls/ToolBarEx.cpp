#include "controls/ToolBarEx.h"

#include "controls/HotTracker.h"

#include <QMouseEvent>

clsToolBarEx::clsToolBarEx(QWidget* parent)
    : clsTrueColorToolBar(parent), m_hot(new clsHotTracker(this)), m_parentWindow(parent) {
    connect(m_hot, &clsHotTracker::cooled, this, [this] { ShowStatusTip(-1); });
}

int clsToolBarEx::HotButton() const {
    return m_hot->HotButton();
}

bool clsToolBarEx::IsHotTimerRunning() const {
    return m_hot->IsTimerRunning();
}

void clsToolBarEx::OnStripMouseMove(QMouseEvent* event) {
    // The strip itself never sees the move, so it tracks no hot item: the look comes from
    // the cursor position alone.
    if (m_hot->Track(event->position().toPoint())) {
        ShowStatusTip(m_hot->HotButton());
    }
}

void clsToolBarEx::OnStripLeave() {
    // The timer's tick puts the button out.
}

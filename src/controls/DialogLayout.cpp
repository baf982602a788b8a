/*
 * Works out each rectangle from the control's first place and the growth beyond the base size, not
 * from its present place, so rounding does not build up over many resizes. Anchors and base size
 * are set first; Relayout then calls InitItems until every control has been found.
 */
#include "controls/DialogLayout.h"

#include "controls/ControlId.h"

#include <QWidget>
#include <cmath>

const clsHorzAnchor HorzFixed(0, 0);
const clsHorzAnchor HorzMove(1, 1);
const clsHorzAnchor HorzStretch(0, 1);
const clsVertAnchor VertFixed(0, 0);
const clsVertAnchor VertMove(1, 1);
const clsVertAnchor VertStretch(0, 1);

namespace {

int Share(float factor, int growth) {
    return static_cast<int>(std::trunc(factor * static_cast<float>(growth)));
}

} // namespace

// Clones the anchors, so the caller's may be temporary. Places are taken anew at the next
// Relayout, from wherever the controls then stand.
void clsDialogLayout::AddAnchor(int id, const clsHorzAnchor& horz, const clsVertAnchor& vert) {
    m_items.push_back({id, QRect(), horz.Clone(), vert.Clone()});
    m_initialised = false;
}

void clsDialogLayout::SetBaseSize(int width, int height) {
    m_baseWidth = width;
    m_baseHeight = height;
}

bool clsDialogLayout::InitItems() {
    if (m_dialog == nullptr) {
        return false;
    }
    for (clsDialogLayoutItem& item : m_items) {
        const QWidget* control = FindControlById(m_dialog, item.id);
        if (control == nullptr) {
            return false;
        }
        const QWidget* parent = control->parentWidget();
        // Places are kept in dialog coordinates, also for controls nested in another widget.
        const QPoint origin = parent == m_dialog ? QPoint() : parent->mapTo(m_dialog, QPoint());
        item.initial = control->geometry().translated(origin);
        item.horz->Init(m_dialog, m_baseWidth);
        item.vert->Init(m_dialog, m_baseHeight);
    }
    m_initialised = true;
    return true;
}

void clsDialogLayout::Relayout(int width, int height) {
    if (m_items.empty() || (!m_initialised && !InitItems())) {
        return;
    }
    const int dx = std::max(0, width - m_baseWidth);
    const int dy = std::max(0, height - m_baseHeight);
    for (const clsDialogLayoutItem& item : m_items) {
        QWidget* control = FindControlById(m_dialog, item.id);
        if (control == nullptr) {
            continue;
        }
        // With a base width of 300 and a width of 340, a control at 100, 80 wide, goes to 140 with
        // HorzMove; with HorzStretch it stays and becomes 120 wide.
        const int left = Share(item.horz->Near(), dx) + item.initial.x();
        const int top = Share(item.vert->Near(), dy) + item.initial.y();
        const int right = Share(item.horz->Far(), dx) + item.initial.x() + item.initial.width();
        const int bottom = Share(item.vert->Far(), dy) + item.initial.y() + item.initial.height();
        const QWidget* parent = control->parentWidget();
        // Read again, because the parent may have been moved earlier in this loop.
        const QPoint origin = parent == m_dialog ? QPoint() : parent->mapTo(m_dialog, QPoint());
        control->setGeometry(QRect(left, top, right - left, bottom - top).translated(-origin));
    }
}

/*
 * Keeps a row of equally wide tabs, turns a horizontal position into a selected tab and paints the
 * row. The tab count used for hits and painting changes in Reset alone, which takes it from
 * m_tabsAfterReset, so a new count has no effect before that call.
 */
#include "objects/properties/TabStrip.h"

#include <QPainter>
#include <algorithm>

clsTabStrip::clsTabStrip(QWidget* parent) : QWidget(parent) {}

void clsTabStrip::Reset(bool redraw) {
    m_tabCount = m_tabsAfterReset;
    m_selected = 0;
    if (redraw) {
        update();
    }
}

int clsTabStrip::SelectAt(int x) {
    if (m_tabCount < 1) {
        return -1;
    }
    const int width = this->width();
    if (width <= 0) {
        return m_selected;
    }
    // Multiplied in 64 bits before dividing: 3 tabs, width 100 and x 50 give 150 / 100 = tab 1.
    // Positions left or right of the strip are clamped to the first or last tab.
    const long long index = static_cast<long long>(m_tabCount) * x / width;
    const int clamped = static_cast<int>(std::clamp<long long>(index, 0, m_tabCount - 1));
    if (clamped != m_selected) {
        m_selected = clamped;
        update();
    }
    return m_selected;
}

void clsTabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.color(QPalette::Button));
    if (m_tabCount < 1) {
        return;
    }
    const QColor highlight = colors.color(QPalette::Light);
    const QColor dark = colors.color(QPalette::ButtonText);
    const QColor shadow = colors.color(QPalette::Dark);
    const int base = width() / m_tabCount;
    const int remainder = width() % m_tabCount;
    int left = 0;
    for (int i = 0; i < m_tabCount; ++i) {
        // The first tabs take the leftover pixels, so 100 pixels for 3 tabs become 34, 33 and 33.
        const int tabWidth = base + (i < remainder ? 1 : 0);
        // Inclusive pixel edges of the tab.
        int l = left;
        int r = left + tabWidth - 1;
        int t = 0;
        int b = height() - 1;
        if (i != m_selected) {
            // Drawn at full width before the tab shrinks; the selected tab gets no such line and
            // stays open at the bottom.
            painter.setPen(highlight);
            painter.drawLine(l, b, r, b);
            const int narrow = std::min(2, tabWidth / 40);
            l += narrow;
            r -= narrow;
            t += 2;
            b -= 2;
        }
        painter.setPen(highlight);
        painter.drawLine(l, b, l, t + 2);
        painter.drawLine(l, t + 2, l + 2, t);
        painter.drawLine(l + 2, t, r - 2, t);
        painter.setPen(shadow);
        painter.drawLine(r - 1, t + 1, r - 1, b);
        painter.setPen(dark);
        painter.drawLine(r, t + 2, r, b);
        // There may be fewer labels than tabs; the remaining tabs stay blank.
        if (i < m_labels.size()) {
            painter.setPen(colors.color(QPalette::ButtonText));
            painter.drawText(QRect(l, t + 6, r - l + 1, std::max(0, b - t - 6)),
                             Qt::AlignHCenter | Qt::AlignTop, m_labels[i]);
        }
        left += tabWidth;
    }
}

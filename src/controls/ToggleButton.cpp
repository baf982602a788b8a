#include "controls/ToggleButton.h"

#include <QPainter>

clsToggleButton::clsToggleButton(QWidget* parent) : QAbstractButton(parent) {
    // The flip happens on every click, so the button is checkable for Qt too.
    setCheckable(true);
}

void clsToggleButton::SetPictures(const QPixmap& normal, const QPixmap& selected) {
    m_normal = normal;
    m_selected = selected;
    updateGeometry();
    update();
}

QSize clsToggleButton::sizeHint() const {
    return m_normal.deviceIndependentSize().toSize();
}

void clsToggleButton::nextCheckState() {
    m_checked = !m_checked;
    setChecked(m_checked);
    update();
}

void clsToggleButton::paintEvent(QPaintEvent*) {
    const QPixmap& picture = m_checked ? m_selected : m_normal;
    if (picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}

#include "controls/ToggleButton.h"

#include <QPainter>

clsToggleButton::clsToggleButton(QWidget* parent) : QAbstractButton(parent) {
    // Qt flips the checked state on every click; the owner may set it too.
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

void clsToggleButton::paintEvent(QPaintEvent*) {
    const QPixmap& picture = isChecked() ? m_selected : m_normal;
    if (picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}

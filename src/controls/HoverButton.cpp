/*
 * Cuts a picture strip into four frames and paints the one that matches the button's state. The
 * mouse and blocking handlers only set flags and request a repaint; CurrentFrame then works out
 * the frame from them and from the base class's pressed state. Until SetPicture is called the
 * frames are null and nothing is painted.
 */
#include "controls/HoverButton.h"

#include <QMouseEvent>
#include <QPainter>

clsHoverButton::clsHoverButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
}

void clsHoverButton::SetPicture(const QImage& strip, QRgb keyColor) {
    // This format lets the scan lines below be read as QRgb values.
    const QImage picture = strip.convertToFormat(QImage::Format_ARGB32);
    // Integer division: a strip 66 pixels wide gives frames of 16, and its last two columns go
    // unused.
    const int width = picture.width() / 4;
    for (int i = 0; i < 4; ++i) {
        QImage frame = picture.copy(i * width, 0, width, picture.height());
        for (int y = 0; y < frame.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                // Compares colour only, whatever the pixel's alpha; a match becomes fully
                // transparent.
                if ((line[x] & 0xFFFFFF) == (keyColor & 0xFFFFFF)) {
                    line[x] = 0;
                }
            }
        }
        m_frames[i] = frame;
    }
    // The size hint is the first frame's size, so layouts must be told that it may have changed.
    updateGeometry();
    update();
}

void clsHoverButton::SetBlocked(bool blocked) {
    m_blocked = blocked;
    update();
}

clsHoverButton::Frame clsHoverButton::CurrentFrame() const {
    if (m_blocked) {
        return kBlocked;
    }
    if (isDown()) {
        return kPressed;
    }
    return m_hot ? kHot : kNormal;
}

QSize clsHoverButton::sizeHint() const {
    return m_frames[0].size();
}

void clsHoverButton::paintEvent(QPaintEvent*) {
    const QImage& frame = m_frames[CurrentFrame()];
    if (!frame.isNull()) {
        QPainter painter(this);
        painter.drawImage(0, 0, frame);
    }
}

void clsHoverButton::enterEvent(QEnterEvent* event) {
    m_hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void clsHoverButton::leaveEvent(QEvent* event) {
    m_hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void clsHoverButton::mousePressEvent(QMouseEvent* event) {
    if (m_blocked) {
        // An ignored press goes on to the parent widget, and the base class never enters its
        // pressed state.
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

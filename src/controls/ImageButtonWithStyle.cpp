/*
 * Paints a push button in two layers: the style's bevel for the current state, then the icon at
 * the spot PlaceImage computes inside the content area. Without an icon, painting is left to
 * QPushButton, so the button can still show a text.
 */
#include "controls/ImageButtonWithStyle.h"

#include "controls/IconSet.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

QPoint PlaceImage(const QRect& rect, const QSize& image, Qt::Alignment alignment) {
    int x = rect.x() + (rect.width() - image.width()) / 2;
    if (image.width() > rect.width() || (alignment & Qt::AlignLeft)) {
        x = rect.x();
    } else if (alignment & Qt::AlignRight) {
        x = rect.x() + rect.width() - image.width();
    }
    // Limiting the height makes a taller image start at the top under any alignment: 24 in a
    // rectangle of 20 counts as 20, so the offset is 0.
    const int height = std::min(image.height(), rect.height());
    int y = rect.y() + (rect.height() - height) / 2;
    if (alignment & Qt::AlignTop) {
        y = rect.y();
    } else if (alignment & Qt::AlignBottom) {
        y = rect.y() + rect.height() - height;
    }
    return {x, y};
}

CImageButtonWithStyle::CImageButtonWithStyle(QWidget* parent) : QPushButton(parent) {}

bool CImageButtonWithStyle::SetIcon(unsigned iconId) {
    const QIcon icon = clsIconSet::Icon(iconId);
    // An id without a picture leaves the present icon in place.
    if (!icon.isNull()) {
        setIcon(icon);
    }
    return true;
}

void CImageButtonWithStyle::paintEvent(QPaintEvent* event) {
    if (icon().isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    // The face as the style draws a push button in this state, then the icon alone.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are taken out of the option so that the style has only the face to draw.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QSize size = iconSize();
    const QPoint at = PlaceImage(content, size, m_alignment);
    // The disabled mode makes icons from clsIconSet draw their silhouette.
    icon().paint(&painter, QRect(at, size), Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
    // Drawn last so that the focus frame lies over the icon.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = content;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

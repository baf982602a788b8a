/*
 * Fills a set of bar colours from a widget palette and paints bar parts with the caller's painter.
 * The frame function leaves its last pen set on that painter, while the caption function restores
 * the painter's state.
 */
#include "controls/BarColors.h"

#include "common/ColorUtil.h"

#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QRect>

BarColors BarColors::FromPalette(const QPalette& palette) {
    BarColors colors;
    colors.face = palette.color(QPalette::Active, QPalette::Button);
    colors.highlight = palette.color(QPalette::Active, QPalette::Light);
    colors.shadow = palette.color(QPalette::Active, QPalette::Dark);
    colors.light = palette.color(QPalette::Active, QPalette::Midlight);
    if (colors.light == colors.face) {
        colors.light = colors.highlight;
    }
    colors.selection = palette.color(QPalette::Active, QPalette::Highlight);
    colors.text = palette.color(QPalette::Active, QPalette::ButtonText);
    colors.grayText = palette.color(QPalette::Disabled, QPalette::ButtonText);
    colors.activeCaption = palette.color(QPalette::Active, QPalette::Highlight);
    colors.activeCaptionText = palette.color(QPalette::Active, QPalette::HighlightedText);
    colors.inactiveCaption = palette.color(QPalette::Active, QPalette::Mid);
    colors.inactiveCaptionText = palette.color(QPalette::Active, QPalette::Window);
    return colors;
}

QColor Adjusted(const QColor& color, int lightness, int saturation) {
    return platform::ToQColor(AdjustColor(platform::FromQColor(color), lightness, saturation));
}

void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft,
                const QColor& bottomRight) {
    const int right = rect.x() + rect.width() - 1;
    const int bottom = rect.y() + rect.height() - 1;
    // The second colour owns the top right and bottom left corners: with x 10 and width 5, right
    // is 14, the top line covers 10 to 13 and the right line takes 14.
    painter.setPen(topLeft);
    painter.drawLine(rect.x(), rect.y(), right - 1, rect.y());
    painter.drawLine(rect.x(), rect.y(), rect.x(), bottom - 1);
    painter.setPen(bottomRight);
    painter.drawLine(right, rect.y(), right, bottom);
    painter.drawLine(rect.x(), bottom, right, bottom);
}

void DrawCaption(QPainter& painter, const QRect& rect, const QString& title, bool active,
                 bool vertical, const BarColors& colors) {
    painter.fillRect(rect, active ? colors.activeCaption : colors.inactiveCaption);
    // Pen, font, clip and rotation set below would otherwise stay on the caller's painter.
    painter.save();
    painter.setPen(active ? colors.activeCaptionText : colors.inactiveCaptionText);
    QFont font = painter.font();
    font.setPointSizeF(8.5);
    painter.setFont(font);
    painter.setClipRect(rect);
    if (vertical) {
        // The origin moves to the lower left corner and the turn makes x run upwards and y run to
        // the right, so the text rectangle takes the caption's height as its width.
        painter.translate(rect.left(), rect.bottom());
        painter.rotate(-90);
        painter.drawText(QRect(3, 0, rect.height() - 3, rect.width()),
                         Qt::AlignVCenter | Qt::AlignLeft, title);
    } else {
        painter.drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    }
    painter.restore();
}

/*
 * Converts between stored colours and Qt's channel by channel, so the differing byte orders do not
 * matter.
 */
#include "platform/Color.h"

#include <QColor>

namespace platform {

QRgb ToQRgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF FromQRgb(QRgb rgb) {
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QColor ToQColor(COLORREF c) {
    // Without this test none would become opaque white.
    if (IsColorNone(c)) {
        return QColor();
    }
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF FromQColor(const QColor& color) {
    if (!color.isValid()) {
        return kColorNone;
    }
    return RGB(color.red(), color.green(), color.blue());
}

} // namespace platform

#include "platform/LogFont.h"

#include <QFont>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform {

QFont LogFont::ToQFont() const {
    QFont font(m_faceName);
    if (lfHeight != 0) {
        // Taken wide: the height of a stored font may be the one int whose negation overflows.
        const int64_t pixels = std::abs(int64_t{lfHeight});
        font.setPixelSize(static_cast<int>(std::min<int64_t>(pixels, INT32_MAX)));
    }
    const int weight = lfWeight == kWeightDontCare ? kWeightNormal : std::clamp(lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lfItalic != 0);
    font.setUnderline(lfUnderline != 0);
    font.setStrikeOut(lfStrikeOut != 0);
    return font;
}

int LogFont::PointSize(int pixelsPerInch) const {
    if (pixelsPerInch <= 0) {
        return 0;
    }
    const int64_t pixels = std::abs(int64_t{lfHeight});
    return static_cast<int>(
        std::min<int64_t>((pixels * 72 + pixelsPerInch / 2) / pixelsPerInch, INT32_MAX));
}

LogFont LogFont::FromQFont(const QFont& font) {
    LogFont lf;
    int pixels = font.pixelSize();
    if (pixels <= 0) {
        // Point sizes are taken at the screen resolution of 96 dots per inch.
        pixels = static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    }
    lf.lfHeight = -pixels;
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.SetFaceName(font.family());
    return lf;
}

} // namespace platform

#pragma once
// The stored description of a font, field for field as documents and settings hold it.

#include <QString>
#include <cstdint>

class QFont;

namespace platform {

struct LogFont {
    static constexpr int kMaxFaceLength = 31;

    enum Weight : int32_t { kWeightDontCare = 0, kWeightNormal = 400, kWeightBold = 700 };

    int32_t lfHeight = 0; // < 0: character height in pixels; > 0: cell height
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0; // tenths of a degree
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;

    // At most kMaxFaceLength characters; SetFaceName cuts longer names.
    const QString& FaceName() const { return m_faceName; }
    void SetFaceName(const QString& name) { m_faceName = name.left(kMaxFaceLength); }

    friend bool operator==(const LogFont&, const LogFont&) = default;

    // The font this description stands for: pixel size from the height, weight, italic,
    // underline and strike-out. The escapement is applied by whoever draws the text.
    QFont ToQFont() const;
    // The size in whole points at the resolution given in pixels an inch, rounded to the
    // nearest (a height of 21 pixels at 96 is 16 points, not 15.75); 0 without a resolution.
    int PointSize(int pixelsPerInch) const;
    // The description of a font; the height is the negative pixel size.
    static LogFont FromQFont(const QFont& font);

private:
    QString m_faceName;
};

} // namespace platform

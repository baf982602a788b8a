/*
 * Moves a font between its record, the binary archive and a one-line text. The text path runs from
 * LoadText through SetText to FromText, which does the parsing, and ToText writes the same layout.
 * The two forms differ in content: the archive leaves out width, escapement, orientation and
 * strike-out, while the text carries them.
 */
#include "objects/FontDesc.h"

#include "platform/Archive.h"
#include "platform/StringTable.h"

#include <cstdio>

void clsFontDesc::Serialize(platform::Archive& ar) {
    platform::LogFont& f = m_logFont;
    if (ar.IsStoring()) {
        ar.WriteI32(f.lfHeight);
        ar.WriteI32(f.lfWeight);
        ar.WriteU8(f.lfItalic);
        ar.WriteU8(f.lfUnderline);
        ar.WriteU8(f.lfPitchAndFamily);
        ar.WriteString(f.FaceName());
        ar.WriteU8(f.lfCharSet);
        ar.WriteU8(f.lfOutPrecision);
        ar.WriteU8(f.lfClipPrecision);
        ar.WriteU8(f.lfQuality);
        return;
    }
    // Reading goes into a fresh record, in the order of the writes above. Fields the archive does
    // not hold thus get their defaults, and m_logFont stays as it was if a read throws.
    platform::LogFont read;
    read.lfHeight = ar.ReadI32();
    read.lfWeight = ar.ReadI32();
    read.lfItalic = ar.ReadU8();
    read.lfUnderline = ar.ReadU8();
    read.lfPitchAndFamily = ar.ReadU8();
    read.SetFaceName(ar.ReadString());
    read.lfCharSet = ar.ReadU8();
    read.lfOutPrecision = ar.ReadU8();
    read.lfClipPrecision = ar.ReadU8();
    read.lfQuality = ar.ReadU8();
    f = read;
}

bool clsFontDesc::LoadText(unsigned stringId) {
    const auto text = platform::StringTable::Find(stringId);
    // A missing entry stops here and leaves the font untouched, whereas a malformed one has
    // already replaced it through SetText.
    return text && SetText(*text);
}

bool clsFontDesc::SetText(const QString& text) {
    return FromText(&m_logFont, text);
}

bool clsFontDesc::IsSameFont(const clsFontDesc& other) const {
    const platform::LogFont& a = m_logFont;
    const platform::LogFont& b = other.m_logFont;
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision &&
           a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
           a.lfPitchAndFamily == b.lfPitchAndFamily &&
           a.FaceName().compare(b.FaceName(), Qt::CaseInsensitive) == 0;
}

QString clsFontDesc::ToText(const platform::LogFont& f) {
    return QString::asprintf("%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,", f.lfHeight, f.lfWidth,
                             f.lfEscapement, f.lfOrientation, f.lfWeight, f.lfItalic, f.lfUnderline,
                             f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                             f.lfQuality, f.lfPitchAndFamily) +
           f.FaceName();
}

bool clsFontDesc::FromText(platform::LogFont* out, const QString& text) {
    *out = platform::LogFont();
    const QByteArray bytes = text.toUtf8();
    int height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    unsigned bytesRead[8] = {};
    // Scanning stops at the first mismatch and the numbers not reached stay 0: "-12,0,x" gives 2.
    const int numbers =
        std::sscanf(bytes.constData(), "%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u", &height, &width,
                    &escapement, &orientation, &weight, &bytesRead[0], &bytesRead[1], &bytesRead[2],
                    &bytesRead[3], &bytesRead[4], &bytesRead[5], &bytesRead[6], &bytesRead[7]);
    out->lfHeight = height;
    out->lfWidth = width;
    out->lfEscapement = escapement;
    out->lfOrientation = orientation;
    out->lfWeight = weight;
    // The order must match the eight %u fields. In "-16,0,0,0,700,1,0,0,0,0,0,0,34,Arial" the 1
    // goes to italic and the 34 to pitch and family.
    uint8_t* const fields[8] = {&out->lfItalic,  &out->lfUnderline,     &out->lfStrikeOut,
                                &out->lfCharSet, &out->lfOutPrecision,  &out->lfClipPrecision,
                                &out->lfQuality, &out->lfPitchAndFamily};
    for (int i = 0; i < 8; ++i) {
        *fields[i] = static_cast<uint8_t>(bytesRead[i]);
    }
    const int comma = text.lastIndexOf(QLatin1Char(','));
    // By now the record is cleared and holds the numbers that were read, so a false answer does
    // not mean that the old font is still there.
    if (comma < 0) {
        return false;
    }
    out->SetFaceName(text.mid(comma + 1));
    return numbers == 13 && !out->FaceName().isEmpty();
}

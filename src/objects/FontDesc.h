#pragma once
// The font record of layout objects, frame roots and the font property: a LOGFONT with
// equality, clearing, its archive form and a one-line text form.

#include "platform/LogFont.h"

#include <QString>

namespace platform {
class Archive;
}

class clsFontDesc {
public:
    clsFontDesc() = default;
    explicit clsFontDesc(const platform::LogFont& font) : m_logFont(font) {}
    virtual ~clsFontDesc() = default;
    clsFontDesc(const clsFontDesc&) = default;
    clsFontDesc& operator=(const clsFontDesc&) = default;

    // The font record: height, weight, italic, underline, pitch and family, face name,
    // character set, output and clipping precision, quality. Loading clears the font first.
    virtual void Serialize(platform::Archive& ar);
    // Parses the text of a string-table entry; false when it is missing or malformed.
    virtual bool LoadText(unsigned stringId);
    virtual bool SetText(const QString& text);
    virtual void Clear() { m_logFont = platform::LogFont(); }
    // An empty record (height 0) stands for the inherited font.
    virtual bool IsEmpty() const { return m_logFont.lfHeight == 0; }

    void CopyFont(const clsFontDesc& other) { m_logFont = other.m_logFont; }
    // Height, weight, italic, character set, precisions, quality, pitch and family equal,
    // and the face names equal ignoring case; width, escapement, orientation, underline
    // and strike-out are not compared.
    bool IsSameFont(const clsFontDesc& other) const;

    const platform::LogFont& LogFont() const { return m_logFont; }
    platform::LogFont& LogFont() { return m_logFont; }

    // "%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,%s": the fields in declaration order, face last.
    static QString ToText(const platform::LogFont& font);
    // Clears the font, reads the 13 numbers and takes the text after the last comma as the
    // face name; true only when all 13 numbers and a face name were found.
    static bool FromText(platform::LogFont* out, const QString& text);

private:
    platform::LogFont m_logFont;
};

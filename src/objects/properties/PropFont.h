#pragma once
// A font property bound to a font record; fonts compare as the record compares them.

#include "objects/FontDesc.h"
#include "objects/properties/PropObj.h"

class clsPropFont : public clsPropValue<clsFontDesc> {
public:
    static constexpr unsigned kFontCaption = 26653; // "&Font..."

    clsPropFont(clsFontDesc* bound, unsigned propertyId)
        : clsPropValue<clsFontDesc>(bound, kBrowseButton, kFont, kFontCaption, propertyId, false) {}

    // The face name, or "(None)" for an empty font.
    QString GetValueText() const override;
    // The bound font in its text form; writing parses that form into it.
    bool GetText(QString* out) const override;
    bool SetText(const QString& text) override;

protected:
    bool Same(const clsFontDesc& a, const clsFontDesc& b) const override { return a.IsSameFont(b); }
};

#pragma once
// Colour properties. Every colour property of the program is a clsPropCustColor, edited
// with the colour button; a none-label names the no-colour value.

#include "objects/properties/PropObj.h"
#include "platform/Color.h"

class clsPropColor : public clsPropValue<platform::COLORREF> {
public:
    clsPropColor(platform::COLORREF* bound, unsigned propertyId)
        : clsPropColor(bound, propertyId, kColorCombo, kNoCaption) {}

    // "r.g.b", or for no colour the none-label, else "Transparent".
    QString GetValueText() const override;
    bool GetLong(long* out) const override;
    bool SetLong(long value) override;
    // Names the no-colour value and makes the kind a labelled colour.
    void SetNoneLabel(const QString& label);

protected:
    clsPropColor(platform::COLORREF* bound, unsigned propertyId, unsigned controlId,
                 unsigned browseCaptionId)
        : clsPropValue<platform::COLORREF>(bound, controlId, kColor, browseCaptionId, propertyId,
                                           false) {}

private:
    QString m_noneLabel;
};

class clsPropCustColor : public clsPropColor {
public:
    static constexpr unsigned kColorCaption = 27151; // "Color..."

    clsPropCustColor(platform::COLORREF* bound, unsigned propertyId)
        : clsPropColor(bound, propertyId, kBrowseButton, kColorCaption) {}
};

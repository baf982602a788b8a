/*
 * Carries a double field through clsPropNumber, whose StoreText parses the typed text and, with
 * rangeCheck on, accepts only values from minimum to maximum inclusive.
 */
#pragma once
// A floating-point property (the rotation angle).

#include "objects/properties/PropObj.h"

class clsPropDbl : public clsPropNumber<double> {
public:
    clsPropDbl(double* bound, unsigned propertyId, bool rangeCheck, double minimum, double maximum)
        : clsPropNumber<double>(bound, kDouble, propertyId, rangeCheck, minimum, maximum) {}

    // "%lg".
    QString GetValueText() const override;
    bool GetDouble(double* out) const override;
    bool SetDouble(double value) override;
};

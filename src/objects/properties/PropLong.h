/*
 * Keeps the value as an int, so clsPropNumber<int> parses and range-checks it just as for
 * clsPropInt; kLong and the long accessors set it apart.
 */
#pragma once
// A 32-bit whole-number property (positions and sizes).

#include "objects/properties/PropObj.h"

class clsPropLong : public clsPropNumber<int> {
public:
    clsPropLong(int* bound, unsigned propertyId, bool rangeCheck, int minimum, int maximum)
        : clsPropNumber<int>(bound, kLong, propertyId, rangeCheck, minimum, maximum) {}

    QString GetValueText() const override { return QString::number(m_current); }
    bool GetLong(long* out) const override;
    bool SetLong(long value) override;
};

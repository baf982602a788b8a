#pragma once
// Whole-number properties: an int field, and the line width (range 0 to 100) kind.

#include "objects/properties/PropObj.h"

class clsPropInt : public clsPropNumber<int> {
public:
    clsPropInt(int* bound, unsigned propertyId, bool rangeCheck, int minimum, int maximum)
        : clsPropNumber<int>(bound, kInt, propertyId, rangeCheck, minimum, maximum) {}

    QString GetValueText() const override { return QString::number(m_current); }
    bool GetInt(int* out) const override;
    bool SetInt(int value) override;
};

// Line width, border width and opacity.
class clsLinePropWidth : public clsPropInt {
public:
    using clsPropInt::clsPropInt;
};

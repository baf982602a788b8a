#pragma once
// Text properties; with the range check a text longer than the maximum is refused.

#include "objects/properties/PropObj.h"

class clsPropStr : public clsPropValue<QString> {
public:
    clsPropStr(QString* bound, unsigned propertyId, bool rangeCheck, int maxLength)
        : clsPropValue<QString>(bound, kEditBox, kText, kNoCaption, propertyId, rangeCheck),
          m_maxLength(maxLength) {}

    QString GetValueText() const override { return m_current; }
    bool StoreText(const QString& text, QString* error) override;
    bool GetText(QString* out) const override;
    bool SetText(const QString& text) override;
    int GetMaxLength() const { return m_maxLength; }

private:
    int m_maxLength;
};

// Names: the object's (Name), a frame's (Frame Name), a group's (GroupName).
class clsPropCodeStr : public clsPropStr {
public:
    using clsPropStr::clsPropStr;
};

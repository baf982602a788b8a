#pragma once
// A choice property: an int field edited by picking one of (text, value) choices.

#include "objects/ChoiceList.h"
#include "objects/properties/PropObj.h"

class clsPropCombo : public clsPropValue<int> {
public:
    clsPropCombo(int* bound, unsigned propertyId)
        : clsPropValue<int>(bound, kChoiceCombo, kChoice, kNoCaption, propertyId, false) {}

    // The text of the first choice whose value equals the current value; empty when none.
    QString GetValueText() const override;
    bool GetLong(long* out) const override;
    bool SetLong(long value) override;
    // Appends the choice when the string exists.
    void AddChoice(unsigned stringId, int value) { m_choices.AddChoiceById(stringId, value); }
    void AddChoice(const QString& text, int value) { m_choices.AddChoiceText(text, value); }
    const clsChoiceList& GetChoices() const { return m_choices; }
    // Index of the choice a choice box opens with: the one holding the current value,
    // else the first.
    int GetInitialChoice() const;

private:
    clsChoiceList m_choices;
};

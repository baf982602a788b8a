#pragma once
// Scripted prompts whose font and colour dialogs are the program's own Qt dialogs, answered
// as a user answers them (WhenModal): what such a dialog shows of the value it is given,
// and what it gives back, is then under test too.

#include "support/ScriptedPrompts.h"

namespace testsupport {

class RealChoiceDialogs : public ScriptedPrompts {
public:
    platform::Choice<platform::COLORREF> ChooseColor(platform::COLORREF initial,
                                                     bool offerDefault) override {
        return m_qt.ChooseColor(initial, offerDefault);
    }
    platform::Choice<platform::LogFont> ChooseFont(const platform::LogFont& initial,
                                                   bool offerDefault,
                                                   const FontApply& apply) override {
        return m_qt.ChooseFont(initial, offerDefault, apply);
    }

private:
    platform::QtPromptService m_qt;
};

} // namespace testsupport

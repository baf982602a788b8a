/*
 * Passes status text to whichever environment is current at the call, looking prompts up by their
 * id first.
 */
#include "common/StatusText.h"

#include "common/ProgramEnvironment.h"
#include "platform/StringTable.h"

void SetStatusBarText(const QString& text) {
    ProgramEnvironment::Get().SetStatusText(text);
}

void SetStatusBarPrompt(unsigned stringId) {
    SetStatusBarText(platform::StringTable::Prompt(stringId));
}

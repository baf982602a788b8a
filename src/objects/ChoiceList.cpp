/*
 * Adds choices by string-table id, skipping ids that have no text.
 */
#include "objects/ChoiceList.h"

#include "platform/StringTable.h"

void clsChoiceList::AddChoiceById(unsigned stringId, int value) {
    if (const auto text = platform::StringTable::Find(stringId)) {
        AddChoiceText(*text, value);
    }
}

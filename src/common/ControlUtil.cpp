/*
 * Sets up dialog controls; the combo box's edit text comes last, since adding items to an emptied
 * box selects the first of them.
 */
#include "common/ControlUtil.h"

#include "platform/StringTable.h"

#include <QComboBox>

void FillComboFromStrings(QComboBox* combo, QStringList& list, const QString& text) {
    combo->clear();
    list.removeAll(QString());
    combo->addItems(list);
    combo->setEditText(text);
}

void AddControlTooltip(QWidget* control, unsigned stringId) {
    const QString tip = platform::StringTable::Text(stringId);
    if (control && !tip.isEmpty()) {
        control->setToolTip(tip);
    }
}

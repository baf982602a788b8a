#pragma once
// Helpers for dialog controls.

#include <QStringList>

class QComboBox;
class QWidget;

// Refills the combo box from the list, dropping the list's empty entries, then sets the
// combo box's edit text.
void FillComboFromStrings(QComboBox* combo, QStringList& list, const QString& text);
// Gives the control the string-table text as its tool tip; nothing when the control is
// missing or the text is empty.
void AddControlTooltip(QWidget* control, unsigned stringId);

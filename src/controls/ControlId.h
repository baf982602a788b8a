#pragma once
// Control ids of widgets: the number a dialog or a bar finds a control by.

class QWidget;

void SetControlId(QWidget* control, int id);
// The control id of the widget; 0 when it has none.
int ControlId(const QWidget* control);
// The first widget below the parent, at any depth, with the control id;
// null when none.
QWidget* FindControlById(const QWidget* parent, int id);

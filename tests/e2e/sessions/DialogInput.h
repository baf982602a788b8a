#pragma once
// How the sessions give a dialog's controls their input, with the mouse and the keys as a user
// does.

class QWidget;

// A number typed over what the edit shows: a click into it, all of it selected, the digits.
void TypeNumberOver(QWidget* edit, int number);
// A click on the round or square mark at the left of a radio button or check box: its text may
// end before the middle of its row.
void ClickMark(QWidget* button);

#pragma once
// The "&OK" and "&Cancel" buttons of the small dialogs, closing the dialog as usual.

class QDialog;
class QDialogButtonBox;

// Buttons of the dialog (their parent), OK accepting and Cancel rejecting it.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog);

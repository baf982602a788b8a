#pragma once
// Answering the modal dialogs a call under test opens.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// What the user does in the next modal dialog: `act` runs once that dialog is open and
// gets it; a dialog that `act` leaves open is cancelled. Queue it before the call that
// opens the dialog; `act` may queue the next one for a dialog opened from this one.
inline void WhenModal(std::function<void(QDialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog is open";
            return;
        }
        act(*dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
}

} // namespace testsupport

/*
 * Asks for a frame number from 1 to the highest given, putting an out-of-range entry right when
 * the edit is left.
 */
#include "app/MovePageDlg.h"

#include "app/ClampingSpin.h"
#include "app/DialogButtons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// A highest of 0 counts as 1, giving the range 1 to 1.
clsMovePageDlg::clsMovePageDlg(int highest, QWidget* parent)
    : QDialog(parent), m_highest(std::max(highest, 1)), m_number(new clsClampingSpin(this)) {
    setWindowTitle(QStringLiteral("Move Frame"));
    m_number->setRange(1, m_highest);
    m_number->setValue(1);
    connect(m_number, &QSpinBox::editingFinished, this, &clsMovePageDlg::OnLeaveNumber);
    QDialogButtonBox* buttons = MakeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Move this frame to:"), this);
    label->setBuddy(m_number);
    layout->addWidget(label);
    layout->addWidget(m_number);
    layout->addWidget(buttons);
}

// The base QWidget deletes the edit after this class's part is gone, when OnLeaveNumber must no
// longer run.
clsMovePageDlg::~clsMovePageDlg() {
    disconnect(m_number, nullptr, this, nullptr);
}

QSpinBox* clsMovePageDlg::NumberEdit() const {
    return m_number;
}

int clsMovePageDlg::Number() const {
    return m_number->value();
}

void clsMovePageDlg::OnLeaveNumber() {
    if (m_number->TakeClamped()) {
        m_number->setFocus();
        // Typing then replaces the corrected number.
        m_number->selectAll();
    }
}

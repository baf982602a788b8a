/*
 * Lays out the question with its check box and two buttons, and leaves the caller to read the box
 * once the dialog has closed.
 */
#include "app/DeletePageDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

clsDeletePageDlg::clsDeletePageDlg(bool showWarning, QWidget* parent)
    : QDialog(parent),
      m_showWarning(new QCheckBox(QStringLiteral("&Show this warning next time."), this)) {
    setWindowTitle(QStringLiteral("Warning"));
    m_showWarning->setChecked(showWarning);
    auto* yes = new QPushButton(QStringLiteral("&Yes"), this);
    auto* no = new QPushButton(QStringLiteral("&No"), this);
    yes->setObjectName(QStringLiteral("yes"));
    no->setObjectName(QStringLiteral("no"));
    // Enter answers Yes; Esc rejects the dialog, as in any QDialog, and so counts as No.
    yes->setDefault(true);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    // Built on the dialog, this becomes its layout, and the label added below without a parent
    // gets the dialog as its owner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Are you sure to delete the selected frames?"), this));
    layout->addWidget(m_showWarning);
    layout->addLayout(buttons);
}

bool clsDeletePageDlg::ShowWarning() const {
    return m_showWarning->isChecked();
}

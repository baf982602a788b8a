/*
 * Shows two spacings as plain text fields and closes with OK only after both have passed
 * ReadSpacing. accept collects the values in a local array before it stores anything, so a fault
 * in the second field leaves the options and the caller's word as they were. Cancel goes to reject
 * and stores nothing.
 */
#include "layout/GridSettingsDlg.h"

#include "common/HtmlHelp.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "platform/PromptService.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The field's value; the message of its fault instead when it holds no whole number in the
// range.
std::optional<int> ReadSpacing(const QLineEdit* edit, QString* fault) {
    bool ok = false;
    // Blanks around the number are dropped, then toInt must accept all that is left: " 12 " gives
    // 12, while "12px", "1.5" and an empty field fail.
    const int value = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        *fault = QStringLiteral("Please enter an integer.");
        return std::nullopt;
    }
    if (value < clsGridSettingsDlg::kMinSpacing || value > clsGridSettingsDlg::kMaxSpacing) {
        *fault = QStringLiteral("Please enter an integer between %1 and %2.")
                     .arg(clsGridSettingsDlg::kMinSpacing)
                     .arg(clsGridSettingsDlg::kMaxSpacing);
        return std::nullopt;
    }
    return value;
}

QLineEdit* MakeField(int value, QWidget* parent) {
    return new QLineEdit(QString::number(value), parent);
}

} // namespace

clsGridSettingsDlg::clsGridSettingsDlg(uint32_t* result, QWidget* parent)
    : QDialog(parent), m_result(result),
      m_width(MakeField(ProgramEnvironment::Get().Options().GridWidth, this)),
      m_height(MakeField(ProgramEnvironment::Get().Options().GridHeight, this)) {
    setWindowTitle(QStringLiteral("Grid Settings"));
    auto* box = new QGroupBox(QStringLiteral("Spacing"), this);
    auto* form = new QFormLayout(box);
    // addRow makes the field its label's buddy, so Alt+W reaches it, and the layout puts it under
    // the group box, which then owns it.
    form->addRow(QStringLiteral("&Width:"), m_width);
    form->addRow(QStringLiteral("&Height:"), m_height);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    // The connection names QDialog::accept, but the call is virtual and runs the override below.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [] { ShowHelpTopic(QLatin1String(kHelpTopic)); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
}

void clsGridSettingsDlg::accept() {
    int values[2] = {};
    QLineEdit* const edits[2] = {m_width, m_height};
    for (int i = 0; i < 2; ++i) {
        QString fault;
        const std::optional<int> value = ReadSpacing(edits[i], &fault);
        if (!value) {
            platform::PromptService::Get().MessageBox(fault, QString(),
                                                      platform::MB_OK | platform::MB_ICONWARNING);
            edits[i]->setFocus();
            edits[i]->selectAll();
            // Leaving without QDialog::accept keeps the dialog open; only the first field at fault
            // is reported.
            return;
        }
        values[i] = *value;
    }
    // The result pointer may be null. Width 10 and height 20 are packed as 20 << 16 | 10, which is
    // 0x0014000A.
    if (m_result) {
        *m_result = static_cast<uint32_t>(values[1]) << 16 | static_cast<uint16_t>(values[0]);
    }
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    options.GridWidth = values[0];
    options.GridHeight = values[1];
    QDialog::accept();
}

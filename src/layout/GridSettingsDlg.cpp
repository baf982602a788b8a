#include "layout/GridSettingsDlg.h"

#include "platform/PromptService.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Checks a field; the message of its fault, empty when it holds a value in the range.
QString CheckSpacing(const QLineEdit* edit) {
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        return QStringLiteral("Please enter an integer.");
    }
    if (value < clsGridSettingsDlg::kMinSpacing || value > clsGridSettingsDlg::kMaxSpacing) {
        return QStringLiteral("Please enter an integer between %1 and %2.")
            .arg(clsGridSettingsDlg::kMinSpacing)
            .arg(clsGridSettingsDlg::kMaxSpacing);
    }
    return {};
}

} // namespace

clsGridSettingsDlg::clsGridSettingsDlg(QWidget* parent)
    : QDialog(parent), m_width(new QLineEdit(this)), m_height(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Grid Settings"));
    auto* box = new QGroupBox(QStringLiteral("Spacing"), this);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("&Width:"), m_width);
    form->addRow(QStringLiteral("&Height:"), m_height);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
}

void clsGridSettingsDlg::SetValues(int width, int height) {
    m_width->setText(QString::number(width));
    m_height->setText(QString::number(height));
}

int clsGridSettingsDlg::GridWidth() const {
    return m_width->text().trimmed().toInt();
}

int clsGridSettingsDlg::GridHeight() const {
    return m_height->text().trimmed().toInt();
}

void clsGridSettingsDlg::accept() {
    for (QLineEdit* edit : {m_width, m_height}) {
        const QString fault = CheckSpacing(edit);
        if (!fault.isEmpty()) {
            platform::PromptService::Get().MessageBox(fault, QString(),
                                                      platform::MB_OK | platform::MB_ICONWARNING);
            edit->setFocus();
            edit->selectAll();
            return;
        }
    }
    QDialog::accept();
}

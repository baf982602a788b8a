#include "app/MovePageDlg.h"

#include "app/DialogButtons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// A whole-number edit with spin buttons that takes any number typed and brings it into its
// range when it is read, remembering that it had to.
class clsFrameNumberSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

    // Whether the last number read lay outside the range; cleared by reading it.
    bool TakeClamped() { return std::exchange(m_clamped, false); }

protected:
    QValidator::State validate(QString& text, int& /*pos*/) const override {
        if (text.isEmpty()) {
            return QValidator::Intermediate;
        }
        for (QChar c : text) {
            if (!c.isDigit()) {
                return QValidator::Invalid;
            }
        }
        return QValidator::Acceptable;
    }
    int valueFromText(const QString& text) const override {
        bool ok = false;
        const qlonglong typed = text.toLongLong(&ok);
        const int value = ok ? int(std::clamp<qlonglong>(typed, minimum(), maximum())) : minimum();
        m_clamped = m_clamped || !ok || value != typed;
        return value;
    }

private:
    mutable bool m_clamped = false;
};

clsMovePageDlg::clsMovePageDlg(int highest, QWidget* parent)
    : QDialog(parent), m_highest(std::max(highest, 1)), m_number(new clsFrameNumberSpin(this)) {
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
        m_number->selectAll();
    }
}

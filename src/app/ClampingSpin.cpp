#include "app/ClampingSpin.h"

#include "controls/ControlId.h"

#include <algorithm>

clsClampingSpin::clsClampingSpin(QWidget* parent) : QSpinBox(parent) {
    // A number typed digit by digit passes through values out of the range ("3" on the
    // way to "30"); only the number left in the edit counts.
    setKeyboardTracking(false);
}

QValidator::State clsClampingSpin::validate(QString& text, int& /*pos*/) const {
    if (text.isEmpty()) {
        return QValidator::Intermediate;
    }
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })
               ? QValidator::Acceptable
               : QValidator::Invalid;
}

int clsClampingSpin::valueFromText(const QString& text) const {
    bool ok = false;
    const qlonglong typed = text.toLongLong(&ok);
    // Too many digits for a number at all: beyond the maximum.
    const qlonglong number = ok ? typed : maximum();
    const int value = int(std::clamp<qlonglong>(number, minimum(), maximum()));
    m_clamped = m_clamped || !ok || value != typed;
    return value;
}

clsClampingSpin* MakeClampingSpin(int controlId, int minimum, int maximum, int value,
                                  QWidget* parent) {
    auto* spin = new clsClampingSpin(parent);
    SetControlId(spin, controlId);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

/*
 * Supplies the fallbacks of clsPropObj and the text validation that int and double properties
 * share. StoreText picks Parse, ParseMessage and RangeMessage by overload on T, and assigns the
 * current value only after the checks have passed. It leaves the bound field alone; Apply writes
 * that.
 */
#include "objects/properties/PropObj.h"

#include "platform/StringTable.h"

#include <cmath>

QString clsPropObj::GetName() const {
    if (!m_nameText.isEmpty()) {
        return m_nameText;
    }
    // Ids -1 and -2 name no string.
    if (m_propertyId == 0 || m_propertyId >= 0xFFFFFFFEu) {
        return {};
    }
    return platform::StringTable::Text(m_propertyId);
}

// The fallback getters also reset the output, so a caller that ignores the result reads no
// leftover.
bool clsPropObj::GetText(QString* out) const {
    out->clear();
    return false;
}

bool clsPropObj::GetDouble(double* out) const {
    *out = 0.0;
    return false;
}

bool clsPropObj::GetLong(long* out) const {
    *out = 0;
    return false;
}

bool clsPropObj::GetInt(int* out) const {
    *out = 0;
    return false;
}

namespace {

bool Parse(const QString& text, int* out) {
    bool ok = false;
    *out = text.trimmed().toInt(&ok);
    return ok;
}

// Only a finite number: the words for infinities and not-a-number are no value.
bool Parse(const QString& text, double* out) {
    bool ok = false;
    *out = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(*out);
}

// The argument only selects the overload.
QString ParseMessage(int) {
    return QStringLiteral("Please enter an integer.");
}
QString ParseMessage(double) {
    return QStringLiteral("Please enter a number.");
}
QString RangeMessage(int minimum, int maximum) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(minimum).arg(maximum);
}
QString RangeMessage(double minimum, double maximum) {
    return QStringLiteral("Please enter a number between %1 and %2.").arg(minimum).arg(maximum);
}

} // namespace

template <typename T> bool clsPropNumber<T>::StoreText(const QString& text, QString* error) {
    T value{};
    if (!Parse(text, &value)) {
        *error = ParseMessage(T{});
        return false;
    }
    // Both limits are allowed: with a range of 0 to 100, a typed 100 is stored and 101 is refused.
    if (this->m_rangeCheck && (value < m_minimum || value > m_maximum)) {
        *error = RangeMessage(m_minimum, m_maximum);
        return false;
    }
    this->m_current = value;
    return true;
}

// The header declares these two extern, so another T needs its own line here.
template class clsPropNumber<int>;
template class clsPropNumber<double>;

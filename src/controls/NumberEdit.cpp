/*
 * Keeps the text of a line edit a whole number within a range by correcting it on each change. A
 * correction calls setText, which emits textChanged and runs OnTextUpdate again; that second pass
 * finds a valid number and stores it in m_value. Empty text is let through while typing and
 * replaced by the minimum when the focus leaves.
 */
#include "controls/NumberEdit.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <limits>

clsNumberEdit::clsNumberEdit(QWidget* parent) : QLineEdit(parent) {
    // Every change, typed or set, passes the checks; a corrected text comes through again
    // and is then stored as the value.
    connect(this, &QLineEdit::textChanged, this, [this] { OnTextUpdate(); });
}

// The minimum must not exceed the maximum, or no number would pass the check. The text itself is
// not touched until its next change.
void clsNumberEdit::SetRange(int minimum, int maximum, bool beep, bool stripZeros) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_beep = beep;
    m_stripZeros = stripZeros;
    m_value = minimum;
}

int clsNumberEdit::LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Stopping at 2147483648, one above the int maximum, keeps long digit strings from
        // overflowing and still lets the int minimum be reached after negation. The clamp below
        // brings a positive value down to 2147483647.
        number = std::min<long long>(number * 10 + (text[i].unicode() - u'0'),
                                     static_cast<long long>(std::numeric_limits<int>::max()) + 1);
    }
    number = negative ? -number : number;
    return static_cast<int>(std::clamp<long long>(number, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

QString clsNumberEdit::StripLeadingZeros(const QString& text) {
    if (text.size() <= 1) {
        return text;
    }
    qsizetype first = 0;
    while (first < text.size() && !(text[first] >= u'1' && text[first] <= u'9')) {
        ++first;
    }
    // A number typed key by key passes through "-0" on its way to "-05".
    const QString sign = text.startsWith(u'-') ? QStringLiteral("-") : QString();
    // "007" gives "7", "-05" gives "-5" and "000" gives "0".
    return sign + (first == text.size() ? QStringLiteral("0") : text.mid(first));
}

void clsNumberEdit::Beep() {
    if (m_beep) {
        QApplication::beep();
        emit Beeped();
    }
}

void clsNumberEdit::OnTextUpdate() {
    QString current = text();
    if (m_stripZeros) {
        const QString stripped = StripLeadingZeros(current);
        if (stripped != current) {
            setText(stripped); // comes through here again
            setCursorPosition(0);
            return;
        }
    }
    if (current.isEmpty()) {
        // m_value keeps the last valid number while the field is empty.
        return;
    }
    const int number = LeadingNumber(current);
    if (number >= m_minimum && number <= m_maximum) {
        m_value = number;
        return;
    }
    // In a range of 0 to 100, 250 becomes 100 and -5 becomes 0.
    setText(QString::number(number < m_minimum ? m_minimum : m_maximum));
    end(false);
    Beep();
}

void clsNumberEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!text().isEmpty()) {
        return;
    }
    // This also passes through OnTextUpdate, which sets m_value to the minimum.
    setText(QString::number(m_minimum));
    end(false);
    Beep();
    // The field cannot be left empty: the focus comes back.
    QTimer::singleShot(0, this, [this] { setFocus(); });
}

#pragma once
// An edit field for a whole number within a range. While the user types it keeps the text
// inside the range (the nearer bound replaces it, with a beep when asked), removes the
// zeros in front of the number (a leading minus sign stays, so negative numbers can be
// typed), and it cannot be left empty.

#include <QLineEdit>

class clsNumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit clsNumberEdit(QWidget* parent = nullptr);

    // Stores the range and the flags; the value becomes the minimum.
    void SetRange(int minimum, int maximum, bool beep, bool stripZeros);
    int GetValue() const { return m_value; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }

    // The number at the start of a text as the C library reads it: white space, a sign,
    // digits up to the first other character; 0 without digits. Saturates at the int range.
    static int LeadingNumber(const QString& text);
    // The text without the zeros (and other characters) in front of its first digit from 1
    // to 9, a leading minus sign kept; "0" (or "-0") when it has no such digit. Texts of
    // one character stay.
    static QString StripLeadingZeros(const QString& text);

signals:
    // A correction sounded the beep.
    void Beeped();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnTextUpdate();
    void Beep();

    int m_maximum = 100;
    int m_minimum = 0;
    int m_value = 0;
    bool m_beep = false;
    bool m_stripZeros = true;
};

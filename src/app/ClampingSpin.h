#pragma once
// A whole-number edit with spin buttons that takes any number of digits typed and brings
// it into its range when it is read, remembering that it had to. Other characters cannot
// be typed; an emptied edit goes back to its last value. The number is read when the edit
// is left or Enter is pressed, not while it is typed.

#include <QSpinBox>
#include <utility>

class clsClampingSpin : public QSpinBox {
public:
    explicit clsClampingSpin(QWidget* parent = nullptr);

    // Whether the last number read lay outside the range; cleared by reading it.
    bool TakeClamped() { return std::exchange(m_clamped, false); }

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;

private:
    mutable bool m_clamped = false;
};

// A spin for the control id with the range and the value.
clsClampingSpin* MakeClampingSpin(int controlId, int minimum, int maximum, int value,
                                  QWidget* parent);

#pragma once
// A number box with its spin: a whole-number field (clsNumberEdit) and up and down arrows
// that step its value within the same range. The arrow keys in the field step it too.
// The field may be emptied while the user types; Value() is then the last number.

#include "controls/NumberEdit.h"

#include <QWidget>

class QToolButton;

class clsSpinNumberEdit : public QWidget {
    Q_OBJECT

public:
    explicit clsSpinNumberEdit(QWidget* parent = nullptr);

    // The range of the field and its spin; the field's flags are beep on, zeros stripped.
    void SetRange(int minimum, int maximum);
    // Shows the value, kept within the range.
    void SetValue(int value);
    int Value() const { return m_edit->GetValue(); }
    bool IsEmpty() const { return m_edit->text().isEmpty(); }
    clsNumberEdit* Edit() const { return m_edit; }
    void Step(int steps);

signals:
    // The field's text changed (typed, set or stepped).
    void Changed();
    // The field lost the focus.
    void Left();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    clsNumberEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
};

#pragma once
// The format bar's rotation box: a typed angle sets the selection's angle, "+90.0" and
// "-90.0" from the list turn it by that much, "0.0" sets angle 0. Angles are kept within
// -360 to 360 degrees; the view's angle is shown as "%.4g".

#include "layout/FormatControlSink.h"

#include <QComboBox>

class clsNumberCombo : public QComboBox, public FormatControlSink {
    Q_OBJECT

public:
    static constexpr float kLimit = 360.0f;
    static constexpr unsigned kNoneText = 26670; // "(none)"

    explicit clsNumberCombo(QWidget* parent = nullptr);

    // The list: "0.0", "+90.0" and "-90.0", each with its number.
    void FillList();
    // The text as a number, kept within the limits and shown, to the view: relative turns
    // by it, otherwise it becomes the angle.
    void ApplyText(const QString& text, bool relative);

    void EnableControl(bool enable) override { setEnabled(enable); }
    void OnViewNumber(bool none, float value) override;

protected:
    bool event(QEvent* event) override;

private:
    void OnCloseUp(int index);
};

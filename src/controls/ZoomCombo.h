#pragma once
// The format bar's zoom box: the view's zoom steps as "%d%%", and any typed per cent.
// Choices and typed values go to the owner's layout view; while its list is open the box
// ignores what the view reports.

#include "layout/FormatControlSink.h"

#include <QComboBox>

class clsZoomCombo : public QComboBox, public FormatControlSink {
    Q_OBJECT

public:
    explicit clsZoomCombo(QWidget* parent = nullptr);

    // The typed text's leading whole number as the zoom; the text shows it as "%d%%".
    void ApplyText();
    bool IsDropped() const { return m_dropped; }

    void EnableControl(bool enable) override { setEnabled(enable); }
    // Fills the list from the view's zoom steps at the first call; selects the step or,
    // for another per cent, shows it as text with nothing selected.
    void OnViewZoom(int percent) override;

    void showPopup() override;
    void hidePopup() override;

protected:
    bool event(QEvent* event) override;

private:
    bool m_dropped = false;
};

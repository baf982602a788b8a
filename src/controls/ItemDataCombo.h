#pragma once
// A colour box of a format bar: its list holds the shared colours as item data; a choice is
// sent to the owner's layout view with the box's owner message (Fill Color or Line Color),
// and the view's colour selects the matching item (none when the targets differ).

#include "layout/FormatControlSink.h"
#include "objects/properties/IconDrawCombo.h"

class clsItemDataCombo : public clsIconDrawCombo, public FormatControlSink {
    Q_OBJECT

public:
    static constexpr unsigned kNoMessage = 0xFFFFFFFFu;

    explicit clsItemDataCombo(QWidget* parent = nullptr);

    void SetOwnerMessage(unsigned message) { m_message = message; }
    unsigned OwnerMessage() const { return m_message; }
    bool IsDropped() const { return m_dropped; }

    void EnableControl(bool enable) override { setEnabled(enable); }
    void OnViewColor(bool mixed, platform::COLORREF color) override;

    void showPopup() override;
    void hidePopup() override;

private:
    unsigned m_message = kNoMessage;
    bool m_dropped = false;
};

#pragma once
// The base of the font boxes of a format bar: an editable box whose items may carry a font
// entry, with its text found among the items exactly or by its beginning. Focus changes and
// the list closing are signalled for the bar, which talks to the view for both boxes.

#include "controls/FontEntry.h"

#include <QComboBox>
#include <memory>
#include <vector>

class clsLocalCombo : public QComboBox {
    Q_OBJECT

public:
    explicit clsLocalCombo(QWidget* parent = nullptr);

    // The current item's text, or the typed text when no item is current.
    QString GetTheText() const;
    // Selects the item with the text (exact, else the first that begins with it); without
    // one, clears the selection and shows the text.
    void SetTheText(const QString& text, bool exact);
    // The longest text the field takes.
    void LimitText(int limit);
    int TextLimit() const { return m_limit; }

signals:
    void FocusIn();
    void FocusOut();
    void ClosedUp();
    // A key the bar handles: Tab, Return or Escape (see BarComboKey).
    void KeyHandled(int key);

public:
    void hidePopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

    std::vector<std::unique_ptr<clsFontEntry>> m_entries;

private:
    int m_limit = 0;
};

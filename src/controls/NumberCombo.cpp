/*
 * Turns typed or listed angles into rotation calls on the layout view and shows the view's angle
 * in return. Keys and list choices both end in ApplyText, which limits the number, displays it and
 * sends it. OnViewNumber works the other way and holds back while the user is busy in the box.
 */
#include "controls/NumberCombo.h"

#include "controls/BarComboKeys.h"
#include "layout/LumenView.h"
#include "platform/StringTable.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The number at the start of the text as the C library reads it; 0 without one.
float LeadingFloat(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    const float value = std::strtof(bytes.constData(), nullptr);
    // The C library also reads the word "nan" as a number; it would pass through std::clamp
    // unchanged and reach the view.
    return std::isnan(value) ? 0.0f : value;
}

} // namespace

clsNumberCombo::clsNumberCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int index) { OnCloseUp(index); });
}

void clsNumberCombo::FillList() {
    clear();
    for (const char* text : {"0.0", "+90.0", "-90.0"}) {
        addItem(QString::fromLatin1(text), LeadingFloat(QString::fromLatin1(text)));
    }
    setCurrentIndex(-1);
}

void clsNumberCombo::OnCloseUp(int index) {
    if (index >= 0) {
        const QString text = itemText(index);
        const float value = LeadingFloat(text);
        // The text was copied first because clearing the item empties the field.
        setCurrentIndex(-1);
        if (OwnerLayoutView(this) != nullptr) {
            FocusOwnerView(this);
            // "+90.0" turns by 90, while "0.0" is not relative and sets the angle to 0.
            ApplyText(text, value != 0.0f);
        }
    }
    FocusOwnerView(this);
}

void clsNumberCombo::ApplyText(const QString& text, bool relative) {
    // An infinite value is kept within the limits like any other.
    const float value = std::clamp(LeadingFloat(text), -kLimit, kLimit);
    // Typing 400 shows and sends 360.
    setEditText(QString::asprintf("%g", static_cast<double>(value)));
    if (clsLumenView* view = OwnerLayoutView(this)) {
        view->OnRotationAngle(relative, value);
    }
}

void clsNumberCombo::OnViewNumber(bool none, float value) {
    // An update from the view must not overwrite a half-typed angle.
    if ((view() != nullptr && view()->isVisible()) || hasFocus()) {
        return;
    }
    QString wanted;
    if (!isEnabled() || none) {
        wanted = none ? platform::StringTable::Text(kNoneText) : QString();
    } else {
        wanted = QString::asprintf("%.4g", static_cast<double>(value));
    }
    if (currentText() != wanted) {
        setEditText(wanted);
    }
}

bool clsNumberCombo::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        HandleValueComboKey(
            *this, *static_cast<QKeyEvent*>(event), [this] { ApplyText(currentText(), false); },
            [this] { focusNextChild(); })) {
        return true;
    }
    return QComboBox::event(event);
}

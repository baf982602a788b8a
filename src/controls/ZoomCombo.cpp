/*
 * Links an editable list of zoom steps with the owner's layout view in both directions. A chosen
 * step or a typed number goes out through OnZoomMessage, and the view's own zoom comes in through
 * OnViewZoom. The dropped flag is set before the popup opens and cleared after it closes, so a
 * report from the view cannot move the selection in between.
 */
#include "controls/ZoomCombo.h"

#include "controls/BarComboKeys.h"
#include "controls/NumberEdit.h"
#include "layout/LumenView.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
QString PerCentText(int percent) {
    return QString::asprintf("%d%%", percent);
}
} // namespace

clsZoomCombo::clsZoomCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // This signal comes from the user's choice only. The selection OnViewZoom makes in code does
    // not raise it, so a zoom the view reports is not sent back.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (clsLumenView* view = OwnerLayoutView(this)) {
            view->OnZoomMessage(itemData(index).toInt());
        }
    });
}

void clsZoomCombo::ApplyText() {
    const int percent = clsNumberEdit::LeadingNumber(lineEdit()->text());
    setEditText(PerCentText(percent));
    if (clsLumenView* view = OwnerLayoutView(this)) {
        view->OnZoomMessage(percent);
    }
}

void clsZoomCombo::OnViewZoom(int percent) {
    if (m_dropped) {
        return;
    }
    if (count() == 0) {
        if (clsLumenView* view = OwnerLayoutView(this)) {
            for (int level : view->GetZoomList()) {
                addItem(PerCentText(level), level);
            }
        }
    }
    const int index = findData(percent);
    if (index >= 0) {
        if (index != currentIndex()) {
            setCurrentIndex(index);
        }
    } else if (currentIndex() >= 0) {
        setCurrentIndex(-1);
        setEditText(PerCentText(percent));
    }
}

void clsZoomCombo::showPopup() {
    m_dropped = true;
    QComboBox::showPopup();
}

void clsZoomCombo::hidePopup() {
    QComboBox::hidePopup();
    m_dropped = false;
    FocusOwnerView(this);
}

bool clsZoomCombo::event(QEvent* event) {
    // Keys are offered to the shared helper before the combo box sees them; those it does not take
    // go on to the base class.
    if (event->type() == QEvent::KeyPress &&
        HandleValueComboKey(
            *this, *static_cast<QKeyEvent*>(event), [this] { ApplyText(); },
            [this] { focusNextChild(); })) {
        return true;
    }
    return QComboBox::event(event);
}

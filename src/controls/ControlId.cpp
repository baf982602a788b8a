/*
 * Stores a widget's id as a dynamic property, so a plain widget can carry one without a class of
 * its own.
 */
#include "controls/ControlId.h"

#include <QVariant>
#include <QWidget>

namespace {
const char* const kControlIdProperty = "controlId";
} // namespace

void SetControlId(QWidget* control, int id) {
    control->setProperty(kControlIdProperty, id);
}

int ControlId(const QWidget* control) {
    const QVariant id = control->property(kControlIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

QWidget* FindControlById(const QWidget* parent, int id) {
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* child : children) {
        // Searching for 0 finds the first widget without an id.
        if (ControlId(child) == id) {
            return child;
        }
    }
    return nullptr;
}

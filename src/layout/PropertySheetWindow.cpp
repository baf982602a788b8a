/*
 * Creates property sheet windows through one factory shared by the whole program; installing
 * another replaces it.
 */
#include "layout/PropertySheetWindow.h"

namespace {
PropertySheetWindow::Factory& InstalledFactory() {
    static PropertySheetWindow::Factory factory;
    return factory;
}
} // namespace

void PropertySheetWindow::InstallFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}

PropertySheetWindow* PropertySheetWindow::Create(QWidget* parent) {
    const Factory& factory = InstalledFactory();
    // Null until a factory has been installed, so callers must check.
    return factory ? factory(parent) : nullptr;
}

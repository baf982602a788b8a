/*
 * Creates the docking bar that holds the property sheet's dialog and publishes it in the framework
 * globals, where it stays until its destructor withdraws it.
 */
#include "propsheet/PropSheetBar.h"

#include "layout/FrameworkGlobals.h"
#include "platform/StringTable.h"

#include <QDialog>
#include <QMainWindow>

namespace {
constexpr unsigned kCaptionText = 40300; // "Property Sheet"
} // namespace

clsPropSheetBar::clsPropSheetBar(QWidget* parent) : clsDockDialogBar(parent) {}

clsPropSheetBar::~clsPropSheetBar() {
    PropertySheetBar*& registered = clsFrameworkGlobals::Get().m_pPropSheetBar;
    // A bar that failed creation or was since replaced must not clear another bar's entry.
    if (registered == this) {
        registered = nullptr;
    }
}

PropertySheetWindow* clsPropSheetBar::GetSheet() const {
    // The cast gives null both without a dialog and for a dialog that is no PropertySheetWindow.
    return dynamic_cast<PropertySheetWindow*>(Dialog());
}

void clsPropSheetBar::SetSheet(PropertySheetWindow* sheet) {
    SetDialog(sheet ? qobject_cast<QDialog*>(sheet->Window()) : nullptr);
}

clsPropSheetBar* CreatePropertySheetBar(QMainWindow* frame) {
    auto* bar = new clsPropSheetBar(frame);
    if (!bar->Create(platform::StringTable::Text(kCaptionText), frame, clsPropSheetBar::kBarSize,
                     true, clsPropSheetBar::kBarId, clsSizingControlBar::kAlignTop)) {
        delete bar;
        return nullptr;
    }
    clsFrameworkGlobals::Get().m_pPropSheetBar = bar;
    return bar;
}

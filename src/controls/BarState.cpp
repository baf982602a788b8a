#include "controls/BarState.h"

#include "platform/Settings.h"

#include <QMainWindow>

namespace {
const QString kDockStateValue = QStringLiteral("DockState");
// Raised whenever the program's set of bars changes, so an older state is not applied.
constexpr int kLayoutVersion = 1;
} // namespace

void SaveDockState(const QMainWindow& frame, const QString& section) {
    platform::Settings::SetValue(section, kDockStateValue, frame.saveState(kLayoutVersion));
}

bool LoadDockState(QMainWindow& frame, const QString& section) {
    const auto stored = platform::Settings::Value(section, kDockStateValue);
    if (!stored || stored->typeId() != QMetaType::QByteArray) {
        return false;
    }
    // The main window checks the whole state before it moves any bar.
    return frame.restoreState(stored->toByteArray(), kLayoutVersion);
}

#pragma once
// What the benchmark programs that run the program as a user does have in common: settings
// of their own in a temporary folder, the offscreen platform, and options stored before the
// program starts.

#include "platform/Settings.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace bench {

// Before the application object is made: the settings go to a folder that is removed
// afterwards, and without a platform named the windows are drawn offscreen.
class OwnSettings {
public:
    OwnSettings() {
        qputenv("XDG_CONFIG_HOME", m_home.path().toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }

private:
    QTemporaryDir m_home;
};

// An option as the next start of the program reads it.
inline void StoreOption(const char* name, const QVariant& value) {
    platform::Settings::SetValue(QStringLiteral("Options"), QString::fromUtf8(name), value);
}

} // namespace bench

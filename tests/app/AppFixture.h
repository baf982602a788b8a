#pragma once
// A clean slate for tests of the application object: no stored options, no bar places or
// sizes, no settings file.

#include "app/OrvexApp.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean() {
        platform::Settings::Store().remove(QStringLiteral("Options"));
        platform::Settings::Store().remove(QStringLiteral("Recent File List"));
        ForgetBarLayout();
        clsOrvexApp app; // never loads, so never saves
        const QString path = app.SettingFilePath();
        QFile::remove(path);
        QDir(path).removeRecursively();
    }
    // No bar places or sizes kept from an earlier run.
    static void ForgetBarLayout() {
        QSettings& store = platform::Settings::Store();
        for (const QString& group : store.childGroups()) {
            if (group.startsWith(QStringLiteral("Bar"))) {
                store.remove(group);
            }
        }
    }
    static void Store(const char* name, const QVariant& value) {
        platform::Settings::SetValue(QStringLiteral("Options"), QString::fromUtf8(name), value);
    }
    static std::optional<QVariant> Stored(const char* name) {
        return platform::Settings::Value(QStringLiteral("Options"), QString::fromUtf8(name));
    }
    static void WriteSettingFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

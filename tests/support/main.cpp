// Test main: an offscreen QApplication, and a temporary home and configuration folder
// for the whole run so that no test reads or writes the user's real settings.

#include "platform/UrlOpener.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) {
        return 2;
    }
    const QByteArray root = home.path().toLocal8Bit();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orlend-soft"));
    QApplication::setApplicationName(QStringLiteral("Quillaret"));
    ::testing::AddGlobalTestEnvironment(new testsupport::ScriptedPromptsEnvironment);
    // Nothing is handed to the desktop: a test that opens a page installs its own opener.
    platform::SetUrlOpener([](const QUrl& url) {
        ADD_FAILURE() << "unexpected page opened: " << url.toString().toStdString();
        return false;
    });
    return RUN_ALL_TESTS();
}

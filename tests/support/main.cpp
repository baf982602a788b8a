// Test main: an offscreen QApplication, and a temporary home, configuration and temporary
// files folder for the whole run so that no test reads or writes the user's real settings.

#include "platform/SaveFile.h"
#include "platform/UrlOpener.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

int main(int argc, char** argv) {
    platform::IgnoreFileSizeSignal();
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
    // Temporary files too, so that test programs running side by side never see each
    // other's (a test may check that it left none behind); open to every user like the
    // system's folder, as the tests that save as an ordinary user need.
    if (!QDir(home.path()).mkpath(QStringLiteral("tmp")) || ::chmod(root.constData(), 0711) != 0 ||
        ::chmod((root + "/tmp").constData(), 01777) != 0) {
        return 2;
    }
    qputenv("TMPDIR", root + "/tmp");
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

// Renders named scenes of the program into PNG files, for a person to look at:
//   quillaret_screenshots --out DIR [--suffix @2x] [NAME...]
// Without names every scene is rendered, each from fresh settings. Run under a real display
// server (Xvfb), with QT_SCALE_FACTOR=2 for the 200 % pictures.

#include "Scene.h"
#include "platform/SaveFile.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <set>

namespace screenshots {

std::vector<Scene>& Scenes() {
    static std::vector<Scene> scenes;
    return scenes;
}

bool AddScene(std::string name, std::function<std::unique_ptr<QWidget>()> make) {
    Scenes().push_back({std::move(name), std::move(make)});
    return true;
}

} // namespace screenshots

namespace {

// What one scene stored (options, bar places, the toolbox's columns, the settings file)
// is forgotten before the next one starts.
void ForgetSettings(const QString& configFolder) {
    platform::Settings::Store().clear();
    platform::Settings::Store().sync();
    QDir(configFolder).removeRecursively();
}

} // namespace

int main(int argc, char** argv) {
    platform::IgnoreFileSizeSignal();
    // The scenes never read or write the user's settings.
    QTemporaryDir home;
    const QString configFolder = home.path() + QStringLiteral("/config");
    qputenv("XDG_CONFIG_HOME", configFolder.toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orlend-soft"));
    QApplication::setApplicationName(QStringLiteral("Quillaret"));
    QString out = QStringLiteral("build/screenshots");
    QString suffix;
    std::set<std::string> wanted;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--out") && i + 1 < args.size()) {
            out = args[++i];
        } else if (args[i] == QStringLiteral("--suffix") && i + 1 < args.size()) {
            suffix = args[++i];
        } else {
            wanted.insert(args[i].toStdString());
        }
    }
    QDir().mkpath(out);
    int failures = 0;
    for (const screenshots::Scene& scene : screenshots::Scenes()) {
        if (!wanted.empty() && !wanted.contains(scene.name)) {
            continue;
        }
        ForgetSettings(configFolder);
        std::unique_ptr<QWidget> window = scene.make();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            std::fprintf(stderr, "%s: the window was not shown\n", scene.name.c_str());
            ++failures;
            continue;
        }
        QTest::qWait(200);
        const QString file = QDir(out).filePath(QString::fromStdString(scene.name) + suffix +
                                                QStringLiteral(".png"));
        if (!window->grab().save(file)) {
            std::fprintf(stderr, "%s: could not write %s\n", scene.name.c_str(), qPrintable(file));
            ++failures;
            continue;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return failures == 0 ? 0 : 1;
}

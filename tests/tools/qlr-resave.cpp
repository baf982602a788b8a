// qlr-resave IN OUT: opens an animation file with the program's own document code and saves
// it as a version-400 file to OUT. Exit 0 when OUT was written; 1, with the program's message
// on stderr and OUT untouched, when IN cannot be opened or OUT cannot be written; 2 for a
// wrong command line.

#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "platform/SaveFile.h"
#include "platform/Serializable.h"
#include "platform/StderrPrompts.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    platform::IgnoreFileSizeSignal();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: qlr-resave IN OUT\n");
        return 2;
    }
    platform::RegisterArchivedClasses();
    platform::StderrPrompts prompts;
    // The options start as shipped; this program neither reads nor saves the user's.
    clsOrvexApp orvex;
    clsOrvex animation;
    if (!animation.OnOpenDocument(arguments[1]) || !animation.OnSaveDocument(arguments[2])) {
        return 1;
    }
    return 0;
}

#include "app/OrvexApp.h"
#include "controls/IconSet.h"
#include "platform/Serializable.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Every window of the program shows the program's icon; the desktop entry names the
    // same icon in the icon theme.
    QApplication::setWindowIcon(clsIconSet::ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("quillaret"));
    platform::RegisterArchivedClasses();
    // Saves the options when it goes, after the event loop has ended.
    clsOrvexApp orvex;
    if (!orvex.InitInstance(QApplication::arguments().mid(1))) {
        return 1;
    }
    return QApplication::exec();
}

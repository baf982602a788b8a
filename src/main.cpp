#include "app/OrvexApp.h"
#include "platform/Serializable.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::RegisterArchivedClasses();
    // Saves the options when it goes, after the event loop has ended.
    clsOrvexApp orvex;
    if (!orvex.InitInstance(QApplication::arguments().mid(1))) {
        return 1;
    }
    return QApplication::exec();
}

#include "app/MainFrame.h"
#include "platform/Serializable.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orlend-soft"));
    QApplication::setApplicationName(QStringLiteral("Quillaret"));
    platform::RegisterArchivedClasses();
    clsMainFrame frame;
    frame.show();
    return QApplication::exec();
}

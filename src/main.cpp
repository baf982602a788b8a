#include "app/MainFrame.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orlend-soft"));
    QApplication::setApplicationName(QStringLiteral("Quillaret"));
    clsMainFrame frame;
    frame.show();
    return QApplication::exec();
}

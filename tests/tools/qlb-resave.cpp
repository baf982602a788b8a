// qlb-resave IN OUT: opens a library file with the program's own reader and saves it
// whole to OUT. Exit 0 on success; 1, with the reason on standard error, when IN cannot
// be read or OUT cannot be written; 2 on wrong arguments.

#include "library/Catalog.h"
#include "platform/ArchiveError.h"
#include "platform/SaveFile.h"
#include "platform/Serializable.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    platform::IgnoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        err << "usage: qlb-resave IN OUT\n";
        return 2;
    }
    platform::RegisterArchivedClasses();
    clsCatalog library;
    QString reason;
    if (library.OpenLibraryFile(args[1], &reason) != 0) {
        err << "qlb-resave: " << args[1] << ": " << reason << '\n';
        return 1;
    }
    try {
        if (library.SaveAs(args[2]) != 0) {
            err << "qlb-resave: " << args[2] << ": the file cannot be created\n";
            return 1;
        }
    } catch (const platform::FileError& e) {
        err << "qlb-resave: " << e.Message() << '\n';
        return 1;
    }
    return 0;
}

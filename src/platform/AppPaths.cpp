/*
 * Works out the program's folders from the executable's location and Qt's standard paths, ending
 * each with a slash.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {
namespace {

QString WithSlash(QString folder) {
    if (!folder.endsWith(u'/')) {
        folder.append(u'/');
    }
    return folder;
}

} // namespace

QString DataFolder() {
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString installed = bin.absoluteFilePath(QStringLiteral("../share/quillaret"));
    // The installed folder wins if it exists, else the compiled-in path is used. A program in
    // /usr/bin gets /usr/share/quillaret/.
    if (QFileInfo(installed).isDir()) {
        return WithSlash(QDir::cleanPath(installed));
    }
    return WithSlash(QStringLiteral(QUILLARET_DATA_DIR));
}

QString ConfigFolder() {
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString UserDataFolder() {
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

} // namespace platform

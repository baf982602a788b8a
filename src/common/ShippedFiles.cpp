/*
 * Maps a file below the program folder to the same relative place below the user's data folder,
 * and prefers that copy once it exists; no copy is made here.
 */
#include "common/ShippedFiles.h"

#include "common/FileUtil.h"
#include "common/ProgramEnvironment.h"
#include "platform/AppPaths.h"

#include <QFileInfo>

QString UserCopyOfShippedFile(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    // The closing slash keeps a sibling folder whose name merely begins the same from matching.
    const QString shipped = ResolvedFilePath(ProgramEnvironment::Get().ProgramFolder()) + u'/';
    const QString file = ResolvedFilePath(path);
    if (!file.startsWith(shipped)) {
        return {};
    }
    return platform::UserDataFolder() + file.mid(shipped.size());
}

QString FileToOpen(const QString& path) {
    const QString copy = UserCopyOfShippedFile(path);
    return !copy.isEmpty() && QFileInfo::exists(copy) ? copy : path;
}

/*
 * Gives the library code seeks and disk writes that raise an error instead of returning one. Seek
 * and write failures go through Failed, which adds the file name.
 */
#include "library/LibraryFileAccess.h"

#include "platform/ArchiveError.h"
#include "platform/SaveFile.h"

#include <QFileDevice>
#include <cerrno>
#include <unistd.h>

namespace libraryfile {
namespace {

[[noreturn]] void Failed(QIODevice& device, const QString& reason) {
    // A device that is not a file, such as a buffer, is reported with an empty name.
    auto* file = qobject_cast<QFileDevice*>(&device);
    throw platform::FileError(file ? file->fileName() : QString(), reason);
}

} // namespace

void Damaged(const QString& why) {
    throw platform::ArchiveError(platform::ArchiveError::Kind::generic, why);
}

void SeekOrFail(QIODevice& device, qint64 offset) {
    if (!device.seek(offset)) {
        Failed(device, device.errorString());
    }
}

uint32_t SeekToEnd(QIODevice& device) {
    const qint64 end = device.size();
    // Offsets must fit 32 bits: an end of 4294967295 passes, one more fails.
    if (end > qint64{UINT32_MAX}) {
        Failed(device, QStringLiteral("the library file is too large"));
    }
    SeekOrFail(device, end);
    return static_cast<uint32_t>(end);
}

void SyncToDisk(QIODevice& device) {
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (file == nullptr) {
        return;
    }
    // Qt's own buffer has to reach the system first, since fsync covers only what the system
    // already holds.
    if (!file->flush()) {
        Failed(device, platform::WriteFailureReason(device));
    }
    if (file->handle() >= 0 && ::fsync(file->handle()) != 0) {
        Failed(device, qt_error_string(errno));
    }
}

} // namespace libraryfile

#pragma once
// Positioning in a library file and pushing it to the disk, shared by the library and
// its items.

#include <QString>
#include <cstdint>

class QIODevice;

namespace libraryfile {

// Raises platform::ArchiveError: the file is damaged.
[[noreturn]] void Damaged(const QString& why);
// Seeks, raising platform::FileError when the device cannot.
void SeekOrFail(QIODevice& device, qint64 offset);
// Seeks to the end and returns it; FileError past the offsets the format can hold.
uint32_t SeekToEnd(QIODevice& device);
// Pushes what was written to the file and on to the disk, so that what is written
// after it cannot reach the disk first. Nothing for devices that are not files.
void SyncToDisk(QIODevice& device);

} // namespace libraryfile

#pragma once
// Writing files safely: a write past the file-size limit that fails instead of ending the
// process, finishing a file written through QSaveFile, whether this user may write an
// existing file, the system's reason when a write stops short, and a damaged file kept
// out of the way of the file that replaces it.

#include <QString>

class QIODevice;
class QSaveFile;

namespace platform {

// Makes a write past the file-size limit of the user's session (`ulimit -f`) fail with
// "File too large", which the writer reports and survives, instead of raising the signal
// that ends the process by default. Every program that writes files calls it first.
void IgnoreFileSizeSignal();

// Pushes what is still buffered to the file and, only when every byte reached it and the
// target (when it exists) may be written by this user, replaces the target with the new
// file. QSaveFile::commit() alone does not notice a write that fails while its buffer is
// flushed (a full disk), and would put a cut file in place of the old one; and since it
// renames the new file over the target, it would replace a read-only file too. On failure
// the target is left as it was, the new file is thrown away when the QSaveFile is
// destroyed, and reason (when given) says why in the system's words.
bool CommitSaveFile(QSaveFile& file, QString* reason = nullptr);

// Why this user may not write the existing file at the path ("Permission denied",
// "Read-only file system"); empty when it may, or when there is no such file.
QString WriteDenied(const QString& path);

// Why the last write to the device stopped short, in the system's words ("No space left
// on device", "File too large"). Qt reports a write cut short by a full disk or a file
// size limit as "Unknown error"; for a file the answer is heard by writing one byte past
// its end, which is cut off again when the system takes it.
QString WriteFailureReason(QIODevice& device);

// Moves a damaged file beside itself under a name of its own, so that the file written in
// its place does not replace it unseen: ".damaged" added to its name, or ".damaged-2",
// ".damaged-3" ... when that is taken. The new path; empty when the file could not be moved.
QString SetDamagedFileAside(const QString& path);

} // namespace platform

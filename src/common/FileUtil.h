#pragma once
// File checks, copying, deletion, temporary names and plain text output.

#include <QString>
#include <cstdint>

class QIODevice;

// True when the file exists; otherwise, when asked, the "File doesn't exist." message.
bool CheckFileExists(const QString& path, bool report);
// For a read-only file: asks whether to make it writable and does so on Yes; true in both
// cases. False at once for a missing or writable file.
bool ConfirmMakeWritable(const QString& path);
// Deletes the file; on failure, when asked, the message "File access denied.".
bool RemoveFile(const QString& path, bool report);
// Copies the source's bytes to the destination (replaced only once fully written); false
// after a message naming the file that failed.
bool CopyFileContents(const QString& source, const QString& destination);
// The path with links, "." and ".." resolved, which two spellings of one file share; for a
// file that is not there, its cleaned absolute path.
QString ResolvedFilePath(const QString& path);

// The first counter that is tried no more: the temporary-path search gives up there.
inline constexpr int kMaxTempFileCounter = 1000000;
// A path in the temporary folder, "QLR" + counter + extension (with its dot), naming no
// existing file. When every counter below the limit is taken: the cannot-create-temporary-
// files message, the output left empty and false.
bool MakeTempFilePath(QString& out, const QString& extension,
                      int counterLimit = kMaxTempFileCounter);
// Creates a new empty file with a unique name in the temporary folder; its path goes to
// out. False with out empty when none can be made.
bool MakeTempFileName(QString& out);

// Text output: the text's UTF-8 bytes, WriteTextLine adding CR LF.
void WriteText(QIODevice* out, const QString& text);
void WriteTextLine(QIODevice* out, const QString& text);
// Writes count CR LF pairs (none for 0 or less).
void WriteCrLf(QIODevice* out, int count);
// The low byte, then the high byte; false when the write failed.
bool WriteWordLE(uint16_t value, QIODevice* out);

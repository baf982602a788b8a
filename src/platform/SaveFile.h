#pragma once
// Finishing a file written through QSaveFile.

class QSaveFile;

namespace platform {

// Pushes what is still buffered to the file and, only when every byte reached it, replaces
// the target with the new file. QSaveFile::commit() alone does not notice a write that
// fails while its buffer is flushed (a full disk), and would put a cut file in place of the
// old one. On failure the target is left as it was, the file's errorString() says why,
// and the new file is thrown away when the QSaveFile is destroyed.
bool CommitSaveFile(QSaveFile& file);

} // namespace platform

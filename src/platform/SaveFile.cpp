#include "platform/SaveFile.h"

#include <QSaveFile>

namespace platform {

bool CommitSaveFile(QSaveFile& file) {
    // Not committed, the new file is removed when the QSaveFile goes, and errorString()
    // keeps the failed write's reason.
    return file.flush() && file.commit();
}

} // namespace platform

#include "platform/SaveFile.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

bool CommitSaveFile(QSaveFile& file, QString* reason) {
    QString why;
    if (!file.flush()) {
        // Not committed, the new file is removed when the QSaveFile goes.
        why = WriteFailureReason(file);
    } else {
        why = WriteDenied(file.fileName());
        if (why.isEmpty() && !file.commit()) {
            why = file.errorString();
        }
    }
    if (reason != nullptr) {
        *reason = why;
    }
    return why.isEmpty();
}

QString WriteDenied(const QString& path) {
    // With the effective ids, which are the ids the file system checks against.
    const QByteArray name = QFile::encodeName(path);
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) {
        return {};
    }
    return qt_error_string(errno);
}

QString WriteFailureReason(QIODevice& device) {
    const QString said = device.errorString();
    auto* file = qobject_cast<QFileDevice*>(&device);
    struct stat status {};
    if (file == nullptr || file->handle() < 0 || ::fstat(file->handle(), &status) != 0) {
        return said;
    }
    const char probe = 0;
    if (::pwrite(file->handle(), &probe, 1, status.st_size) < 0) {
        return qt_error_string(errno);
    }
    // The system took the byte: whatever stopped the write has passed.
    if (::ftruncate(file->handle(), status.st_size) != 0) {
        return qt_error_string(errno);
    }
    return said;
}

QString SetDamagedFileAside(const QString& path) {
    // A name that is taken is left alone: rename never replaces a file.
    for (int n = 1; n < 1000; ++n) {
        const QString aside =
            path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        if (QFile::exists(aside)) {
            continue;
        }
        return QFile::rename(path, aside) ? aside : QString();
    }
    return {};
}

} // namespace platform

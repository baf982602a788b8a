#include "platform/ArchiveError.h"

namespace platform {

ArchiveError::ArchiveError(Kind kind, const QString& detail)
    : std::runtime_error(detail.toStdString()), m_kind(kind) {}

QString ArchiveError::Message() const {
    // What a user can tell from it: the details of the reading (byte counts, class names,
    // indices) say nothing to them.
    switch (m_kind) {
    case Kind::endOfFile:
        return QStringLiteral(
            "The file ends before all that it holds could be read: it was cut short or it is "
            "damaged.");
    case Kind::badIndex:
        return QStringLiteral(
            "The file is damaged: a part of it refers to another part that is not there.");
    case Kind::badClass:
        return QStringLiteral("The file holds something this program does not know: it is "
                              "damaged, or it is not a file of this kind.");
    case Kind::badSchema:
        return QStringLiteral(
            "The file was written by a version of the program that this one cannot read.");
    case Kind::generic:
        break;
    }
    // Damage found by the file's own checks, which say what is wrong.
    const QString detail = QString::fromStdString(what());
    return detail.isEmpty() ? QStringLiteral("The file is damaged.")
                            : QStringLiteral("The file is damaged: %1.").arg(detail);
}

FileError::FileError(const QString& path, const QString& reason)
    : std::runtime_error(reason.toStdString()), m_path(path) {}

QString FileError::Message() const {
    const QString reason = QString::fromStdString(what());
    if (m_path.isEmpty()) {
        return QStringLiteral("A file could not be accessed: %1").arg(reason);
    }
    return QStringLiteral("The file %1 could not be accessed: %2").arg(m_path, reason);
}

} // namespace platform

#include "platform/ArchiveError.h"

namespace platform {

ArchiveError::ArchiveError(Kind kind, const QString& detail)
    : std::runtime_error(detail.toStdString()), m_kind(kind) {}

QString ArchiveError::Message() const {
    switch (m_kind) {
    case Kind::endOfFile:
        return QStringLiteral("Unexpected end of file.");
    case Kind::badIndex:
        return QStringLiteral("The file is damaged (bad index).");
    case Kind::badClass:
        return QStringLiteral("The file is damaged (unknown or unexpected kind of object).");
    case Kind::badSchema:
        return QStringLiteral("The file was written by an incompatible version of the program.");
    case Kind::generic:
        break;
    }
    return QStringLiteral("The file is damaged.");
}

QString ArchiveError::Explained() const {
    const QString detail = QString::fromStdString(what());
    return detail.isEmpty() ? Message() : QStringLiteral("%1 (%2)").arg(Message(), detail);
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

#pragma once
// Failures of stored data: damaged or unreadable archives and failed file access.

#include <QString>
#include <stdexcept>

namespace platform {

class ArchiveError : public std::runtime_error {
public:
    enum class Kind { generic, endOfFile, badIndex, badClass, badSchema };

    ArchiveError(Kind kind, const QString& detail);
    Kind kind() const { return m_kind; }
    // What is wrong with the file, in the user's words; the details given with damage of
    // the generic kind are said too.
    QString Message() const;

private:
    Kind m_kind;
};

class FileError : public std::runtime_error {
public:
    FileError(const QString& path, const QString& reason);
    const QString& Path() const { return m_path; }
    QString Message() const;

private:
    QString m_path;
};

} // namespace platform

#pragma once
// The settings file "Quillaret.qst": the folder histories and the open libraries, stored
// in the archive format after a tag, the maker's web address and a spare string.

#include <QStringList>
#include <optional>

struct OrvexOptions;
class QIODevice;

namespace SettingFile {

// The lists the file holds, in file order.
struct Lists {
    QStringList bookDirHistory;
    QStringList pictureDirHistory;
    QStringList libraryDirHistory;
    QStringList openLibraries;
};

inline constexpr const char* kFileName = "Quillaret.qst";

// Writes the file's fields to a device open for writing.
void Write(QIODevice* device, const OrvexOptions& options);
// Reads the file's fields from a device open for reading; nothing, with what is wrong in the
// user's words in why when asked, when the file is damaged (cut short, or counts and
// lengths beyond its size).
std::optional<Lists> Read(QIODevice* device, QString* why = nullptr);

} // namespace SettingFile

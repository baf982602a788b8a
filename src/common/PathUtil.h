#pragma once
// Splitting paths into folder, file name and extension. Both '/' and '\' separate folders,
// so paths from stored files and settings written on other systems split the same way.
// The case of a path is never changed; extensions are lower-cased for comparison only.

#include <QString>

bool IsPathSeparator(QChar c);

// The path up to and including its last separator; the whole path when it has none or
// the separator is its first character.
QString GetFolderOfPath(const QString& path);
// The part after the last separator; the whole path when it has none or the separator is
// its first character.
QString GetFileNameOfPath(const QString& path);
// The file name's extension from its last dot, dot included, lower-cased and cut to four
// characters (".jpeg" -> ".jpe"); empty when the file name has no dot. Dots in folder
// names do not count.
QString GetLowerExtension(const QString& path);
// The file name without its last extension; empty when the file name has no dot.
QString GetPathBaseName(const QString& path);
// Appends ".gif" unless the path already ends in a ".gif" extension; true when appended.
bool EnsureGifExtension(QString& path);
// Appends the lower-cased extension (with its dot) unless the path already has it; true
// when appended.
bool EnsureFileExtension(QString& path, const QString& extension);

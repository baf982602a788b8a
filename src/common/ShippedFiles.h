#pragma once
// Files the program ships in its data folder (the sample library) never change: a user who
// changes one changes a copy of it, kept at the same place below the user's data folder and
// opened in its place from then on.

#include <QString>

// Where the user's copy of the file goes when the file is one the program ships; empty for
// any other file.
QString UserCopyOfShippedFile(const QString& path);
// The file to open for the path: the user's copy of a shipped file once there is one,
// else the path itself.
QString FileToOpen(const QString& path);

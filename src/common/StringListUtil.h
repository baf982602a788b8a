#pragma once
// Lists of strings kept by the program (folder histories, open libraries). Comparisons
// are exact and case-sensitive.

#include <QString>
#include <QStringList>

// The longest list AddUniqueString keeps.
inline constexpr qsizetype kMaxUniqueStrings = 10;

// Appends the text unless it is empty or already listed; a full list drops its oldest
// (first) entry first. True when the text was added.
bool AddUniqueString(QStringList& list, const QString& text);
// Removes the first entry equal to the text; true when there was one.
bool RemoveString(QStringList& list, const QString& text);
// The text before its first carriage return; the whole text when it has none or starts
// with one.
QString GetFirstLine(const QString& text);

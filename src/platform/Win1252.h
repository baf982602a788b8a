#pragma once
// Windows-1252 text: the 8-bit character set of stored texts. Qt 6 has no codec
// for it, so the table is our own.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Every byte maps to one character; the five unassigned bytes map to U+0081 and the like.
QString FromWin1252(const QByteArray& bytes);
// The bytes of the text when every character maps; nothing otherwise.
std::optional<QByteArray> ToWin1252(const QString& text);
// The bytes of the text, each character that does not map written as '?'.
QByteArray ToWin1252Lossy(const QString& text);

} // namespace platform

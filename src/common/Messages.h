#pragma once
// The program's standard messages, built from string-table texts and shown through the
// prompt service, and the start-up memory check.

#include <QString>
#include <cstdint>

namespace CommonText {
enum : unsigned {
    kMakerWebAddress = 306,
    kCannotCreateFile = 326, // "%s": the path
    kCannotCreateTempFiles = 353,
    kOutOfMemory = 354,
    kFiveEasySteps = 361,
    kFiveEasyStepsTitle = 363,
    kFileDoesNotExist = 387, // "%s": the path
};
} // namespace CommonText

// The string-table text with the path in place of its "%s".
QString StringWithPath(unsigned stringId, const QString& path);
// The string-table text with the two numbers in place of its two "%d", in order.
QString StringWithNumbers(unsigned stringId, int first, int second);

void ShowOutOfMemoryMessage();
void ShowLowMemoryMessage();
void ShowCannotCreateTempFilesMessage();
// An information message with the string-table text; returns true.
bool ShowStringMessage(unsigned stringId);
void ShowCannotCreateFileMessage(const QString& path);
// The message of a stored file that cannot be read (an animation, a library, the settings
// file, a default file): what could not be done, the file's path, and why in the user's
// words (platform::ArchiveError::Message for a damaged file).
QString UnreadableFileText(const QString& heading, const QString& path, const QString& why);
void ShowUnreadableFileMessage(const QString& heading, const QString& path, const QString& why);
// For the end of such a message about a file that is written again (a settings file): where
// the damaged file was set aside (platform::SetDamagedFileAside), or, when it could not be,
// that it is replaced when it is next written.
QString KeptAsideText(const QString& keptAs);
void ShowFiveEasySteps();

// False, after the low-memory message, when less than 4 KB of physical memory is free;
// an amount of 0 means the system did not tell and passes.
bool CheckAvailableMemory();
bool CheckAvailableMemory(uint64_t freeBytes);

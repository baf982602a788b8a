#pragma once
// Clipboard formats by number, as stored files record them, and the MIME types under
// which they travel in QMimeData. Predefined formats have fixed numbers and no name;
// a named format gets a number of the registered range (0xC000 and up) the first time
// its name is registered in this process, the same number for the same name after.

#include <QString>
#include <cstdint>

namespace platform {

enum ClipboardFormat : uint32_t {
    CF_TEXT = 1, // 8-bit text ending in a zero byte; travels as text/plain
    CF_DIB = 8,  // a packed device-independent bitmap; travels as an image
};

// The MIME types of the program's own registered formats.
inline constexpr char kLayoutObjectsFormatName[] = "Quillaret";
inline constexpr char kLibraryObjectFormatName[] = "Library Object";
inline constexpr char kLayoutObjectsMimeType[] = "application/x-quillaret";
inline constexpr char kLibraryObjectMimeType[] = "application/x-quillaret-library-object";

// The number of a named format; 0 for an empty name or when the registered range is
// used up. Names are told apart without regard to case, as the system does.
uint32_t RegisterClipboardFormat(const QString& name);
// The name a registered number was first registered under; empty for predefined and
// unknown numbers.
QString GetClipboardFormatName(uint32_t format);
// The MIME type of a named format: the program's own types for its two formats, else
// the name wrapped as Qt writes other systems' format names.
QString MimeTypeOfFormatName(const QString& name);

} // namespace platform

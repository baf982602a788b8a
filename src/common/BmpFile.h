#pragma once
// Saving a picture as a BMP file, with the user told when it cannot be written.

#include <QString>

namespace platform {
class PackedDib;
}

// Writes the picture as a BMP file (an old file is replaced only once all is written).
// On failure the cannot-create-file message names the path, once, and the answer is false.
bool SaveDibAsBmpFile(const platform::PackedDib& dib, const QString& path);

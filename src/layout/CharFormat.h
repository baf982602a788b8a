#pragma once
// The character format the font controls of a format bar and the layout view exchange: which
// parts are set (mask), which parts no target offers (effects), the font height in LOGFONT
// form, the character set, the pitch and family and the face name.

#include <QString>
#include <cstdint>

struct CharFormat {
    // Bits of mask and effects.
    static constexpr uint32_t kSize = 0x80000000u;
    static constexpr uint32_t kFace = 0x20000000u;
    static constexpr uint32_t kCharSet = 0x08000000u;
    static constexpr uint32_t kFaceAndCharSet = kFace | kCharSet;

    uint32_t mask = 0;
    uint32_t effects = 0;
    int32_t height = 0; // negative: a character height in pixels
    uint8_t charSet = 0;
    uint8_t pitchAndFamily = 0;
    QString faceName; // at most 31 characters
};

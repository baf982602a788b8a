#pragma once
// One font of the font name box: its face, the script it was listed for, its character set,
// pitch and family, and what kind of font it is.

#include <QString>
#include <cstdint>

struct clsFontEntry {
    enum Flags : uint32_t { kPrinterFont = 0x100, kTrueType = 0x200, kDeviceFont = 0x400 };

    QString faceName;
    QString scriptName;
    uint8_t charSet = 0;
    uint8_t pitchAndFamily = 0;
    uint32_t flags = 0;
};

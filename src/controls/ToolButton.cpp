/*
 * Turns a button list into its saved byte block and back. Both directions go field by field
 * through 32-bit words and single bytes instead of copying the struct, so the block does not
 * depend on the compiler's padding. The order of the writes and the offsets 0, 4, 8, 9, 12 and 16
 * of the reads describe the same layout and have to change together.
 */
#include "controls/ToolButton.h"

#include "platform/ByteOrder.h"

using platform::PutU32;
using platform::U32;
using platform::U32At;

QByteArray BuildButtonBlock(const std::vector<ToolButton>& buttons) {
    QByteArray block;
    block.reserve(4 + ToolButton::kStoredSize * static_cast<qsizetype>(buttons.size()));
    PutU32(block, static_cast<uint32_t>(buttons.size()));
    for (const ToolButton& button : buttons) {
        PutU32(block, static_cast<uint32_t>(button.iBitmap));
        PutU32(block, static_cast<uint32_t>(button.idCommand));
        block.append(static_cast<char>(button.fsState));
        block.append(static_cast<char>(button.fsStyle));
        block.append(2, '\0');
        PutU32(block, button.dwData);
        PutU32(block, static_cast<uint32_t>(button.iString));
    }
    return block;
}

std::optional<std::vector<ToolButton>> ParseButtonBlock(const QByteArray& block) {
    if (block.size() < 4) {
        return std::nullopt;
    }
    // The count is checked against the bytes that follow before anything is allocated.
    const uint32_t count = U32At(block, 0);
    // Two buttons need exactly 4 + 2 * 20 = 44 bytes. The division bounds the count first, so a
    // huge one fails here; the second test also refuses leftover bytes, such as a block of 45.
    if (count > static_cast<uint32_t>((block.size() - 4) / ToolButton::kStoredSize) ||
        block.size() != 4 + qsizetype{ToolButton::kStoredSize} * count) {
        return std::nullopt;
    }
    std::vector<ToolButton> buttons(count);
    const char* stored = block.constData() + 4;
    for (ToolButton& button : buttons) {
        button.iBitmap = static_cast<int32_t>(U32(stored));
        button.idCommand = static_cast<int32_t>(U32(stored + 4));
        button.fsState = static_cast<uint8_t>(stored[8]);
        button.fsStyle = static_cast<uint8_t>(stored[9]);
        button.dwData = U32(stored + 12);
        button.iString = static_cast<int32_t>(U32(stored + 16));
        stored += ToolButton::kStoredSize;
    }
    return buttons;
}

#pragma once
// One button of a toolbar as the bars keep it and as the saved button list stores it, and
// that list's byte form.

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

struct ToolButton {
    // State bits (fsState).
    enum State : uint8_t {
        kChecked = 0x01,
        kPressed = 0x02,
        kEnabled = 0x04,
        kHidden = 0x08,
        kIndeterminate = 0x10,
        kWrap = 0x20, // the row ends after this button
    };
    // Style bits (fsStyle).
    enum Style : uint8_t {
        kButton = 0x00,
        kSeparator = 0x01,
        kCheck = 0x02,
        kGroup = 0x04,
        kDropDown = 0x08,
    };
    // The width a separator gets unless it is given another.
    static constexpr int kSeparatorWidth = 8;
    // Bytes of one button in the saved block.
    static constexpr int kStoredSize = 20;

    int32_t iBitmap = 0;   // image index; a separator's width
    int32_t idCommand = 0; // the command; on a separator the id of the control it holds, or 0
    uint8_t fsState = kEnabled;
    uint8_t fsStyle = kButton;
    uint32_t dwData = 0;
    int32_t iString = 0;

    bool IsSeparator() const { return (fsStyle & kSeparator) != 0; }
    bool Has(State state) const { return (fsState & state) != 0; }
    void Set(State state, bool on) {
        fsState = static_cast<uint8_t>(on ? fsState | state : fsState & ~state);
    }

    friend bool operator==(const ToolButton&, const ToolButton&) = default;
};

// The button list block: the count as an unsigned 32-bit word, then each button in 20 bytes
// (image, command, state, style, two zero bytes, data, string), all little-endian.
QByteArray BuildButtonBlock(const std::vector<ToolButton>& buttons);
// The buttons of a block; nothing unless the block is exactly as long as its count says.
std::optional<std::vector<ToolButton>> ParseButtonBlock(const QByteArray& block);

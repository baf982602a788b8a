#pragma once
// The option values that the paint editor reads and writes (pen colour, widths, arrow
// and rotation settings). The application installs the one that answers from its
// options record; without one, a fixed set with the shipped defaults answers.

#include <cstdint>

enum class PaintOption {
    PenColor,
    TransColor,
    EraserWidth,
    ArrowType,
    ArrowPointType,
    ArrowLength,
    ArrowWidth,
    PenWidth,
    RotationType,
    RotationDegree,
    RotationBKColor,
};

class PaintSettings {
public:
    virtual ~PaintSettings() = default;

    // Colours are COLORREF values widened to 64 bits.
    virtual int64_t Value(PaintOption option) const = 0;
    virtual void SetValue(PaintOption option, int64_t value) = 0;

    // The installed settings, or the fixed defaults.
    static PaintSettings& Current();
    // Installs settings (not owned); null restores the defaults. Returns the previous one.
    static PaintSettings* Install(PaintSettings* settings);
};

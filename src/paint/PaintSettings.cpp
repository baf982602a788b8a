/*
 * Answers paint option reads and writes through one replaceable pointer, with a shared in-memory
 * set standing in while none is installed.
 */
#include "paint/PaintSettings.h"

#include "platform/Color.h"

#include <array>

namespace {

// The shipped option values, kept while no application answers.
class DefaultPaintSettings final : public PaintSettings {
public:
    int64_t Value(PaintOption option) const override {
        return m_values[static_cast<size_t>(option)];
    }
    // Kept in memory only; a value written here stays in the fallback set even after other
    // settings were installed and removed again.
    void SetValue(PaintOption option, int64_t value) override {
        m_values[static_cast<size_t>(option)] = value;
    }

private:
    // Indexed by the PaintOption value, so order and number of entries must match the enumeration.
    std::array<int64_t, 11> m_values = {
        platform::RGB(0, 0, 255), // PenColor
        platform::kColorNone,     // TransColor
        4,                        // EraserWidth
        4,                        // ArrowType
        0,                        // ArrowPointType
        30,                       // ArrowLength
        20,                       // ArrowWidth
        5,                        // PenWidth
        0,                        // RotationType
        0,                        // RotationDegree
        0,                        // RotationBKColor
    };
};

DefaultPaintSettings g_defaults;
PaintSettings* g_installed = nullptr;

} // namespace

PaintSettings& PaintSettings::Current() {
    return g_installed ? *g_installed : g_defaults;
}

// The previous pointer lets a caller put it back later. The settings must outlive their time as
// the installed ones.
PaintSettings* PaintSettings::Install(PaintSettings* settings) {
    PaintSettings* previous = g_installed;
    g_installed = settings;
    return previous;
}

/*
 * Holds the program-wide pointer to the host that the document asks, and copies the six animation
 * settings to and from the options.
 */
#include "app/AnimationHost.h"

#include "common/OrvexOptions.h"

namespace {

AnimationHost* g_installed = nullptr;

} // namespace

// The fallback answers with the base class's defaults, so callers need no null check.
AnimationHost& AnimationHost::Get() {
    static AnimationHost alone;
    return g_installed ? *g_installed : alone;
}

// The caller can pass the returned pointer, null included, to a later Install to undo this one.
AnimationHost* AnimationHost::Install(AnimationHost* host) {
    AnimationHost* previous = g_installed;
    g_installed = host;
    return previous;
}

AnimationSettings AnimationSettingsOf(const OrvexOptions& options) {
    // Filled by position: the order must match the fields of AnimationSettings, since swapped
    // integers would still compile.
    return {options.RepeatType, options.RepeatTimes, options.DisplayTimes,
            options.PageSizeX,  options.PageSizeY,   options.TransColor};
}

void StoreAnimationSettings(const AnimationSettings& settings, OrvexOptions& options) {
    options.RepeatType = settings.repeatType;
    options.RepeatTimes = settings.repeatTimes;
    options.DisplayTimes = settings.displayTimes;
    options.PageSizeX = settings.width;
    options.PageSizeY = settings.height;
    options.TransColor = settings.transColor;
}

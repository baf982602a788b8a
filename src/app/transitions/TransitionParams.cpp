/*
 * Turns effect and speed indexes into names, durations and step counts, and fills in a run's
 * parameters. Each lookup clamps its index first, so neither the duration table nor the name block
 * is read outside its range.
 */
#include "app/transitions/TransitionParams.h"

#include "platform/StringTable.h"

#include <algorithm>

namespace transitions {
namespace {

// The speed and effect names stand in one block of the string table, speeds first.
constexpr unsigned kFirstSpeedName = 61200;
constexpr unsigned kFirstEffectName = kFirstSpeedName + kSpeedCount;

// Indexed by speed: 0 is the shortest run, 4 the longest.
constexpr int kSpeedDurations[kSpeedCount] = {500, 750, 1000, 1500, 2000};

} // namespace

int ClampEffect(int effect) {
    return std::clamp(effect, 0, kEffectCount - 1);
}

int ClampSpeed(int speed) {
    return std::clamp(speed, 0, kSpeedCount - 1);
}

int GetSpeedDuration(int speed) {
    return kSpeedDurations[ClampSpeed(speed)];
}

int GetSpeedStepCount(int speed) {
    // The division drops the remainder: speed 1 lasts 750 ms and gives 7 steps.
    return GetSpeedDuration(speed) / kStepMilliseconds;
}

QString GetSpeedName(int speed) {
    return platform::StringTable::Text(kFirstSpeedName + unsigned(ClampSpeed(speed)));
}

QString GetEffectName(int effect) {
    return platform::StringTable::Text(kFirstEffectName + unsigned(ClampEffect(effect)));
}

} // namespace transitions

void SetTransitionParams(TransitionParams& params, int effect, int speed, int left, int top,
                         int right, int bottom) {
    params.effect = transitions::ClampEffect(effect);
    params.speed = transitions::ClampSpeed(speed);
    params.left = left;
    params.top = top;
    params.right = right;
    params.bottom = bottom;
}

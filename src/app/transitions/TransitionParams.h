#pragma once
// What a frame transition is: one of 48 effects at one of five speeds, played inside one
// rectangle of the destination picture, and the name and timing tables behind them.

#include <QString>
#include <cstdint>

namespace transitions {

constexpr int kEffectCount = 48;
constexpr int kSpeedCount = 5;
// Milliseconds of one step: a speed's duration divided by it gives its step count.
constexpr int kStepMilliseconds = 100;

// The effects whose steps blend rather than move pictures.
enum BlendEffect : int {
    kFadeDissolve = 33,
    kFadeToBlack = 34,
    kFadeToWhite = 35,
};

// The speed index's duration in milliseconds (500 to 2000), from the speed table; an index
// out of range is clamped first.
int GetSpeedDuration(int speed);
// Steps of a run at the speed: its duration divided by 100 ms (5, 7, 10, 15 or 20).
int GetSpeedStepCount(int speed);
// The string-table names shown in the Frame Transition dialog.
QString GetSpeedName(int speed);
QString GetEffectName(int effect);

int ClampEffect(int effect);
int ClampSpeed(int speed);

} // namespace transitions

// Effect, speed and the rectangle (left, top, right, bottom) of one transition run.
struct TransitionParams {
    int32_t effect = 0;
    int32_t speed = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Fills the parameters; an effect or speed index out of range is clamped to the nearest one.
void SetTransitionParams(TransitionParams& params, int effect, int speed, int left, int top,
                         int right, int bottom);

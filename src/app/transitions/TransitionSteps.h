#pragma once
// The drawing of one transition run, step by step: step k of n changes the destination
// picture from what the earlier steps left towards the source picture, inside the run's
// rectangle, and hands each finished picture to a sink.

#include "app/transitions/TransitionParams.h"

#include <QImage>
#include <cstdint>
#include <vector>

class TransitionSink;

class clsTransitionSteps {
public:
    // The destination shows the old picture; the source holds the new one, its pixel (0, 0)
    // belonging at the rectangle's top-left corner. Effect and speed out of range are
    // clamped. The rectangle is cut to what both pictures hold from its top-left corner on
    // (one starting left of or above the destination is empty). Pictures are worked on as
    // 32-bit pixels: a destination of another format is converted in place.
    clsTransitionSteps(const TransitionParams& params, QImage& destination, const QImage& source);

    int GetStepCount() const { return m_steps; }
    // Step k (1 to the step count): shows its progress, draws, and hands each finished
    // picture to the sink (none for a blinds step whose bands are still thinner than a
    // pixel, two per step of the dissolve, one or two per step of the fades). False when the
    // sink refused a blend effect's picture, which ends the run.
    bool DrawStep(int k, TransitionSink& sink);

private:
    // A block of the destination that shows the source from pixel (u, v) on.
    struct Part {
        int64_t left, top, width, height, u, v;
    };

    void DrawGeometricStep(int k, TransitionSink& sink);
    // The parts step k shows; false when the step draws nothing at all.
    bool GetParts(int k, std::vector<Part>& parts) const;
    // A part of the source that keeps its own place in the rectangle.
    Part InPlace(int64_t left, int64_t top, int64_t width, int64_t height) const;
    void CopyPart(const Part& part);
    void DrawAppearStep(int k);
    bool DrawDissolveStep(int k, TransitionSink& sink);
    bool DrawFadeStep(int k, TransitionSink& sink, QRgb color);
    // Lays `over` (the source, or the rectangle itself when null) over a field of the colour
    // with the opacity, into the rectangle.
    void BlendOverColor(const QImage* over, QRgb color, int alpha);
    void BlendSourceOverDestination(int alpha);
    void ShowProgress(TransitionSink& sink, int number, int count, int k) const;

    int m_effect;
    int m_steps;
    QImage& m_destination;
    QImage m_source; // exactly the rectangle's size, in the destination's format
    int64_t m_x = 0, m_y = 0, m_w = 0, m_h = 0;
};

#pragma once
// Angle and zoom helpers shared by the object model, the trackers and the view.

#include "platform/Geometry.h"

// One wrap into (-180, 180]; a value still outside after the wrap becomes 0.
double NormalizeDegrees(double degrees);
// NormalizeDegrees, then converted to radians.
double DegreesToRadians(double degrees);
// Keeps the rectangle's size and moves its centre to the centre scaled by percent
// (MulDiv); the new left and top are the centre minus half the size.
void ScaleRectCentre(platform::Rect* rect, int percent);
// One wrap into (-pi, pi]; a value still outside after the wrap becomes 0.
double NormalizeRadians(double radians);
// NormalizeRadians, then converted to degrees.
double RadiansToDegrees(double radians);

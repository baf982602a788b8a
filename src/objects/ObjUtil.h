#pragma once
// Angle helpers shared by the object model, the trackers and the view.

// One wrap into (-180, 180]; a value still outside after the wrap becomes 0.
double NormalizeDegrees(double degrees);
// NormalizeDegrees, then converted to radians.
double DegreesToRadians(double degrees);

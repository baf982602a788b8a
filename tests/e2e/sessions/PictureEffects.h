#pragma once
// The pixels of a picture after an effect of the Image Editor, computed from the pixels
// before it by the effect's rule: a quarter or half turn and a flip move every pixel to
// its place; Negative, Gray Scale and Brightness and Contrast give each pixel the colour
// their formulas make of its own. The results are RGB32, opaque.

#include <QImage>
#include <QSize>

namespace pictures {

// Turned a quarter to the left (1), upside down (2) or a quarter to the right (3).
QImage Turned(const QImage& image, int quartersLeft);
// A quarter turn exchanges width and height.
QSize TurnedSize(QSize size, int quartersLeft);
// Mirrored left to right, or inverted top to bottom.
QImage Flipped(const QImage& image, bool mirror);
// Each colour byte v becomes 255 - v.
QImage Negative(const QImage& image);
// Red, green and blue become (30 R + 59 G + 11 B) / 100, truncated.
QImage GrayScale(const QImage& image);
// Brightness and contrast as the Adjust Color dialog shows them (-50 to 50): each colour
// byte v becomes floor((v - 127 + B) f) + 127, kept to 0..255, where B is the brightness
// times 5.1 truncated and f is (2 contrast + 100) / 100, cubed for a contrast of 0 or more.
QImage BrightnessContrast(const QImage& image, int brightness, int contrast);

} // namespace pictures

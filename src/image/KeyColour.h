#pragma once
// Pictures with see-through pixels, held as the program holds every picture: opaque, their
// see-through pixels in a key colour that no pixel that shows has. An image object draws its
// key colour see-through, and the GIF export makes every pixel of the animation's
// transparent colour transparent; so neither colour may stand for a pixel that shows.

#include "platform/Color.h"

#include <QImage>

// The key colour of a picture: the colour its file gives its see-through pixels when it
// gives one, else the animation's transparent colour when it has one, else `fallback`.
platform::COLORREF ChooseKeyColour(platform::COLORREF file, platform::COLORREF animation,
                                   platform::COLORREF fallback);

// The colour nearest `colour` that is neither `key` nor `kept`: the colour itself when it is
// neither, else one step of one channel away (blue first, then green, then red).
QRgb KeptApart(QRgb colour, QRgb key, QRgb kept);

// Makes the ARGB32 picture, whose pixels are see-through (alpha 0) or shown, opaque (RGB32):
// its see-through pixels take the key colour, and a shown pixel of the key colour (when the
// picture has see-through pixels) or of `kept` (the animation's transparent colour; none for
// no colour) takes the nearest colour that is neither. The number of see-through pixels.
qint64 HoldSeeThrough(QImage& picture, platform::COLORREF key, platform::COLORREF kept);

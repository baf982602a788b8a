#pragma once
// Pictures with see-through pixels, held as the program holds every picture: opaque, their
// see-through pixels in a key colour that no pixel that shows has. An image object draws its
// key colour see-through, and the GIF export makes every pixel of the animation's
// transparent colour transparent; so neither colour may stand for a pixel that shows.

#include "platform/Color.h"

#include <QImage>

class clsExtDib;

// Makes a GIF's picture, ARGB32 with its see-through pixels at alpha 0 and the others shown,
// opaque (RGB32) as the animation holds it. Its key colour is the colour the file gives its
// see-through pixels (`file`) when it gives one, else the animation's transparent colour
// when it has one, else `fallback`. The see-through pixels take the key colour; a shown
// pixel of the key colour (when the picture has see-through pixels) or of the animation's
// transparent colour takes the nearest colour that is neither. The key colour, or none when
// the picture has no see-through pixels. Its work is not charged to the file's budget: it
// goes once more over the pixels that making the picture (cut from the canvas, or
// converted) was charged for.
platform::COLORREF HoldSeeThrough(QImage& picture, platform::COLORREF file,
                                  platform::COLORREF animation, platform::COLORREF fallback);

// A picture made while the animation had another transparent colour, once the animation has
// taken `kept`: its pixels of that colour that show (every pixel but those of `seeThrough`,
// the colour its image object draws see-through) take the nearest colour that is neither, as
// HoldSeeThrough gives them, so that the picture still shows them. The picture is held as
// the frames of a GIF are, 24 bits a pixel uncompressed, and changed in its stored bytes;
// false, the picture as it was, when it shows no pixel of `kept` or is held otherwise.
bool KeepApart(clsExtDib& picture, platform::COLORREF seeThrough, platform::COLORREF kept);

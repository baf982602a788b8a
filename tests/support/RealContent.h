#pragma once
// Pictures and clips like those people have, made in memory: photographs with soft shades,
// edges and sensor noise, and GIF clips whose every frame is a new picture of a moving
// scene, dithered to 256 colours as converters write them. Their codes cost what real
// files' cost, unlike the single colours of the worst cases.

#include "support/Giflib.h"

#include <QImage>
#include <cstdint>

namespace realcontent {

// A photograph of the size (RGB32): shaded areas, hard edges and grain.
QImage Photo(int width, int height, uint32_t seed = 1);

// A clip of `frames` frames of the size, 10 hundredths each: every frame the whole screen
// (disposal 1), a scene that pans and changes, error-diffused to a global table of 256
// colours.
testsupport::GiflibFile Clip(int width, int height, int frames);

} // namespace realcontent

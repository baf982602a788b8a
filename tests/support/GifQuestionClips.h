#pragma once
// Animated GIFs whose frames show, opaque, the colour that a later frame names transparent,
// before the frame that shows see-through pixels of it: the frame at which the import asks
// whether the animation takes the file's transparent colour.

#include "support/Giflib.h"

#include <QRgb>
#include <string>
#include <vector>

namespace testsupport {

struct NamedGif {
    std::string name;
    GiflibFile file;
};

// The colour asked about (the transparent index 0 of the later frames); palette entry 4 is
// the same colour, shown opaque.
inline constexpr QRgb kAskedColour = qRgb(0, 0, 0);

// Clips of 16 x 12 whose first image covers the screen in the asked colour and stays, with
// pictures drawn over it that show the colour through entries 0 and 4. The question comes at
// the second frame (the first image's own holes show through), at a later frame after
// opaque frames and one that shows see-through pixels without naming a transparent entry,
// at a frame after one put back to what stood before it (disposal 3), and
// after frames that name other entries transparent, among them `animationKey`'s (the
// animation's own transparent colour), of which one frame shows see-through pixels.
std::vector<NamedGif> ColourShownBeforeTheQuestion(QRgb animationKey);

} // namespace testsupport

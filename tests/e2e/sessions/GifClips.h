#pragma once
// The GIF clips the sessions import, and what the program makes of a GIF's pictures: which
// colour holds their see-through pixels, and whether the import asks to take the file's
// transparent colour for the animation. Each clip's first image covers its screen and stays,
// so that every frame the import adds is a picture of the whole screen at the page's corner.

#include "platform/Color.h"
#include "support/Giflib.h"

#include <QImage>
#include <optional>
#include <string>
#include <vector>

namespace clips {

struct Clip {
    std::string name;
    testsupport::GiflibFile file;
};

// A clip of disposal methods, offsets, holes and interlacing; one whose bar is given back to
// the background before a square is put back to what stood before it; one whose transparent
// index names a colour it also shows opaque; one whose images each name their own index
// transparent; a file of one picture at a place of its screen; then clips whose frames show
// the colour a later frame names transparent before the frame that asks whether the
// animation takes it (support/GifQuestionClips.h).
std::vector<Clip> SessionClips();

// The colour the file gives the see-through pixels of its image: the image's transparent
// index's, else the first image's; none when neither has one.
platform::COLORREF FileKey(const testsupport::GiflibFile& file, size_t image);

// The transparent colour a picture the program makes of the file's image takes, with the
// animation's transparent colour as it stands then: the colour its see-through pixels are
// held in when it has some (the file's, else the animation's, else the screen's background),
// else none.
platform::COLORREF PictureTransparentColour(const testsupport::GiflibFile& file, size_t image,
                                            bool seeThrough, platform::COLORREF animation);

// Whether the frame as a viewer shows it has pixels that show nothing.
bool ShowsSeeThrough(const QImage& frame);

// The frame of the import that asks whether the animation takes the file's transparent
// colour: the first after the first picture that shows see-through pixels in a colour of the
// file other than the animation's. Nothing when none does.
std::optional<size_t> AskingFrame(const testsupport::GiflibFile& file,
                                  const std::vector<QImage>& frames, platform::COLORREF animation);

} // namespace clips

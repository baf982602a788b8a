#include "support/GifQuestionClips.h"

namespace testsupport {

namespace {

// The image with the index at the pixels the test picks, out of its own colour.
GiflibImage With(GiflibImage image, uint8_t index, bool (*at)(int x, int y)) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (at(x, y)) {
                image.indices[size_t(y * image.width + x)] = index;
            }
        }
    }
    return image;
}

bool Diagonal(int x, int y) {
    return (x + y) % 3 == 0;
}
bool Column(int x, int /*y*/) {
    return x == 1;
}

} // namespace

std::vector<NamedGif> ColourShownBeforeTheQuestion(QRgb animationKey) {
    GiflibFile screen;
    screen.width = 16;
    screen.height = 12;
    screen.loopCount = 0;
    // 0 and 4 the asked colour; 5 a colour no pixel has; 6 the animation's transparent colour.
    screen.globalPalette = {kAskedColour,      qRgb(230, 30, 30),  qRgb(30, 160, 60),
                            qRgb(40, 70, 220), kAskedColour,       qRgb(240, 210, 0),
                            animationKey,      qRgb(255, 255, 255)};
    const GiflibImage covering = SolidImage(0, 0, 16, 12, 0, 1, 10);
    // Red with a column of the asked colour through entry 4, left in place.
    const GiflibImage red = With(SolidImage(2, 2, 5, 4, 1, 1, 10), 4, Column);
    // Green, given back to the background afterwards.
    const GiflibImage cleared = SolidImage(8, 3, 5, 5, 2, 2, 10);
    // Blue with holes of the asked colour, which it names transparent: it shows the places
    // given back to the background, and asks.
    const GiflibImage asking = With(SolidImage(1, 7, 4, 3, 3, 1, 10, 0), 0, Diagonal);
    const GiflibImage after = SolidImage(10, 1, 3, 2, 1, 1, 10);

    std::vector<NamedGif> clips;

    // The first image's own holes (entry 5, transparent) show through the second.
    GiflibFile second = screen;
    GiflibImage holed = covering;
    holed.transparentIndex = 5;
    holed.indices[size_t(6 * 16 + 14)] = 5;
    holed.indices[size_t(6 * 16 + 15)] = 5;
    second.images = {holed, With(SolidImage(2, 2, 5, 4, 1, 1, 10, 0), 0, Diagonal), red, after};
    clips.push_back({"asked-at-frame-2.gif", second});

    // Before the frame that asks, one that shows the place given back but names no colour
    // transparent: it holds it in the animation's colour, or the screen's background.
    GiflibFile later = screen;
    later.images = {covering, red, cleared, after, asking, after};
    clips.push_back({"asked-after-opaque-frames.gif", later});

    // A picture over the place given back, put back to what stood before it.
    GiflibFile putBack = screen;
    GiflibImage over = With(SolidImage(7, 2, 7, 7, 1, 3, 10), 4, Column);
    putBack.images = {covering, cleared, over, asking, after};
    clips.push_back({"asked-after-put-back.gif", putBack});

    // The first image names entry 5 transparent, the next entry 7, drawn over the screen;
    // then entry 6 with holes over the place given back, which shows see-through in the
    // animation's own colour.
    GiflibFile own = screen;
    GiflibImage first = covering;
    first.transparentIndex = 5;
    GiflibImage white = With(SolidImage(8, 3, 5, 5, 2, 2, 10, 7), 7, Diagonal);
    GiflibImage keyed = With(SolidImage(7, 2, 3, 7, 1, 1, 10, 6), 6, Diagonal);
    keyed = With(keyed, 4, Column);
    own.images = {first, red, white, keyed, asking, after};
    clips.push_back({"asked-after-other-transparent-entries.gif", own});
    return clips;
}

} // namespace testsupport

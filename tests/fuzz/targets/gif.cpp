// GIF files through the GIF decoder: every image of the file, as the frame import reads
// them, all within one budget. The worst cases at the fuzzing limits seed it beside the
// corpus: LZW bombs, a large first image with many tiny ones after it, large images on a
// small screen, truncated interlaced frames, and more images than an animation has frames.

#include "FuzzTarget.h"

#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"

#include "support/WorstCases.h"

namespace {

QList<QByteArray> WorstCaseGifs() {
    return {worstcase::LzwBombGif(1024, 1024, 5),
            worstcase::LzwBombGif(2048, 1024, 1),
            worstcase::TinyFrameGif(1024, 40),
            worstcase::LargeImagesOnSmallScreenGif(8, 1024, 1024, 6),
            worstcase::TruncatedFramesGif(1024, 30),
            worstcase::TinyFrameGif(1, 2000)};
}

} // namespace

QUILLARET_FUZZ_TARGET(gif, QStringList{"gif"}, WorstCaseGifs) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::GifDecoder decoder(input, budget);
    while (decoder.ReadNextImage()) {
    }
}

// GIF files through the GIF decoder: every image of the file, as the frame import reads
// them. The decoder keeps its own pixel budget for the whole file.

#include "FuzzTarget.h"

#include "platform/imagekit/GifDecoder.h"

QUILLARET_FUZZ_TARGET(gif, QStringList{"gif"}, nullptr) {
    platform::imagekit::GifDecoder decoder(input, fuzzsupport::FuzzLimits().maxWork);
    while (decoder.ReadNextImage()) {
    }
}

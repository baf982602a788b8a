// GIF files through the GIF decoder: every image of the file, as the frame import reads
// them, all within one budget.

#include "FuzzTarget.h"

#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"

QUILLARET_FUZZ_TARGET(gif, QStringList{"gif"}, nullptr) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::GifDecoder decoder(input, budget);
    while (decoder.ReadNextImage()) {
    }
}

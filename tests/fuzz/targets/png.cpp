// PNG files through libpng.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/PngDecoder.h"

QUILLARET_FUZZ_TARGET(png, QStringList{"png"}, nullptr) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodePng(input, budget);
}

// Truevision TGA files.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/TgaDecoder.h"

// Decodes each input under a budget built from the fuzzing limits, with no seed function.
QUILLARET_FUZZ_TARGET(tga, QStringList{"tga"}, nullptr) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodeTga(input, budget);
}

// ZSoft PCX files.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/PcxDecoder.h"

// Decodes each input under a budget built from the fuzzing limits, with no seed function.
QUILLARET_FUZZ_TARGET(pcx, QStringList{"pcx"}, nullptr) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodePcx(input, budget);
}

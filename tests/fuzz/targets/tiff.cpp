// TIFF files through libtiff.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/TiffDecoder.h"

// Hands each input to the decoder with a budget from the fuzzing limits, without seed function.
QUILLARET_FUZZ_TARGET(tiff, (QStringList{"tif", "tiff"}), nullptr) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodeTiff(input, budget);
}

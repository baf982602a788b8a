// Portable grey maps.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/PgmDecoder.h"

// Runs each input through the decoder under the fuzzing limits, with no seed function.
QUILLARET_FUZZ_TARGET(pgm, QStringList{"pgm"}, nullptr) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodePgm(input, budget);
}

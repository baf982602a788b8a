// Enhanced metafiles through the EMF player.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/MetafileDecoder.h"

QUILLARET_FUZZ_TARGET(emf, QStringList{"emf"}, nullptr) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodeEmf(input, budget);
}

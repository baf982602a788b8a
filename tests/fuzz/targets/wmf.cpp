// Windows metafiles through the WMF player.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/MetafileDecoder.h"

QUILLARET_FUZZ_TARGET(wmf, QStringList{"wmf"}, nullptr) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodeWmf(input, budget);
}

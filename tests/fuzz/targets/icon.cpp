// Icon and cursor files (.ico, .cur): DIB or PNG images inside.

#include "FuzzTarget.h"

#include "platform/imagekit/IconDecoder.h"
#include "platform/imagekit/ImageBudget.h"

QUILLARET_FUZZ_TARGET(icon, (QStringList{"ico", "cur"}), nullptr) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodeIcon(input, budget);
}

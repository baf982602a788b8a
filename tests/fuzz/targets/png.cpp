// PNG files through libpng. Beside the corpus, a PNG of 16 bits a sample, interlaced, seeds
// it.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/PngDecoder.h"

#include "support/WorstCases.h"

namespace {

QList<QByteArray> DeepInterlacedPngs() {
    return {worstcase::InterlacedPng16(37, 23)};
}

} // namespace

QUILLARET_FUZZ_TARGET(png, QStringList{"png"}, DeepInterlacedPngs) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodePng(input, budget);
}

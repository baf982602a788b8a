// Enhanced metafiles through the EMF player. Beside the corpus, metafiles of many short
// lines and of lines across the picture at the fuzzing limits seed it.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/MetafileDecoder.h"

#include "support/WorstCases.h"

namespace {

QList<QByteArray> WorstCaseMetafiles() {
    return {worstcase::TwoPointPolygonsEmf(256, 20, 50, 1),
            worstcase::TwoPointPolygonsEmf(256, 20, 50, 255)};
}

} // namespace

QUILLARET_FUZZ_TARGET(emf, QStringList{"emf"}, WorstCaseMetafiles) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodeEmf(input, budget);
}

// Windows metafiles through the WMF player. Beside the corpus, metafiles of many drawing
// records over the whole picture at the fuzzing limits seed it.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/MetafileDecoder.h"

#include "support/WorstCases.h"

namespace {

QList<QByteArray> WorstCaseMetafiles() {
    return {worstcase::RectangleMetafile(1024, 3), worstcase::RectangleMetafile(1024, 250)};
}

} // namespace

QUILLARET_FUZZ_TARGET(wmf, QStringList{"wmf"}, WorstCaseMetafiles) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodeWmf(input, budget);
}

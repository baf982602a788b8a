// Windows metafiles through the WMF player. Beside the corpus, metafiles of many drawing
// records over the whole picture, of many points, of pattern brushes, of text beside the
// picture and of many fonts at the fuzzing limits seed it.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/MetafileDecoder.h"

#include "support/WorstCases.h"

namespace {

QList<QByteArray> WorstCaseMetafiles() {
    using namespace worstcase;
    return {RectangleMetafile(1024, 3),
            RectangleMetafile(1024, 250),
            PolyPolygonMetafile(256, 8, 100),
            PatternBrushMetafile(256, 64, 3),
            OffPictureTextMetafile(256, 20, 30, 16),
            FontsMetafile(256, 40)};
}

} // namespace

QUILLARET_FUZZ_TARGET(wmf, QStringList{"wmf"}, WorstCaseMetafiles) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodeWmf(input, budget);
}

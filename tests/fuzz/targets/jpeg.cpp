// JPEG files through libjpeg. The shared corpus holds none and the program writes none,
// so libjpeg itself writes the seeds: baseline, progressive and grey pictures, progressive
// ones of full-resolution colour and of CMYK; beside them progressive files of many empty
// scans at the fuzzing limits and photographs.

#include "FuzzTarget.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/JpegDecoder.h"

#include "support/JpegWriter.h"
#include "support/RealContent.h"
#include "support/WorstCases.h"

#include <QImage>

namespace {

QImage Pattern(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, qRgb(x * 37 & 0xFF, y * 11 & 0xFF, (x + y) * 5 & 0xFF));
        }
    }
    return picture;
}

QList<QByteArray> LibraryJpegs() {
    using testsupport::WriteJpeg;
    return {WriteJpeg(Pattern(17, 9), false, false),
            WriteJpeg(Pattern(24, 16), false, true),
            WriteJpeg(Pattern(8, 8), true, false),
            WriteJpeg(Pattern(16, 8), true, true),
            WriteJpeg(Pattern(19, 13), testsupport::JpegColours::FullColour, true),
            WriteJpeg(Pattern(21, 11), testsupport::JpegColours::Cmyk, true),
            worstcase::EmptyScansJpeg(1024, 3),
            worstcase::EmptyScansJpeg(1024, 990),
            WriteJpeg(realcontent::Photo(640, 480), false, false),
            WriteJpeg(realcontent::Photo(320, 240), false, true)};
}

} // namespace

QUILLARET_FUZZ_TARGET(jpeg, (QStringList{"jpg", "jpeg", "jpe"}), LibraryJpegs) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodeJpeg(input, budget);
}

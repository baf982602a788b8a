// The animation file (*.qlr): the header with the animation settings, the background frame
// and the frame list, read whole into a document. A document that loads is stored again,
// as a save after opening would.

#include "FuzzTarget.h"
#include "ProgramFiles.h"

#include "app/Orvex.h"
#include "app/Page.h"
#include "objects/LumenObj.h"
#include "platform/Archive.h"

namespace {

QList<QByteArray> ProgramAnimations() {
    clsOrvex animation;
    animation.ResetFrames(true);
    animation.AddFrame(true, true);
    for (std::unique_ptr<clsLumenObj>& object : fuzzsupport::EveryDrawingObject()) {
        animation.GetFrame(0)->GetObjects().Add(std::move(object));
    }
    animation.Background().GetObjects().Add(std::move(fuzzsupport::EveryDrawingObject().front()));
    return {fuzzsupport::Stored([&](platform::Archive& ar) { animation.Serialize(ar); })};
}

} // namespace

QUILLARET_FUZZ_TARGET(animation, QStringList{"qlr"}, ProgramAnimations) {
    clsOrvex animation;
    fuzzsupport::Loaded(input, [&](platform::Archive& ar) { animation.Serialize(ar); });
    fuzzsupport::Stored([&](platform::Archive& ar) { animation.Serialize(ar); });
}

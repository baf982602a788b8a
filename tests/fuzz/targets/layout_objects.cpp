// The layout-objects clipboard and drag payload ("Quillaret"): an object count, then the
// objects, as another process may put it on the clipboard. The objects read are updated
// and painted as a paste does.

#include "FuzzTarget.h"
#include "ProgramFiles.h"

#include "layout/ObjectPayload.h"
#include "objects/LumenObj.h"
#include "objects/ObjArray.h"

#include <QImage>
#include <QPainter>

namespace {

// A payload of every drawing object, and one of a single object.
QList<QByteArray> ProgramPayloads() {
    const std::vector<std::unique_ptr<clsLumenObj>> objects = fuzzsupport::EveryDrawingObject();
    clsObjArray all;
    for (const std::unique_ptr<clsLumenObj>& object : objects) {
        all.Add(object.get());
    }
    clsObjArray one;
    one.Add(objects.front().get());
    return {WriteObjectPayload(all), WriteObjectPayload(one)};
}

} // namespace

QUILLARET_FUZZ_TARGET(layout_objects, QStringList{}, ProgramPayloads) {
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    for (const std::unique_ptr<clsLumenObj>& object : ReadObjectPayload(input)) {
        object->Update(true, 0);
        object->Paint(painter);
    }
}

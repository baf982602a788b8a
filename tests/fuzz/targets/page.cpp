// The page archive: the root object, then the count and the drawing objects. After a
// page loads, its objects are updated and painted as a view does.

#include "FuzzTarget.h"
#include "ProgramFiles.h"

#include "layout/LumenDoc.h"
#include "objects/LumenObj.h"
#include "platform/Archive.h"

#include <QImage>
#include <QPainter>

namespace {

QList<QByteArray> ProgramPages() {
    clsLumenDoc page;
    for (std::unique_ptr<clsLumenObj>& object : fuzzsupport::EveryDrawingObject()) {
        page.GetObjects().Add(std::move(object));
    }
    return {fuzzsupport::Stored([&](platform::Archive& ar) { page.Serialize(ar); })};
}

} // namespace

QUILLARET_FUZZ_TARGET(page, QStringList{}, ProgramPages) {
    clsLumenDoc page;
    fuzzsupport::Loaded(input, [&](platform::Archive& ar) { page.Serialize(ar); });
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    for (int i = 0; i < page.GetObjects().GetSize(); ++i) {
        clsLumenObj* object = page.GetObjects()[i];
        object->Update(true, 0);
        object->Paint(painter);
    }
}

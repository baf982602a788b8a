// One archived object of any registered class, as the clipboard, libraries and default
// files hold them, then updated and painted as a view does.

#include "FuzzTarget.h"
#include "ProgramFiles.h"

#include "objects/LumenObj.h"
#include "platform/Archive.h"

#include <QImage>
#include <QPainter>
#include <memory>

namespace {

QList<QByteArray> ProgramObjects() {
    QList<QByteArray> records;
    for (const std::unique_ptr<clsLumenObj>& object : fuzzsupport::EveryDrawingObject()) {
        records.append(
            fuzzsupport::Stored([&](platform::Archive& ar) { ar.WriteObject(object.get()); }));
    }
    return records;
}

} // namespace

QUILLARET_FUZZ_TARGET(objects, QStringList{}, ProgramObjects) {
    std::unique_ptr<clsLumenObj> object;
    fuzzsupport::Loaded(
        input, [&](platform::Archive& ar) { object.reset(ar.ReadObjectAs<clsLumenObj>()); });
    if (object) {
        object->Update(true, 0);
        QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        object->Paint(painter);
    }
}

// The data source of copied objects: the selected objects in the page-objects format and
// what the view adds to it.

#include "layout/LumenView.h"
#include "objects/LumenObj.h"
#include "platform/Archive.h"
#include "platform/ClipboardFormats.h"

#include <QBuffer>
#include <QMimeData>

clsObjArray clsLumenView::GetCopiedObjects() const {
    clsObjArray objects;
    if (!m_arrSelection.IsEmpty()) {
        for (clsLumenObj* object : m_arrSelection) {
            objects.Add(object);
        }
    } else if (clsLumenObj* focused = GetFocusedObject()) {
        objects.Add(focused);
    }
    return objects;
}

bool clsLumenView::FillDataSource(QMimeData& source) {
    const clsObjArray objects = GetCopiedObjects();
    if (objects.IsEmpty()) {
        return false;
    }
    const QByteArray block = RenderObjectsToGlobal(objects);
    const QString name = QLatin1String(platform::kLayoutObjectsFormatName);
    source.setData(platform::MimeTypeOfFormatName(name), block);
    PrepareDragItem(source, objects, platform::RegisterClipboardFormat(name), block);
    return true;
}

QByteArray clsLumenView::RenderObjectsToGlobal(const clsObjArray& objects) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    platform::Archive ar(&buffer, platform::Archive::Mode::Store);
    const auto count = static_cast<uint16_t>(objects.GetSize());
    ar.WriteU16(count);
    // The copies live until the archive is done: it tells objects apart by address.
    std::vector<std::unique_ptr<clsLumenObj>> copies;
    for (int i = 0; i < count; ++i) {
        copies.push_back(objects[i]->Clone());
        copies.back()->DetachLinks();
        ar.WriteObject(copies.back().get());
    }
    ar.Flush();
    return buffer.data();
}

bool clsLumenView::PrepareDragItem(QMimeData& /*source*/, const clsObjArray& /*objects*/,
                                   uint32_t /*format*/, const QByteArray& /*block*/) {
    return true;
}

// The "Library Object" clipboard and drag payload: one library item by object reference.
// The item read is given its icon as a drop or paste does.

#include "FuzzTarget.h"

#include "library/CatalogObj.h"
#include "library/CatalogTransfer.h"
#include "platform/ClipboardFormats.h"

#include <QImage>
#include <QMimeData>

namespace {

// The payload of an item with a picture icon, a text block and a named block.
QList<QByteArray> ProgramItems() {
    clsCatalogObj item;
    item.SetName(QStringLiteral("Star"));
    QImage picture(20, 12, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 255));
    item.SetIconFromHandle(picture);
    item.AddFormatBlock(platform::CF_TEXT, QByteArray("star", 5));
    item.SetBlock(QStringLiteral("Some Format"), QByteArray(16, 's'));
    QMimeData source;
    FillDataSource(source, item);
    return {source.data(QLatin1String(platform::kLibraryObjectMimeType))};
}

} // namespace

QUILLARET_FUZZ_TARGET(library_object, QStringList{}, ProgramItems) {
    ReadLibraryObject(input)->CreateIcon();
}

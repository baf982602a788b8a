// Library files (*.qlb): the header, the item table, the item records and their parts.
// After a library loads, every item's icon is made as the item window does.

#include "FuzzTarget.h"
#include "ProgramFiles.h"

#include "library/Catalog.h"
#include "library/CatalogObj.h"
#include "platform/Archive.h"
#include "platform/ClipboardFormats.h"

#include <QImage>

namespace {

// A library of a text item with an icon and an item of page objects.
QList<QByteArray> ProgramLibraries() {
    clsCatalog library;
    auto text = std::make_unique<clsCatalogObj>();
    text->SetName(QStringLiteral("Text"));
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixel(3, 3, qRgb(255, 0, 0));
    text->SetIconFromHandle(icon);
    text->AddFormatBlock(platform::CF_TEXT, QByteArray("Hello", 6));
    library.InsertItem(0, std::move(text));
    auto objects = std::make_unique<clsCatalogObj>();
    objects->SetName(QStringLiteral("Objects"));
    objects->AddFormatBlock(platform::RegisterClipboardFormat(QStringLiteral("Quillaret")),
                            QByteArray(40, 'o'));
    library.InsertItem(1, std::move(objects));
    return {fuzzsupport::Stored([&](platform::Archive& ar) { library.Serialize(ar); })};
}

} // namespace

QUILLARET_FUZZ_TARGET(library, QStringList{"qlb"}, ProgramLibraries) {
    clsCatalog library;
    fuzzsupport::Loaded(input, [&](platform::Archive& ar) { library.Serialize(ar); });
    for (int i = 0; i < library.GetItemCount(); ++i) {
        library.GetItem(i)->CreateIcon();
    }
}

/*
 * Turns library items into clipboard or drag data, and arriving data back into items. On the way
 * out the item writes its own blocks into the data source. On the way in MakeItemFromData picks
 * one format and builds a complete item before DropDataObject starts the library change, so
 * damaged data or a lack of memory while reading leaves the library untouched. Damage travels as
 * an ArchiveError until DropDataObject reports it, while data of no use is a null item and passes
 * silently.
 */
#include "library/CatalogTransfer.h"

#include "common/Messages.h"
#include "image/Dib.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogObj.h"
#include "platform/Archive.h"
#include "platform/ClipboardFormats.h"
#include "platform/PackedDib.h"
#include "platform/PromptService.h"
#include "platform/Win1252.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <new>

using platform::ArchiveError;

namespace {

constexpr int kMaxTextNameLength = 64;

QString MimeOfLibraryObject() {
    return QLatin1String(platform::kLibraryObjectMimeType);
}

// The first characters of the text, up to the first zero; control characters other
// than CR and LF become blanks.
QString NameOfText(const QString& text) {
    // The cut comes before the search for a zero: a text of 100 characters with a zero at position
    // 10 gives a name of 10 characters, one without a zero gives 64.
    QString name = text.left(kMaxTextNameLength);
    const qsizetype zero = name.indexOf(QChar(0));
    if (zero >= 0) {
        name.truncate(zero);
    }
    for (QChar& c : name) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            c = QLatin1Char(' ');
        }
    }
    return name;
}

std::unique_ptr<clsCatalogObj> MakeTextItem(const QString& text, const QImage& textIcon) {
    auto item = std::make_unique<clsCatalogObj>();
    item->SetName(NameOfText(text));
    item->SetIconFromHandle(textIcon);
    // The block holds the whole text, not the shortened name. CF_TEXT data ends with a zero byte,
    // so one is appended.
    item->AddFormatBlock(platform::CF_TEXT, platform::ToWin1252Lossy(text).append('\0'));
    return item;
}

// Null when the picture cannot be held as a bitmap.
std::unique_ptr<clsCatalogObj> MakePictureItem(const QImage& image, int iconSize) {
    const platform::PackedDib packed =
        platform::PackedDib::FromImage(image, image.hasAlphaChannel() ? 32 : 24);
    clsDib picture;
    // A failed conversion is caught before its bytes are read. The icon is then made from the same
    // packed bytes that are stored.
    if (packed.IsNull() || !picture.CreateFromPackedDib(packed.Bytes())) {
        return nullptr;
    }
    auto item = std::make_unique<clsCatalogObj>();
    item->SetName(QStringLiteral("Bitmap"));
    item->SetIconFromDib(picture, nullptr, iconSize);
    item->AddFormatBlock(platform::CF_DIB, packed.Bytes());
    return item;
}

} // namespace

void CacheItemFormats(QMimeData& source, const clsCatalogObj& item) {
    for (int i = 0; i < item.GetBlockCount(); ++i) {
        item.CacheBlock(source, i);
    }
}

void FillDataSource(QMimeData& source, const clsCatalogObj& item) {
    item.CacheAsLibraryObject(source);
    CacheItemFormats(source, item);
}

bool OffersLibraryData(const QMimeData& data) {
    return data.hasFormat(MimeOfLibraryObject()) || data.hasText() || data.hasImage();
}

std::unique_ptr<clsCatalogObj> ReadLibraryObject(const QByteArray& payload) {
    QBuffer buffer;
    buffer.setData(payload);
    buffer.open(QIODevice::ReadOnly);
    platform::Archive ar(&buffer, platform::Archive::Mode::Load);
    std::unique_ptr<clsCatalogObj> item(ar.ReadObjectAs<clsCatalogObj>());
    // Callers get either an item or an exception, so MakeItemFromData can keep null for data
    // without a usable format.
    if (!item) {
        throw ArchiveError(ArchiveError::Kind::generic,
                           QStringLiteral("the library object holds no item"));
    }
    return item;
}

std::unique_ptr<clsCatalogObj> MakeItemFromData(const QMimeData& data, const QImage& textIcon,
                                                int iconSize) {
    if (data.hasFormat(MimeOfLibraryObject())) {
        return ReadLibraryObject(data.data(MimeOfLibraryObject()));
    }
    if (data.hasText()) {
        return MakeTextItem(data.text(), textIcon);
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        // An offered picture format does not guarantee a QImage; a failed conversion counts as no
        // item.
        return image.isNull() ? nullptr : MakePictureItem(image, iconSize);
    }
    return nullptr;
}

DropOutcome DropDataObject(CatalogList& libraries, const QMimeData& data, int index,
                           const QImage& textIcon, int iconSize) {
    std::unique_ptr<clsCatalogObj> item;
    try {
        item = MakeItemFromData(data, textIcon, iconSize);
    } catch (const ArchiveError& e) {
        platform::ShowMessage(e.Message(), platform::MB_OK | platform::MB_ICONERROR);
        return DropOutcome::kNoItem;
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
        return DropOutcome::kNoItem;
    }
    if (!item) {
        return DropOutcome::kNoItem;
    }
    // The lambda returns true, so a false result means that the change itself did not go through.
    const bool saved = libraries.ChangeActiveLibrary([&](clsCatalog& library) {
        library.InsertItem(index, std::move(item));
        return true;
    });
    return saved ? DropOutcome::kSaved : DropOutcome::kRolledBack;
}

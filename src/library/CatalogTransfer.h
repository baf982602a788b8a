#pragma once
// Library items on the clipboard and in drag and drop. A data source made for an item
// offers it whole as "Library Object" first, then each of its blocks in its own
// format, so that a page that knows nothing of libraries still gets the objects or the
// picture the item holds. A data object that arrives becomes a new item from the first
// of three formats it offers: "Library Object", text, a picture.

#include <QByteArray>
#include <memory>

class CatalogList;
class QImage;
class QMimeData;
class clsCatalogObj;

// Offers the item as "Library Object", then every block in stored order.
void FillDataSource(QMimeData& source, const clsCatalogObj& item);
void CacheItemFormats(QMimeData& source, const clsCatalogObj& item);

// True when the data offers "Library Object", text or a picture.
bool OffersLibraryData(const QMimeData& data);

// The item of a "Library Object" payload. platform::ArchiveError when the payload is
// damaged or holds anything but one library item.
std::unique_ptr<clsCatalogObj> ReadLibraryObject(const QByteArray& payload);

// A new item from the data: the library object it holds; or a text item (named after
// the text's first characters, with the text icon, holding the text); or a picture item
// ("Bitmap", its icon made from the picture at iconSize, holding the picture as a
// packed DIB). Null when the data offers none of them; platform::ArchiveError when its
// library object is damaged.
std::unique_ptr<clsCatalogObj> MakeItemFromData(const QMimeData& data, const QImage& textIcon,
                                                int iconSize);

// What became of dropped or pasted data.
enum class DropOutcome {
    kNoItem,     // the data offers nothing a library takes, or it is damaged (reported)
    kSaved,      // the new item is in the library and in its file
    kRolledBack, // the item was made, but the save failed and the library was put back
};

// Makes an item from the data and inserts it into the active library at the index
// under the change transaction.
DropOutcome DropDataObject(CatalogList& libraries, const QMimeData& data, int index,
                           const QImage& textIcon, int iconSize);

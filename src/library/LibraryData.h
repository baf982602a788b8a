#pragma once
// How page objects reach a library. Every data source a page view fills with copied or
// dragged objects also offers them as one library item ("Library Object"), so a drop or
// paste on the library keeps them; and the page's Add To Library command hands such a
// data source to the active library through the main window's command routing.

#include <QByteArray>
#include <cstdint>

class QImage;
class QMimeData;
class clsObjArray;
namespace platform {
class CommandRouter;
}

// The icon of objects: their drawing, centred in a square 30 pixels larger than their
// bounds, stretched to size x size, and its mask (black where an object drew, white
// elsewhere).
void DrawObjectsIcon(const clsObjArray& objects, QImage* colour, QImage* mask, int size);

// Offers the objects on the data source as one library item: named after the first
// object, with their icon, holding the data of the page-objects format given. False when
// there are no objects.
bool MakeLibraryData(QMimeData& source, const clsObjArray& objects, uint32_t format,
                     const QByteArray& data);

// Asks the active library, through the router's command chain, the page view's question:
// the Paste update request with the index -3 and the largest index 0. With data the
// library keeps it as a new item. 1 when the active library takes items, 0 when it is
// read-only, -3 when no library answered.
int AskActiveLibrary(const platform::CommandRouter& router, const QMimeData* data);

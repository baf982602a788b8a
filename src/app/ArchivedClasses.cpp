/*
 * Enters the class information of the archived types into the class registry, from which a class
 * can be found by its name when an archive is read. The registration has to be done before the
 * first archive is read. A new archived type needs its header included here and a line of its own
 * in the function, in the same form as the others.
 */
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageArray.h"
#include "image/Dib.h"
#include "image/ExtDib.h"
#include "image/Image.h"
#include "library/Catalog.h"
#include "library/CatalogObj.h"
#include "objects/AnchorFmt.h"
#include "objects/BaseLineObj.h"
#include "objects/BitmapObj.h"
#include "objects/BrushObj.h"
#include "objects/CircleObj.h"
#include "objects/GroupInfo.h"
#include "objects/LineObj.h"
#include "objects/LumenDrawObj.h"
#include "objects/LumenListFmt.h"
#include "objects/LumenViewObj.h"
#include "objects/PenObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"
#include "platform/Serializable.h"

namespace platform {

// Every class that the program reads from an archive, by name. Registering a class
// again changes nothing, so this may run more than once.
void RegisterArchivedClasses() {
    // One line per archived class: ClassRegistry::Register(clsX::classInfo);
    ClassRegistry::Register(clsLumenObj::classInfo);
    // The static classInfo is passed, not an object, so registering constructs none of these
    // classes.
    ClassRegistry::Register(clsLumenDrawObj::classInfo);
    ClassRegistry::Register(clsLumenViewObj::classInfo);
    ClassRegistry::Register(clsGroupInfo::classInfo);
    ClassRegistry::Register(clsLumenListFmt::classInfo);
    ClassRegistry::Register(clsAnchorFmt::classInfo);
    ClassRegistry::Register(clsDib::classInfo);
    ClassRegistry::Register(clsExtDib::classInfo);
    ClassRegistry::Register(clsImage::classInfo);
    ClassRegistry::Register(clsBitmapObj::classInfo);
    ClassRegistry::Register(clsBaseLineObj::classInfo);
    ClassRegistry::Register(clsLineObj::classInfo);
    ClassRegistry::Register(clsPolyLineObj::classInfo);
    ClassRegistry::Register(clsBrushObj::classInfo);
    ClassRegistry::Register(clsPenObj::classInfo);
    ClassRegistry::Register(clsRectObj::classInfo);
    ClassRegistry::Register(clsTextObj::classInfo);
    ClassRegistry::Register(clsCircleObj::classInfo);
    ClassRegistry::Register(clsCatalog::classInfo);
    ClassRegistry::Register(clsCatalogObj::classInfo);
    // The pages, the array of pages and the document are archived classes like the objects on a
    // page, so each has its own line as well.
    ClassRegistry::Register(clsPage::classInfo);
    ClassRegistry::Register(clsPageArray::classInfo);
    ClassRegistry::Register(clsOrvex::classInfo);
}

} // namespace platform

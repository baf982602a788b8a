/*
 * Gives a pen stroke the defaults and properties of clsPolyLineObj by calling it directly, passing
 * over the immediate base clsBrushObj.
 */
#include "objects/PenObj.h"

#include "objects/properties/PropObj.h"
#include "platform/CommandIds.h"

QUILLARET_IMPLEMENT_SERIAL(clsPenObj, clsBrushObj, 0);

QString clsPenObj::GetTypeName() const {
    return LoadTypeName(cmd::kToolPen);
}

void clsPenObj::SetDefaults() {
    clsPolyLineObj::SetDefaults();
}

std::unique_ptr<clsPropObj> clsPenObj::CreateProperty(unsigned id, bool full) {
    return clsPolyLineObj::CreateProperty(id, full);
}

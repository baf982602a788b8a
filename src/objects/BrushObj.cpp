/*
 * Specialises the polyline by changing its starting colour and width and by withholding its
 * arrowhead properties; other property ids go to the polyline.
 */
#include "objects/BrushObj.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/properties/PropObj.h"
#include "platform/CommandIds.h"

QUILLARET_IMPLEMENT_SERIAL(clsBrushObj, clsPolyLineObj, 0);

void clsBrushObj::SetDefaults() {
    // Must come first, since the polyline's defaults would otherwise replace the colour and width
    // set below.
    clsPolyLineObj::SetDefaults();
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    m_lineColor = options.ObjFrgndColor;
    m_lineWidth = options.ObjBrushWidth;
}

std::unique_ptr<clsPropObj> clsBrushObj::CreateProperty(unsigned id, bool full) {
    switch (id) {
    case kPropArrowhead:
    case kPropArrowheadType:
    case kPropArrowheadHeight:
    case kPropArrowheadLength:
        return nullptr;
    default:
        return clsPolyLineObj::CreateProperty(id, full);
    }
}

QString clsBrushObj::GetTypeName() const {
    return LoadTypeName(cmd::kToolBrush);
}

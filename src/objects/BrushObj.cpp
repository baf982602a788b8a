#include "objects/BrushObj.h"

#include "objects/DrawingTools.h"
#include "objects/ObjectEnvironment.h"
#include "objects/properties/PropObj.h"

QUILLARET_IMPLEMENT_SERIAL(clsBrushObj, clsPolyLineObj, 0);

void clsBrushObj::SetDefaults() {
    clsPolyLineObj::SetDefaults();
    const ObjectOptions& options = ObjectEnvironment::Get().Options();
    m_lineColor = options.objFrgndColor;
    m_lineWidth = options.objBrushWidth;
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
    return LoadTypeName(kToolBrush);
}

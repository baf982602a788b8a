/*
 * Ties tool ids to object classes and builds the objects that are drawn point by point.
 * CreatePointObjectInView rests on CreateToolObject, which checks the lines and picks the class;
 * it then binds the new object to the view and joins the lines into it. The caller owns the result
 * through the unique_ptr, and a failure is reported as null.
 */
#include "objects/DrawingTools.h"

#include "objects/BitmapObj.h"
#include "objects/BrushObj.h"
#include "objects/CircleObj.h"
#include "objects/LineObj.h"
#include "objects/ObjArray.h"
#include "objects/PenObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"

#include <new>

namespace {

// The leading 8 counts the ids after it, so both must change together; kToolPen is registered
// below but has no entry here.
constexpr uint32_t kToolTable[] = {8,         kToolSelect,    kToolImage,
                                   kToolText, kToolRectangle, kToolEllipse,
                                   kToolLine, kToolPolyline,  kToolBrush};

} // namespace

const uint32_t* GetToolTable() {
    return kToolTable;
}

void RegisterDrawingTools(
    const std::function<void(unsigned, const platform::RuntimeClass&)>& registerTool) {
    registerTool(kToolLine, clsLineObj::classInfo);
    registerTool(kToolPolyline, clsLineObj::classInfo);
    registerTool(kToolBrush, clsBrushObj::classInfo);
    registerTool(kToolPen, clsPenObj::classInfo);
    registerTool(kToolRectangle, clsRectObj::classInfo);
    registerTool(kToolEllipse, clsCircleObj::classInfo);
    registerTool(kToolText, clsTextObj::classInfo);
    registerTool(kToolImage, clsBitmapObj::classInfo);
}

bool IsPolylineTool(unsigned toolId) {
    return toolId == kToolPolyline;
}

std::unique_ptr<clsLumenObj> CreateToolObject(const clsObjArray& lines, unsigned toolId) {
    // Passing null for the points makes this a mere test of the chain; an empty list skips it,
    // since a free-hand stroke starts without lines.
    if (!lines.IsEmpty() && !BuildChainPoints(lines, nullptr)) {
        return nullptr;
    }
    try {
        switch (toolId) {
        case kToolPolyline:
            return std::make_unique<clsPolyLineObj>();
        case kToolBrush:
            return std::make_unique<clsBrushObj>();
        case kToolPen:
            return std::make_unique<clsPenObj>();
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<clsLumenObj> CreatePointObjectInView(const clsObjArray& lines, unsigned toolId,
                                                     LayoutViewServices* view) {
    std::unique_ptr<clsLumenObj> object = CreateToolObject(lines, toolId);
    if (!object || lines.IsEmpty()) {
        return object;
    }
    // The cast is unchecked, so each class CreateToolObject can return must derive from
    // clsPolyLineObj.
    auto* polyline = static_cast<clsPolyLineObj*>(object.get());
    polyline->InitNew(view, nullptr, true);
    if (!polyline->JoinLines(lines)) {
        return nullptr;
    }
    return object;
}

#pragma once
// The drawing tools of a frame's toolbox: their command ids, the toolbox order, which
// object class each tool makes, and the factory of the point-drawn kinds.

#include "platform/CommandIds.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {
struct RuntimeClass;
}
class clsLumenObj;
class clsObjArray;
class LayoutViewServices;

enum ToolId : unsigned {
    kToolSelect = cmd::kToolSelect,
    kToolText = cmd::kToolText,
    kToolLine = cmd::kToolLine,
    kToolImage = cmd::kToolImage,
    kToolEllipse = cmd::kToolEllipse,
    kToolPolyline = cmd::kToolPolyline,
    kToolRectangle = cmd::kToolRectangle,
    kToolBrush = cmd::kToolBrush,
    kToolPen = cmd::kToolPen,
};

// The toolbox buttons: the count, then the tool ids in button order.
const uint32_t* GetToolTable();

// Registers each tool with the object class it makes, in the registration order.
void RegisterDrawingTools(
    const std::function<void(unsigned toolId, const platform::RuntimeClass& cls)>& registerTool);

bool IsPolylineTool(unsigned toolId);

// A new polyline, brush stroke or pen stroke for the tool, without points; null for any
// other tool, when the lines given do not form one chain, or when memory runs out. The
// list is left as it was.
std::unique_ptr<clsLumenObj> CreateToolObject(const clsObjArray& lines, unsigned toolId);

// The object a point-drawing tool makes in a view: from a chain of lines, bound to the view
// and joined from them (null when they do not join); without lines, an object whose points
// the caller gives it (a free-hand stroke).
std::unique_ptr<clsLumenObj> CreatePointObjectInView(const clsObjArray& lines, unsigned toolId,
                                                     LayoutViewServices* view);

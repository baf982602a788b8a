#pragma once
// Objects put back where they were stored (by Undo, Redo, Paste or a drop) stand exactly
// there. Updating a turned shape rebuilds its points round its rectangle's centre, and the
// rounded points may reach a pixel beside that rectangle; taking the rectangle from them
// would move the object a little on every such update.

#include "objects/LumenObj.h"
#include "objects/ObjRotTracker.h"

// Runs the update of an object standing at its stored rectangle and keeps that rectangle.
template <typename Update> void UpdateInStoredPlace(clsLumenObj& object, Update update) {
    const platform::Rect stored = object.GetBoundRect(false);
    update();
    clsObjRotTracker* tracker = object.GetTracker();
    if (object.IsRotatedShape() && tracker && tracker->m_rect != stored) {
        tracker->m_rect = stored;
        object.SaveRects();
    }
}

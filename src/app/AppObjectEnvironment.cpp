/*
 * Gives the drawing objects a snapshot of the options. Each call of Options refills the same
 * member and returns a reference to it, so values held from an earlier call change with the next
 * one, and anything written into them is overwritten.
 */
#include "app/AppObjectEnvironment.h"

#include "app/OrvexApp.h"

ObjectOptions& AppObjectEnvironment::Options() {
    const OrvexOptions& o = m_app.Options();
    ObjectOptions& v = m_values;
    // This point and importDelay come from the application object itself, not from its options
    // record.
    v.defaultInsertPoint = {m_app.m_importLeft, m_app.m_importTop};
    v.objSizeX = o.ObjSizeX;
    v.objSizeY = o.ObjSizeY;
    v.objIsEnabled = o.ObjIsEnabled != 0;
    v.objIsVisible = o.ObjIsVisible != 0;
    v.objBkgndColor = o.ObjBkgndColor;
    v.objFrgndColor = o.ObjFrgndColor;
    v.objPenWidth = o.ObjPenWidth;
    v.objBrushWidth = o.ObjBrushWidth;
    v.objTextColor = o.ObjTextColor;
    v.objPenStyle = o.ObjPenStyle;
    v.objRectStyle = o.ObjRectStyle;
    v.dfltLineStyle = o.DfltLineStyle;
    v.transColor = o.TransColor;
    v.dfltOpacity = o.DfltOpacity;
    v.dfltKeepAspectRatio = o.DfltKeepAspectRatio != 0;
    v.isDoubleClickingEdit = o.IsDoubleClickingEdit != 0;
    v.pageBkColor = o.PageBKColor;
    v.displayTimes = o.DisplayTimes;
    v.importDelay = m_app.m_importDisplayTime;
    v.objectFont = o.DefaultObjectFont;
    return v;
}

void AppObjectEnvironment::SetPageBkColor(platform::COLORREF color) {
    // Written to the record; m_values shows the colour after the next call of Options.
    m_app.Options().PageBKColor = color;
}

/*
 * Adds a line width and pen style to the common object and carries them through storing, copying,
 * defaults and the property list. Shapes that report a border through HasBorder take a different
 * path: border properties are tried first, and the tracker's minimum size follows the line width.
 * That minimum is recomputed when defaults are set and at each rectangle update, so a width change
 * takes effect there at the next update.
 */
#include "objects/LumenDrawObj.h"

#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/BorderProperties.h"
#include "objects/ObjRotTracker.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropInt.h"
#include "objects/properties/PropList.h"
#include "platform/Archive.h"

#include <algorithm>
#include <new>

QUILLARET_IMPLEMENT_SERIAL(clsLumenDrawObj, clsLumenObj, 0);

void clsLumenDrawObj::Serialize(platform::Archive& ar) {
    clsLumenObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteU32(m_fillColor);
        ar.WriteU32(m_lineColor);
        ar.WriteI32(m_lineWidth);
        ar.WriteI32(m_penStyle);
        ar.WriteI32(m_drawingStyle);
        ar.WriteI32(m_lineStyle);
    } else if (ar.FileVersion() >= 400) {
        // A record before version 400 holds none of these six fields, and the object keeps the
        // values it had.
        m_fillColor = ar.ReadU32();
        m_lineColor = ar.ReadU32();
        m_lineWidth = ReadLineWidth(ar);
        m_penStyle = ar.ReadI32();
        // From version 400 the object record has carried both styles already; this later copy is
        // the one that stays.
        m_drawingStyle = ar.ReadI32();
        m_lineStyle = ar.ReadI32();
    }
}

int clsLumenDrawObj::ReadLineWidth(platform::Archive& ar) {
    // A stored 250 loads as 100 and a stored -5 as 0.
    return std::clamp(ar.ReadI32(), 0, kMaxLineWidth);
}

void clsLumenDrawObj::CopyFrom(const clsLumenObj& src) {
    clsLumenObj::CopyFrom(src);
    // A source of another kind has no such fields, so this object then keeps its own width and pen
    // style.
    if (const auto* drawing = dynamic_cast<const clsLumenDrawObj*>(&src)) {
        m_lineWidth = drawing->m_lineWidth;
        m_penStyle = drawing->m_penStyle;
    }
    m_drawingStyle = src.m_drawingStyle;
    m_lineStyle = src.m_lineStyle;
    m_fillColor = src.m_fillColor;
    m_lineColor = src.m_lineColor;
}

void clsLumenDrawObj::SetDefaults() {
    clsLumenObj::SetDefaults();
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    m_lineWidth = options.ObjPenWidth;
    m_penStyle = options.ObjPenStyle;
    // The base call has just set opaque and solid, so these option values must come after it.
    m_drawingStyle = options.ObjRectStyle;
    m_lineStyle = options.DfltLineStyle;
    if (HasBorder()) {
        KeepBorderInside();
    }
}

void clsLumenDrawObj::UpdateRectFromPoints() {
    if (HasBorder()) {
        KeepBorderInside();
    }
    clsLumenObj::UpdateRectFromPoints();
}

void clsLumenDrawObj::KeepBorderInside() {
    EnsureTrackerKeepingState();
    // Room for the line on both sides plus one unit between them: a width of 3 gives a minimum of
    // 7.
    const int minimum = 2 * m_lineWidth + 1;
    m_tracker->m_sizeMin = {minimum, minimum};
}

std::unique_ptr<clsPropObj> clsLumenDrawObj::CreateProperty(unsigned id, bool full) {
    if (HasBorder()) {
        bool handled = false;
        std::unique_ptr<clsPropObj> border = CreateBorderProperty(*this, id, full, &handled);
        // A null result alone is ambiguous. The flag tells a property the border code deliberately
        // withholds from an id it does not know, which goes on to the code below.
        if (handled) {
            return border;
        }
    }
    if (std::unique_ptr<clsPropObj> value = clsLumenObj::CreateProperty(id, full)) {
        return value;
    }
    if (!ProgramEnvironment::Get().GetCurrentPage()) {
        return nullptr;
    }
    try {
        switch (id) {
        case kPropLineWidth:
            if (!GetLineWidth(nullptr)) {
                return nullptr;
            }
            return std::make_unique<clsLinePropWidth>(&m_lineWidth, id, true, 0, kMaxLineWidth);
        case kPropDrawingStyle: {
            auto style = std::make_unique<clsPropCombo>(&m_drawingStyle, id);
            // The choices are filled in for a full property; otherwise it is bound to the value
            // without them.
            if (full) {
                style->AddChoice(27204, kOpaque);
                style->AddChoice(27202, kTranslucent);
            }
            style->m_applyAtOnce = true;
            return style;
        }
        case kPropLineStyle: {
            auto style = std::make_unique<clsPropCombo>(&m_lineStyle, id);
            if (full) {
                style->AddChoice(27206, kSolid);
                style->AddChoice(27207, kDot);
                style->AddChoice(27489, kDash);
            }
            style->m_applyAtOnce = true;
            return style;
        }
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
        return nullptr;
    }
}

void clsLumenDrawObj::GetProperties(clsPropList& list, bool full) {
    clsLumenObj::GetProperties(list, full);
    // These calls are virtual, so a derived class withholds or replaces a row by what its
    // CreateProperty returns.
    list.Add(CreateProperty(kPropLineWidth, full));
    list.Add(CreateProperty(kPropDrawingStyle, full));
    list.Add(CreateProperty(kPropLineStyle, full));
    if (HasBorder()) {
        AddBorderProperties(*this, list, full);
    }
}

bool clsLumenDrawObj::GetLineWidth(int* out) const {
    // A null pointer just asks whether the object has a line width; the answer is the return
    // value.
    if (out) {
        *out = m_lineWidth;
    }
    return true;
}

bool clsLumenDrawObj::GetPenStyle(int* out) const {
    if (out) {
        *out = m_penStyle;
    }
    return true;
}

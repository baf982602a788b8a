/*
 * Builds the border properties of a drawing object as editors given the addresses of its line
 * fields. A null result has two meanings, which *handled tells apart: the id is answered with
 * nothing, or it is not a border or line id and the caller must answer it. AddBorderProperties
 * goes back through the object's CreateProperty, so an override there decides what is offered.
 */
#include "objects/BorderProperties.h"

#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/LumenDrawObj.h"
#include "objects/properties/PropColor.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropInt.h"
#include "objects/properties/PropList.h"

#include <new>

std::unique_ptr<clsPropObj> CreateBorderProperty(clsLumenDrawObj& object, unsigned id, bool full,
                                                 bool* handled) {
    *handled = true;
    // Only the default case clears *handled, so the null for a line id is final and the caller
    // does not go on to offer that line property.
    switch (id) {
    case clsLumenObj::kPropLineColor:
    case clsLumenObj::kPropFont:
    case clsLumenDrawObj::kPropLineWidth:
    case clsLumenDrawObj::kPropLineStyle:
        return nullptr;
    case kPropBorderColor:
    case kPropBorderStyle:
    case kPropBorderWidth:
        break;
    default:
        *handled = false;
        return nullptr;
    }
    if (!ProgramEnvironment::Get().GetCurrentPage()) {
        return nullptr;
    }
    try {
        if (id == kPropBorderColor) {
            auto color = std::make_unique<clsPropCustColor>(&object.m_lineColor, id);
            color->m_applyAtOnce = true;
            return color;
        }
        if (id == kPropBorderStyle) {
            auto style = std::make_unique<clsPropCombo>(&object.m_lineStyle, id);
            if (full) {
                style->AddChoice(27206, clsLumenObj::kSolid);
                style->AddChoice(27207, clsLumenObj::kDot);
                style->AddChoice(27489, clsLumenObj::kDash);
            }
            style->m_applyAtOnce = true;
            return style;
        }
        // Called with null just to learn whether the object has a line width at all.
        if (!object.GetLineWidth(nullptr)) {
            return nullptr;
        }
        return std::make_unique<clsLinePropWidth>(&object.m_lineWidth, id, true, 0,
                                                  clsLumenDrawObj::kMaxLineWidth);
    } catch (const std::bad_alloc&) {
        // *handled is still true here, so the id counts as answered.
        ShowOutOfMemoryMessage();
        return nullptr;
    }
}

void AddBorderProperties(clsLumenDrawObj& object, clsPropList& list, bool full) {
    for (unsigned id : {kPropBorderStyle, kPropBorderColor, kPropBorderWidth}) {
        list.Add(object.CreateProperty(id, full));
    }
}

#include "objects/BaseLineObj.h"

#include "layout/ObjRotTracker.h"
#include "objects/ObjectEnvironment.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropInt.h"
#include "objects/properties/PropList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

QUILLARET_IMPLEMENT_SERIAL(clsBaseLineObj, clsLumenDrawObj, 0);

void clsBaseLineObj::CopyFrom(const clsLumenObj& src) {
    clsLumenDrawObj::CopyFrom(src);
    if (const auto* line = dynamic_cast<const clsBaseLineObj*>(&src)) {
        m_arrowhead = line->m_arrowhead;
        m_arrowheadType = line->m_arrowheadType;
        m_arrowheadHeight = line->m_arrowheadHeight;
        m_arrowheadLength = line->m_arrowheadLength;
        m_altLineColor = line->m_altLineColor;
    }
}

void clsBaseLineObj::SetDefaults() {
    clsLumenDrawObj::SetDefaults();
    EnsureTrackerKeepingState();
    m_tracker->m_sizeMin = {1, 1};
}

bool clsBaseLineObj::GetLineColor(platform::COLORREF* out) const {
    clsLumenDrawObj::GetLineColor(out);
    if (out && m_lineColor == platform::kColorNone && m_altLineColor != platform::kColorNone &&
        ObjectEnvironment::Get().Options().transColor != platform::kColorNone) {
        *out = m_altLineColor;
    }
    return true;
}

std::unique_ptr<clsPropObj> clsBaseLineObj::CreateProperty(unsigned id, bool full) {
    if (id == kPropFillColor && !IsClosed()) {
        return nullptr;
    }
    if (std::unique_ptr<clsPropObj> value = clsLumenDrawObj::CreateProperty(id, full)) {
        return value;
    }
    try {
        switch (id) {
        case kPropArrowhead: {
            auto arrowhead = std::make_unique<clsPropCombo>(&m_arrowhead, id);
            if (full) {
                arrowhead->AddChoice(QStringLiteral("None (--)"), kArrowNone);
                arrowhead->AddChoice(QStringLiteral("Start (<--)"), kArrowStart);
                arrowhead->AddChoice(QStringLiteral("End (-->)"), kArrowEnd);
                arrowhead->AddChoice(QStringLiteral("Both (<-->)"), kArrowBoth);
            }
            arrowhead->m_applyAtOnce = true;
            return arrowhead;
        }
        case kPropArrowheadType: {
            auto type = std::make_unique<clsPropCombo>(&m_arrowheadType, id);
            if (full) {
                type->AddChoice(QStringLiteral("Open arrow"), 1);
                type->AddChoice(QStringLiteral("Stealth arrow"), 2);
                type->AddChoice(QStringLiteral("Block arrow"), 3);
                type->AddChoice(QStringLiteral("Hollow arrow"), 4);
                type->AddChoice(QStringLiteral("Oval arrow"), 5);
            }
            type->m_applyAtOnce = true;
            return type;
        }
        case kPropArrowheadHeight:
            return std::make_unique<clsPropInt>(&m_arrowheadHeight, id, true, 2, 99);
        case kPropArrowheadLength:
            return std::make_unique<clsPropInt>(&m_arrowheadLength, id, true, 2, 99);
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void clsBaseLineObj::GetProperties(clsPropList& list, bool full) {
    clsLumenDrawObj::GetProperties(list, full);
    for (unsigned id :
         {kPropArrowhead, kPropArrowheadType, kPropArrowheadHeight, kPropArrowheadLength}) {
        list.Add(CreateProperty(id, full));
    }
}

bool PointNearSegment(int px, int py, int x1, int y1, int x2, int y2, int tolerance) {
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    const double tiny = std::numeric_limits<float>::min();
    double fx = 0.0;
    double fy = 0.0;
    if (std::abs(dx) < tiny) {
        fx = x1;
        fy = py;
    } else if (std::abs(dy) < tiny) {
        fx = px;
        fy = y1;
    } else {
        const double m = dy / dx;
        const double b = y1 - x1 * m;
        fx = ((py - b) * m + px) / (m * m + 1.0);
        fy = m * fx + b;
    }
    fx = std::clamp(fx, static_cast<double>(std::min(x1, x2)),
                    static_cast<double>(std::max(x1, x2)));
    fy = std::clamp(fy, static_cast<double>(std::min(y1, y2)),
                    static_cast<double>(std::max(y1, y2)));
    const double d = std::hypot(fx - px, fy - py);
    return static_cast<long long>(d) <= tolerance;
}

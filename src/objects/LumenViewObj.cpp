/*
 * Builds, stores, edits and copies the root object of a frame. A new root takes its starting
 * values from the program environment, and Update writes its colour back to the same options, so
 * the next root built starts with it. The property objects are handed pointers to the members, so
 * the root must outlive them. Cloning goes through CopyRoot, which also takes over the source's
 * view.
 */
#include "objects/LumenViewObj.h"

#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/LayoutViewServices.h"
#include "objects/properties/PropColor.h"
#include "objects/properties/PropInt.h"
#include "objects/properties/PropList.h"
#include "objects/properties/PropStr.h"
#include "platform/Archive.h"

#include <new>

QUILLARET_IMPLEMENT_SERIAL(clsLumenViewObj, clsLumenObj, 0);

namespace {
constexpr unsigned kFrameTypeName = 26688; // "Frame"
constexpr int kMaxNameLength = 40;
} // namespace

clsLumenViewObj::clsLumenViewObj() {
    ProgramEnvironment& env = ProgramEnvironment::Get();
    const OrvexOptions& options = env.Options();
    m_fillColor = options.PageBKColor;
    m_displayTime = env.ImportDelay() >= 1 ? env.ImportDelay() : options.DisplayTimes;
    m_frameFont = clsFontDesc(env.DefaultObjectFont());
}

// Loading must read in the order in which storing writes: the base record, colour, time, then the
// font, whose single call serves both directions.
void clsLumenViewObj::Serialize(platform::Archive& ar) {
    clsLumenObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteU32(m_fillColor);
        ar.WriteI32(m_displayTime);
    } else {
        m_fillColor = ar.ReadU32();
        m_displayTime = ar.ReadI32();
    }
    m_frameFont.Serialize(ar);
}

std::unique_ptr<clsPropObj> clsLumenViewObj::CreateProperty(unsigned id, bool /*full*/) {
    ProgramEnvironment& env = ProgramEnvironment::Get();
    // Without a current page there are no properties, and GetProperties then hands the list three
    // null pointers.
    if (!env.GetCurrentPage()) {
        return nullptr;
    }
    try {
        switch (id) {
        case kPropFrameName: {
            auto name = std::make_unique<clsPropCodeStr>(&m_name, id, true, kMaxNameLength);
            name->m_applyAtOnce = true;
            return name;
        }
        case kPropColor: {
            auto color = std::make_unique<clsPropCustColor>(&m_fillColor, id);
            color->m_applyAtOnce = true;
            return color;
        }
        case kPropDisplayTime:
            if (env.IsEditingBackground()) {
                return nullptr;
            }
            return std::make_unique<clsPropInt>(&m_displayTime, id, true, 1, kMaxDisplayTime);
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
        return nullptr;
    }
}

void clsLumenViewObj::GetProperties(clsPropList& list, bool full) {
    list.Add(CreateProperty(kPropDisplayTime, full));
    list.Add(CreateProperty(kPropFrameName, full));
    list.Add(CreateProperty(kPropColor, full));
}

void clsLumenViewObj::Update(bool full, int hint) {
    ProgramEnvironment& env = ProgramEnvironment::Get();
    // Done before the view test, so an object without a view still sets the colour of new frames.
    env.Options().PageBKColor = m_fillColor;
    LayoutViewServices* view = GetView();
    if (!view) {
        return;
    }
    if (full && view->IsEditable()) {
        view->RefitZoom();
    }
    view->InvalidateAll();
    view->RefreshThumbnails();
    if (hint != 0) {
        view->NotifyObjectChanged(hint);
    }
}

QString clsLumenViewObj::GetTypeName() const {
    return LoadTypeName(kFrameTypeName);
}

void clsLumenViewObj::CopyRoot(const clsLumenViewObj& src) {
    m_name = src.m_name;
    m_fillColor = src.m_fillColor;
    m_displayTime = src.m_displayTime;
    m_frameFont = src.m_frameFont;
    SetView(src.m_view);
}

std::unique_ptr<clsLumenViewObj> clsLumenViewObj::CloneRoot() const {
    // The runtime class gives the object's own type, so a derived root is cloned as its own class
    // and the virtual CopyRoot fills it; that class must have a create function.
    std::unique_ptr<clsLumenViewObj> copy(
        static_cast<clsLumenViewObj*>(GetRuntimeClass().create()));
    copy->CopyRoot(*this);
    return copy;
}

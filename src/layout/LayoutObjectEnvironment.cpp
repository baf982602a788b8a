/*
 * Answers the object model's queries from the layout framework's globals and, for background
 * editing, from the host in force.
 */
#include "layout/LayoutObjectEnvironment.h"

#include "layout/FrameworkGlobals.h"
#include "layout/LayoutHost.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"

LayoutPage* LayoutObjectEnvironment::GetCurrentPage() {
    return ::GetCurrentPage();
}

LayoutViewServices* LayoutObjectEnvironment::GetActiveLayoutView() {
    return GetActivePageView();
}

bool LayoutObjectEnvironment::IsPreviewPlaying() const {
    return ::IsPreviewPlaying();
}

bool LayoutObjectEnvironment::IsEditingBackground() const {
    // The host is looked up on each call, so a newly installed one answers at once.
    return LayoutHost::Get().IsEditingBackground();
}

const platform::LogFont& LayoutObjectEnvironment::DefaultObjectFont() const {
    return clsFrameworkGlobals::Get().m_lfObjectFont;
}

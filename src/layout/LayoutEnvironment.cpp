/*
 * Forwards each query to the layout framework's globals and keeps no state of its own.
 */
#include "layout/LayoutEnvironment.h"

#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"

LayoutPage* LayoutEnvironment::GetCurrentPage() {
    // Without the leading :: the name would find this member, which would call itself without end.
    return ::GetCurrentPage();
}

LayoutViewServices* LayoutEnvironment::GetActiveLayoutView() {
    return GetActivePageView();
}

bool LayoutEnvironment::IsPreviewPlaying() const {
    return ::IsPreviewPlaying();
}

const platform::LogFont& LayoutEnvironment::DefaultObjectFont() const {
    return clsFrameworkGlobals::Get().m_lfObjectFont;
}

/*
 * Finds what is being edited by walking from the active frame's document to its first page view,
 * from there to the animation document and on to a page. Each lookup starts afresh and passes null
 * on, so a caller tests only the last result.
 */
#include "layout/FrameworkGlobals.h"

#include "common/ProgramEnvironment.h"
#include "layout/AnimationDocument.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"

clsFrameworkGlobals& clsFrameworkGlobals::Get() {
    // Built on the first call, so it is ready whenever Get is reached, even during static
    // initialisation.
    static clsFrameworkGlobals globals;
    return globals;
}

bool IsTempDocumentName(const QString& path) {
    qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
    cut = std::max(cut, path.lastIndexOf(QLatin1Char('/')));
    if (cut < 0) {
        cut = path.lastIndexOf(QLatin1Char(':'));
    }
    // Without a separator cut is -1 and the whole path is the name; "C:\tmp\~DSL1" gives cut 6 and
    // the name "~DSL1", which matches.
    const QString name = path.mid(cut + 1);
    return name.left(4).compare(QLatin1String("~dsl"), Qt::CaseInsensitive) == 0;
}

clsLumenView* GetActivePageView() {
    platform::Document* document = ProgramEnvironment::Get().ActiveFrameDocument();
    if (!document) {
        return nullptr;
    }
    for (platform::DocumentView* view : document->GetViews()) {
        auto* layoutView = dynamic_cast<clsLumenView*>(view);
        if (layoutView && layoutView->IsPageView()) {
            return layoutView;
        }
    }
    return nullptr;
}

AnimationDocument* GetActiveDocument() {
    clsLumenView* view = GetActivePageView();
    return view ? dynamic_cast<AnimationDocument*>(view->GetDocument()) : nullptr;
}

bool IsPreviewPlaying() {
    const AnimationDocument* document = GetActiveDocument();
    return document && document->GetPlayState() == AnimationDocument::kPlaying;
}

clsLumenDoc* GetCurrentPage() {
    AnimationDocument* document = GetActiveDocument();
    return document ? document->GetCurrentFrame() : nullptr;
}

clsLumenDoc* GetBackgroundPage() {
    AnimationDocument* document = GetActiveDocument();
    return document ? document->GetBackgroundPage() : nullptr;
}

/*
 * Connects the layout view to the active library. Add To Library fills a temporary data source
 * through the same route as copying and sends it with AskActiveLibrary; the command update asks
 * the same question with no data, which inserts nothing.
 */
#include "library/CatalogView.h"

#include "common/Messages.h"
#include "library/CatalogMainFrame.h"
#include "library/LibraryData.h"
#include "library/LibraryPropSheet.h"

#include <QMimeData>
#include <new>

namespace {
// The active library's answer when no library answered.
constexpr int kNoLibrary = -3;
} // namespace

bool clsCatalogView::PrepareDragItem(QMimeData& source, const clsObjArray& objects, uint32_t format,
                                     const QByteArray& block) {
    return MakeLibraryData(source, objects, format, block);
}

PropertySheetWindow* clsCatalogView::CreatePropertySheet(QWidget* parent) {
    try {
        // The parent owns the sheet. Null comes back after the message when memory runs out.
        return new clsLibraryPropSheet(parent);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
        return nullptr;
    }
}

void clsCatalogView::OnAddToLibrary() {
    clsCatalogMainFrame* frame = clsCatalogMainFrame::Of(this);
    if (!frame || !GetFocusedObject()) {
        return;
    }
    QMimeData data;
    FillDataSource(data);
    AskActiveLibrary(frame->Router(), &data);
}

bool clsCatalogView::OnCommand(unsigned id) {
    if (id == kAddToLibrary) {
        OnAddToLibrary();
        return true;
    }
    return clsFreeHandView::OnCommand(id);
}

bool clsCatalogView::OnUpdateCommand(platform::CommandUpdate& update) {
    if (update.id != kAddToLibrary) {
        return clsFreeHandView::OnUpdateCommand(update);
    }
    clsCatalogMainFrame* frame = clsCatalogMainFrame::Of(this);
    // Without a frame the answer is -3, which is not 0, so the two tests on the view alone decide
    // whether the command is enabled.
    const int answer = frame ? AskActiveLibrary(frame->Router(), nullptr) : kNoLibrary;
    // A read-only library takes nothing; otherwise the Copy rule decides.
    update.enabled = answer != 0 && IsEditable() && GetFocusedObject() != nullptr;
    return true;
}

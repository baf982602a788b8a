/*
 * Keeps an animation as an ordered array of frames plus one background page, and carries out the
 * commands that add, copy, move, delete and preview them. m_currentIndex says which frame is
 * shown, and most changes end in SetCurrentFrame, which drops the view's selection and undo steps
 * and refreshes the view and the frame list. GetCurrentPage gives the background instead while
 * that is edited and nothing plays. The array owns its pages, so the view must forget a shown
 * frame before it is removed. InitFrames has to bind pages and objects to the document and view
 * after loading, and PreparePreview and EndPreview enclose playback.
 */
#include "app/Orvex.h"

#include "app/AnimationHost.h"
#include "app/DeletePageDlg.h"
#include "app/MovePageDlg.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageFrame.h"
#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "common/WaitCursor.h"
#include "image/ExtDib.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenView.h"
#include "objects/DrawingTools.h"
#include "objects/LumenViewObj.h"
#include "objects/PolyLineObj.h"
#include "platform/PackedDib.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"

#include <QApplication>

QUILLARET_IMPLEMENT_SERIAL(clsOrvex, clsLumenDoc, 0);

namespace {

bool IsEditingBackground() {
    return ProgramEnvironment::Get().IsEditingBackground();
}

// Binds the page's objects to the view; the polyline family is then updated in full, as
// stored: an opened animation shows its polylines as they were saved, and saved again
// writes the same vertices.
void BindObjects(clsPage& page, clsLumenView* view, bool updatePolylines) {
    // Without a view there is nothing to bind to, and the polylines are not updated either.
    if (!view) {
        return;
    }
    clsOwnedObjArray& objects = page.GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        // The view is set first, so UpdateAsStored already finds it on the object.
        objects[i]->SetView(view);
        if (updatePolylines && objects[i]->IsKindOf(clsPolyLineObj::classInfo)) {
            static_cast<clsPolyLineObj*>(objects[i])->UpdateAsStored();
        }
    }
}

void LatchVisible(clsPage& page) {
    clsOwnedObjArray& objects = page.GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        objects[i]->LatchVisible();
    }
}

// Spreads the frames over the progress range from 10 up to just under 100: frame 2 of 4, counted
// from 0, gives 10 + 180 / 4 = 55. The 64-bit product cannot overflow for large counts. n must not
// be 0, which holds because both callers are inside a loop over n frames.
int SetUpPosition(int i, int n) {
    return 10 + int(90LL * i / n);
}

} // namespace

// The background page exists from the start and is not part of m_frames, so frame counts and
// indices leave it out. Its root has no fill colour of its own.
clsOrvex::clsOrvex() : m_background(std::make_unique<clsPage>()) {
    clsLumenViewObj* root = m_background->GetRootObject();
    root->m_fillColor = platform::kColorNone;
    root->m_name = platform::StringTable::Text(kStrBackground);
}

clsOrvex::~clsOrvex() {
    DeleteContents();
}

// m_currentIndex is not reset here; with no frames left, GetCurrentPage gives null whatever the
// index, unless the background is being edited.
void clsOrvex::DeleteContents() {
    m_frames.DeleteAll();
    clsLumenDoc::DeleteContents();
}

clsLumenDoc* clsOrvex::GetCurrentFrame() {
    return GetCurrentPage();
}

clsPage* clsOrvex::GetCurrentPage() {
    // Playback shows the frames even if it was started while the background was being edited.
    if (IsEditingBackground() && m_playState != kPlaying) {
        return m_background.get();
    }
    if (m_frames.IsEmpty()) {
        return nullptr;
    }
    // An index of -1, as ResetFrames leaves it, reads as the first frame.
    return m_frames.GetAt(std::max(m_currentIndex, 0));
}

clsLumenDoc* clsOrvex::GetBackgroundPage() {
    return m_background.get();
}

bool clsOrvex::SetCurrentFrame(int index) {
    // An index out of range is not an error: the current frame stays and is shown afresh. False
    // comes back only when there is no page or no active view, and by then the index may already
    // have changed.
    if (index >= 0 && index < GetFrameCount()) {
        m_currentIndex = index;
    }
    clsPage* frame = GetCurrentPage();
    if (!frame) {
        return false;
    }
    frame->SetTransitionPending(true);
    if (m_playState == kPlaying) {
        // The frame's display time runs from now, whether or not it is painted.
        AnimationHost::Get().OnPreviewFrameShown(m_currentIndex < 0 ? 0 : m_currentIndex);
    }
    clsLumenView* view = GetActivePageView();
    if (!view) {
        return false;
    }
    const bool playing = m_playState == kPlaying;
    // The undo steps belong to the frame shown before. During playback they are kept, since the
    // frames only pass by.
    if (!playing) {
        view->ClearUndoHistory();
    }
    // The selected objects may belong to the frame being left or already deleted.
    view->ClearSelection();
    for (clsLumenView* shown : GetMoreViews()) {
        shown->InvalidateAll();
    }
    view->InvalidateAll();
    if (playing) {
        frame->LatchObjectsVisible();
    } else if (!m_importingFrames) {
        view->RefreshPropertySheet();
    }
    RefreshPageView();
    RefreshFrameList(true, false, true);
    return true;
}

// Call this before the frame is removed, while its objects still exist for the selection and undo
// steps to let go of. It does nothing for a frame that is not shown, so another page's undo steps
// survive.
void clsOrvex::ForgetFrameInView(const clsPage* frame) {
    clsLumenView* view = GetActivePageView();
    if (view && frame && GetCurrentPage() == frame) {
        view->ClearSelection();
        view->ClearUndoHistory();
    }
}

bool clsOrvex::AddFrame(bool afterCurrent, bool transitionStep) {
    return AddNewFrame(afterCurrent, transitionStep) != nullptr;
}

clsPage* clsOrvex::AddNewFrame(bool afterCurrent, bool transitionStep) {
    if (GetFrameCount() >= kMaxFrames) {
        ShowStringMessage(kStrMaxFrames);
        return nullptr;
    }
    std::unique_ptr<clsPage> frame = clsPage::CreatePageForDocument(this);
    clsLumenViewObj* root = frame->GetRootObject();
    if (transitionStep) {
        root->m_displayTime = kStepDisplayTime;
    }
    // The array takes over ownership below, and the plain pointer stays usable because the page
    // itself does not move.
    clsPage* added = frame.get();
    // With five frames and current index 2, the new frame goes to index 3. Without afterCurrent,
    // or with an empty array, it goes to the end.
    if (afterCurrent && !m_frames.IsEmpty() && m_currentIndex < GetFrameCount()) {
        m_frames.InsertAt(m_currentIndex + 1, std::move(frame));
    } else {
        m_frames.Add(std::move(frame));
    }
    // One counter per class starts at 1 and keeps what MakeUniqueName returns, so the next name
    // starts from there rather than from 1 again.
    int& counter = m_nameCounters.try_emplace(&root->GetRuntimeClass(), 1).first->second;
    counter = root->MakeUniqueName(root->GetTypeName(), counter);
    // Steps one place forward, which is the new frame when it was inserted after the current one;
    // from -1 in an empty animation it gives 0. A frame appended further on is not reached this
    // way, so AddFrameWithImage looks up its index.
    SetCurrentFrame(++m_currentIndex);
    added->DrawThumbnail();
    RefreshFrameList(false, false, true);
    SetModifiedFlag(true);
    return added;
}

bool clsOrvex::AddImportedFrame(const QString& path, bool afterCurrent, bool transitionStep) {
    // Capturing by reference is fine, as AddFrameWithImage runs the insertion before it returns.
    return AddFrameWithImage(afterCurrent, transitionStep, [&](clsLumenView& view) {
        view.InsertObjectAt(0, 0, kToolImage, path);
    });
}

bool clsOrvex::AddImportedFrame(const QImage& picture, bool transitionStep,
                                platform::COLORREF key) {
    // The pixels a 24-bit BMP file of the picture decodes to.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    clsExtDib image;
    // The picture is loaded before a frame is added, so a failed load leaves the animation
    // unchanged.
    if (!image.LoadFromTempBmpFileImage(platform::PackedDib::BmpFileFromImage(pixels))) {
        return false;
    }
    if (!platform::IsColorNone(key)) {
        image.SetTransparentColor(key);
    }
    return AddFrameWithImage(true, transitionStep, [&](clsLumenView& view) {
        view.InsertPictureAt(kToolImage, image, pixels);
    });
}

bool clsOrvex::AddFrameWithImage(bool afterCurrent, bool transitionStep,
                                 const std::function<void(clsLumenView&)>& insert) {
    clsPage* frame = AddNewFrame(afterCurrent, transitionStep);
    if (!frame) {
        return false;
    }
    clsLumenView* view = GetActivePageView();
    // The frame has been added even though no view can take the image, so the result is still
    // true.
    if (!view) {
        return true;
    }
    // The image goes into the frame just added: it becomes current, and while the
    // background is edited the view inserts into the frame all the same.
    const int added = FindFrame(frame);
    if (m_currentIndex != added) {
        SetCurrentFrame(added);
    }
    clsOrvexApp* app = clsOrvexApp::Get();
    const bool background = app && std::exchange(app->m_editingBackground, false);
    insert(*view);
    // The picture is part of the new frame, which no undo takes away: undoing its insertion
    // would leave the frame standing empty.
    view->ClearUndoHistory();
    if (background) {
        app->m_editingBackground = true;
    }
    // AddNewFrame drew the thumbnail while the frame was still empty, so it is drawn again with
    // the image.
    frame->DrawThumbnail();
    return true;
}

// Lives for the length of an import and undoes its settings when it ends. While m_importingFrames
// is set, RefreshFrameList does nothing and SetCurrentFrame leaves the property sheet alone. The
// flag is not counted: the first of two nested imports to end would lift it for both.
clsOrvex::FrameImport::FrameImport(clsOrvex& animation)
    : m_animation(animation), m_view(GetActivePageView()) {
    m_animation.m_importingFrames = true;
    if (!m_view) {
        return;
    }
    // A selection change opened by somebody else is left for them to commit.
    m_gathersSelection = !m_view->IsSelectionChangeOpen();
    if (m_gathersSelection) {
        m_view->BeginSelectionChange(true);
    }
    // Remembers whether painting was on, so that the end does not switch it on for a caller that
    // had switched it off.
    m_holdsPainting = m_view->updatesEnabled();
    m_view->setUpdatesEnabled(false);
}

clsOrvex::FrameImport::~FrameImport() {
    m_animation.m_importingFrames = false;
    if (!m_view) {
        return;
    }
    if (m_holdsPainting) {
        m_view->setUpdatesEnabled(true);
    }
    if (m_gathersSelection) {
        m_view->CommitSelectionChange();
    }
}

void clsOrvex::ResetFrames(bool addOne) {
    m_frames.DeleteAll();
    // The index goes to -1 so that adding the first frame steps it to 0.
    m_currentIndex = -1;
    if (addOne) {
        AddFrame(true, false);
    }
}

void clsOrvex::RefreshFrameList(bool repaint, bool allThumbnails, bool relayout) {
    FrameNavigator* navigator = AnimationHost::Get().GetVisibleFrameNavigator();
    // Imported frames arrive faster than the list could show them: it is refilled once, when
    // the frame current after the import is shown.
    if (!navigator || m_importingFrames) {
        return;
    }
    navigator->Refresh(allThumbnails, relayout);
    // A repaint takes the place of the relayout call; the navigator has already been told about
    // relayout in Refresh.
    if (repaint) {
        navigator->Repaint();
    } else if (relayout) {
        navigator->Relayout();
    }
}

void clsOrvex::RefreshPageView() {
    if (clsLumenView* view = GetActivePageView()) {
        view->PostSizeUpdate();
        view->InvalidateAll();
    }
}

void clsOrvex::RefreshThumbnail() {
    // The background frame shows under every frame: while it is edited, every thumbnail is
    // drawn again.
    if (IsEditingBackground() && m_playState != kPlaying) {
        RefreshFrameList(false, true, false);
        return;
    }
    if (clsPage* frame = GetCurrentPage()) {
        frame->RefreshThumbnail();
    }
}

bool clsOrvex::SetPlayState(int state) {
    m_playState = state;
    return true;
}

void clsOrvex::InitFrames() {
    AnimationHost& host = AnimationHost::Get();
    // If the progress display does not start, nothing is bound and no frame is shown.
    if (!host.ProgressBegin(platform::StringTable::Text(kStrStartedProcessing))) {
        return;
    }
    WaitCursor wait;
    host.ProgressStep(QString(), 10);
    clsLumenView* view = GetActivePageView();
    // The background is treated like the frames, being outside m_frames and so missed by the loop
    // below.
    m_background->SetOwner(this);
    BindObjects(*m_background, view, true);
    const int n = GetFrameCount();
    for (int i = 0; i < n; ++i) {
        clsPage* frame = GetFrame(i);
        frame->SetOwner(this);
        BindObjects(*frame, view, false);
        host.ProgressStep(StringWithNumbers(kStrInitializeFrame, i + 1, n), SetUpPosition(i, n));
    }
    host.ProgressEnd();
    // Shown only after every page has its owner and its objects have their view.
    SetCurrentFrame(0);
    for (platform::DocumentView* shown : GetViews()) {
        if (auto* layoutView = dynamic_cast<clsLumenView*>(shown)) {
            layoutView->InvalidateAll();
        }
    }
}

bool clsOrvex::PreparePreview() {
    WaitCursor wait;
    AnimationHost& host = AnimationHost::Get();
    // False tells the caller that nothing was prepared: no raster is captured and the loop count
    // stays as it was.
    if (!host.ProgressBegin(platform::StringTable::Text(kStrStartedProcessing))) {
        return false;
    }
    host.ProgressStep(QString(), 10);
    if (clsLumenView* view = GetActivePageView()) {
        // The zoom goes to 100 before the loop captures the page rasters.
        view->OnZoomMessage(100);
    }
    LatchVisible(*m_background);
    const int n = GetFrameCount();
    for (int i = 0; i < n; ++i) {
        host.ProgressStep(StringWithNumbers(kStrProcessingFrame, i + 1, n), SetUpPosition(i, n));
        clsPage* frame = GetFrame(i);
        frame->CapturePageRaster();
        LatchVisible(*frame);
    }
    host.ProgressEnd();
    if (clsOrvexApp* app = clsOrvexApp::Get()) {
        // Each preview starts with the full number of repeats from the options.
        app->m_previewLoopsLeft = app->Options().RepeatTimes;
    }
    return true;
}

bool clsOrvex::EndPreview() {
    clsPage::PreviewPictures().Clear();
    // Thumbnails drawn while the preview played show the frames as it plays them (objects
    // it hides left out, transparent parts chequered): they are drawn again as edited.
    clsPage::Thumbnails().Clear();
    // The list is refreshed after both caches are emptied, so that it does not pick up the
    // playback pictures.
    RefreshFrameList(true, false, false);
    if (clsLumenView* view = GetActivePageView()) {
        view->SetZoom(100);
        RefreshPageView();
    }
    return true;
}

void clsOrvex::SetTitle(const QString& ignored) {
    clsLumenDoc::SetTitle(ignored);
    // The frame window names the file the animation now has (opened, or saved under a new
    // name), not the one it was made with.
    if (auto* frame = dynamic_cast<clsPageFrame*>(GetLayoutFrame())) {
        frame->UpdateTitle();
    }
}

bool clsOrvex::OnNewDocument() {
    InitFrames();
    SetTitle(QString());
    return true;
}

// --- Frame menu ----------------------------------------------------------------------------

void clsOrvex::OnAddNewFrame() {
    AddFrame(true, false);
}

void clsOrvex::OnDuplicateFrame() {
    const int n = GetFrameCount();
    FrameNavigator* navigator = AnimationHost::Get().GetVisibleFrameNavigator();
    // Only selections of frames that exist count.
    int selected = 0;
    for (int i = 0; navigator && i < n; ++i) {
        selected += navigator->IsFrameSelected(i) ? 1 : 0;
    }
    // With none or one selected, a single copy is made, and the first test covers it. With more,
    // all the copies must fit or none is made.
    if (n >= kMaxFrames || n + selected > kMaxFrames) {
        ShowStringMessage(kStrMaxFrames);
        return;
    }
    WaitCursor wait;
    if (selected > 1) {
        // Copies of the selected frames go to the end; the frames added are not looked at.
        for (int i = 0; i < n; ++i) {
            if (navigator->IsFrameSelected(i)) {
                if (std::unique_ptr<clsPage> copy = ClonePage(GetFrame(i))) {
                    m_frames.Add(std::move(copy));
                }
            }
        }
        RefreshPageView();
    } else {
        std::unique_ptr<clsPage> copy = ClonePage(GetCurrentPage());
        if (!copy) {
            return;
        }
        // The copy goes right behind the current frame: index 4 of five frames gives 5, the end,
        // and -1 gives 0.
        const int at = std::clamp(m_currentIndex + 1, 0, n);
        m_frames.InsertAt(at, std::move(copy));
        SetCurrentFrame(at);
    }
    RefreshFrameList(false, false, true);
    SetModifiedFlag(true);
}

bool clsOrvex::ConfirmDeleteFrames() {
    // This is the option the General page shows as "Show warning when deleting frames"; once it is
    // 0, deletion goes ahead without asking.
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    if (options.ShowDeleteWarning == 0) {
        return true;
    }
    clsDeletePageDlg dialog(true, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // The dialog's switch counts only when the deletion is confirmed; cancelling keeps the option
    // as it was.
    options.ShowDeleteWarning = dialog.ShowWarning() ? 1 : 0;
    return true;
}

void clsOrvex::OnDeleteFrames() {
    const int n = GetFrameCount();
    // An animation keeps at least one frame, and the background cannot be deleted.
    if (n <= 1 || IsEditingBackground()) {
        return;
    }
    FrameNavigator* navigator = AnimationHost::Get().GetVisibleFrameNavigator();
    // Selections of cells past the last frame are stale: they are not counted.
    int selected = 0;
    for (int i = 0; navigator && i < n; ++i) {
        selected += navigator->IsFrameSelected(i) ? 1 : 0;
    }
    if (navigator && selected >= n) {
        ShowStringMessage(kStrCannotDeleteAll);
        return;
    }
    if (!ConfirmDeleteFrames()) {
        return;
    }
    // Without a visible frame list there is no selection to go by, so the current frame is the one
    // deleted.
    if (!navigator) {
        const int index = FindFrame(GetCurrentPage());
        if (index < 0) {
            return;
        }
        ForgetFrameInView(GetFrame(index));
        m_frames.RemoveAt(index);
        m_currentIndex = 0;
        SetCurrentFrame(0);
        RefreshPageView();
        SetModifiedFlag(true);
        return;
    }
    // After the loop this page may be gone. The pointer is then only compared with the page at the
    // current index, not followed.
    const clsPage* current = GetFrame(m_currentIndex);
    if (navigator->IsFrameSelected(m_currentIndex)) {
        ForgetFrameInView(current);
    }
    int deleted = 0;
    int before = -1; // the frame before the first one deleted
    for (int i = 0; deleted < selected && i < GetFrameCount();) {
        if (!navigator->IsFrameSelected(i)) {
            ++i;
            continue;
        }
        // i stays put after a removal, because the next frame moves into its place. With frames 1
        // and 2 of five selected, both are removed at i = 1. This counts on RemoveSelectedFrame
        // shifting the later selections down in step with the array.
        m_frames.RemoveAt(i);
        navigator->RemoveSelectedFrame(i);
        ++deleted;
        if (before < 0) {
            before = i - 1;
        }
    }
    // The current index may now lie past the end. With five frames, index 4 current and frames 3
    // and 4 deleted, before is 2 and frame 2 is shown; if before names no frame, the first one is
    // shown.
    if (!GetFrame(m_currentIndex)) {
        SetCurrentFrame(GetFrame(before) ? before : 0);
    } else if (GetFrame(m_currentIndex) != current) {
        // The current frame went and another took its place: it is shown afresh, so no
        // selection or undo step of the deleted frame stays behind.
        SetCurrentFrame(m_currentIndex);
    }
    navigator->SelectSingleFrame(m_currentIndex);
    RefreshPageView();
    RefreshFrameList(false, false, true);
    SetModifiedFlag(true);
}

void clsOrvex::OnMoveFrame() {
    if (IsEditingBackground() || m_frames.IsEmpty()) {
        return;
    }
    clsMovePageDlg dialog(GetFrameCount(), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const int current = std::max(m_currentIndex, 0);
    // The dialog counts from 1, the array from 0.
    const int target = dialog.Number() - 1;
    if (target == current || target < 0) {
        return;
    }
    std::unique_ptr<clsPage> copy = ClonePage(GetFrame(current));
    if (!copy) {
        return;
    }
    ForgetFrameInView(GetFrame(current));
    // The copy goes in before the original comes out, so both shift the indices. Moving B in A B C
    // D E from 1 to 3 inserts at 4, giving A B C D B E, and removes 1, giving A C D B E. Moving D
    // from 3 to 1 inserts at 1 and removes the original at 4.
    m_frames.InsertAt(target < current ? target : target + 1, std::move(copy));
    m_frames.RemoveAt(target < current ? current + 1 : current);
    // The position stays current, not the frame that moved: the frame now standing there is shown.
    SetCurrentFrame(current);
    RefreshPageView();
    RefreshFrameList(false, false, true);
    // The order of the frames is stored: the move is a change to save.
    SetModifiedFlag(true);
}

void clsOrvex::OnInsertFrameTransition() {
    clsPage* frame = GetCurrentPage();
    if (!frame || IsEditingBackground()) {
        return;
    }
    const int index = FindFrame(frame);
    // The first frame has no frame before it to change from.
    if (index == 0) {
        platform::ShowMessage(platform::StringTable::Text(kStrNoTransitionOnFirst),
                              platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    AnimationHost& host = AnimationHost::Get();
    int effect = frame->GetTransitionEffect();
    int speed = frame->GetTransitionSpeed();
    // Both values go in as the frame's present settings and come back as the user's choice; a
    // refusal leaves the frame untouched.
    if (!host.RunFrameTransition(effect, speed)) {
        return;
    }
    frame->SetTransitionEffect(effect);
    frame->SetTransitionSpeed(speed);
    if (GetActivePageView()) {
        host.InsertTransitionFrames(index);
    }
    SetModifiedFlag(true);
}

void clsOrvex::OnAnimationProperties() {
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    const AnimationSettings before = AnimationSettingsOf(options);
    AnimationSettings settings = before;
    clsLumenView* view = GetActivePageView();
    if (AnimationHost::Get().RunAnimationProperties(settings)) {
        StoreAnimationSettings(settings, options);
        if (view) {
            view->InvalidateAll();
        }
        // Only the size and the transparent colour change how frames look in the list, so only
        // they redraw the thumbnails and show the frame again.
        if (settings.width != before.width || settings.height != before.height ||
            settings.transColor != before.transColor) {
            RefreshFrameList(false, true, true);
            SetCurrentFrame(m_currentIndex);
        }
        // Every one of these settings is stored in the file, looping and display time too.
        if (settings != before) {
            SetModifiedFlag(true);
        }
        if (clsOrvexApp* app = clsOrvexApp::Get()) {
            // The transparent colour shown and taken is the user's now.
            app->ForgetTransColorBeforeImport();
            app->SaveOptions();
        }
    }
    // Runs after a cancelled dialog as well, so the view is sized and painted again in either
    // case.
    if (view) {
        view->PostSizeUpdate();
        view->InvalidateAll();
    }
}

// True means the command was handled here; an id not listed goes on to the base document.
bool clsOrvex::OnCommand(unsigned id) {
    switch (id) {
    case cmd::kAddNewFrame:
        OnAddNewFrame();
        return true;
    case cmd::kDuplicateFrame:
        OnDuplicateFrame();
        return true;
    case cmd::kMoveFrame:
        OnMoveFrame();
        return true;
    case cmd::kDeleteFrames:
        OnDeleteFrames();
        return true;
    case cmd::kInsertFrameTransition:
        OnInsertFrameTransition();
        return true;
    case cmd::kAnimationProperties:
        OnAnimationProperties();
        return true;
    case cmd::kFileSaveAs:
        OnFileSaveAsDocument();
        return true;
    case cmd::kSaveAsGif:
        OnFileSaveAsGif();
        return true;
    case cmd::kExportHtml:
        OnSaveAsHtmlPage();
        return true;
    case cmd::kPreviewInBrowser:
        OnPreviewInBrowser();
        return true;
    default:
        return clsLumenDoc::OnCommand(id);
    }
}

bool clsOrvex::OnUpdateCommand(platform::CommandUpdate& update) {
    const bool playing = m_playState == kPlaying;
    switch (update.id) {
    case cmd::kAddNewFrame:
    case cmd::kDuplicateFrame:
        update.enabled = !playing;
        return true;
    case cmd::kMoveFrame:
    case cmd::kInsertFrameTransition:
        // Never on the background frame.
        update.enabled = !playing && !IsEditingBackground();
        return true;
    case cmd::kDeleteFrames:
        // Follows the same limits as OnDeleteFrames, which checks the frame count and the
        // background again itself.
        update.enabled = !playing && !IsEditingBackground() && GetFrameCount() >= 2;
        return true;
    case cmd::kFrameProperties:
    case cmd::kAnimationProperties:
    case cmd::kPreviewInBrowser:
        update.enabled = !playing;
        return true;
    case cmd::kFileSaveAs:
    case cmd::kSaveAsGif:
    case cmd::kExportHtml: {
        const clsLumenView* view = GetLumenView();
        // Saving and exporting depend on an editable view, not on the play state directly; with no
        // view they are disabled.
        update.enabled = view && view->IsEditable();
        return true;
    }
    default:
        return clsLumenDoc::OnUpdateCommand(update);
    }
}

/*
 * Holds one page's root object and drawing objects and ties their loading, saving and title to the
 * layout view and its frame. File Save settles the extension in OnFileSave, then
 * SaveFromWorkFolder switches the current folder around the save itself. The frame is looked up
 * through the first layout view each time it is needed, so its notices are skipped while no such
 * view is attached. The title is rebuilt from the path, whatever text SetTitle is given.
 */
#include "layout/LumenDoc.h"

#include "layout/FrameworkGlobals.h"
#include "layout/LayoutMessages.h"
#include "layout/LumenView.h"
#include "objects/LumenObj.h"
#include "objects/LumenViewObj.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <algorithm>

QUILLARET_IMPLEMENT_SERIAL(clsLumenDoc, platform::Serializable, 0xFFFF);

namespace {

// Index just after the last folder separator ('\' or '/'); 0 when there is none.
qsizetype FileNameStart(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1;
}

} // namespace

clsLumenDoc::clsLumenDoc() {
    SetFileType(QStringLiteral("Quillaret Files (*.qlr)"),
                platform::StringTable::Text(kStrExtension));
    SetTitle(QString());
    // The base class's version: a derived class is not constructed yet.
    clsLumenDoc::CreateRootObject();
}

clsLumenDoc::~clsLumenDoc() {
    m_arrObjects.DeleteAll();
    m_pRootObject.reset();
    const QString& path = GetPathName();
    if (!path.isEmpty() && IsTempDocumentName(path)) {
        // A scratch file that cannot be removed stays; the document goes all the same.
        QFile::remove(path);
    }
}

void clsLumenDoc::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteObject(m_pRootObject.get());
        m_arrObjects.Serialize(ar);
        return;
    }
    // The page changes only when the whole archive was read. Each object is new to the
    // archive: a back-reference would make an object owned twice (by this page, or by
    // another page of the same file).
    std::unique_ptr<clsLumenViewObj> root(ar.ReadOwnedObjectAs<clsLumenViewObj>());
    // The new root waits in a local pointer meanwhile: if this read raises an error, that root is
    // freed and the page keeps its old one.
    m_arrObjects.Read(ar);
    if (root) {
        m_pRootObject = std::move(root);
    } else {
        // An archive may hold a null root record; the page still gets a root object.
        CreateRootObject();
    }
}

void clsLumenDoc::SetTitle(const QString& /*ignored*/) {
    const QString& path = GetPathName();
    if (path.isEmpty()) {
        platform::Document::SetTitle(platform::StringTable::Text(kStrUnsavedTitle));
        return;
    }
    // For "C:\art\a.qlr" the name starts at 7, which gives "a.qlr (C:\art\)". Both parts go into
    // one arg call, so a "%2" inside a file name is not taken for a placeholder.
    const qsizetype start = FileNameStart(path);
    platform::Document::SetTitle(QStringLiteral("%1 (%2)").arg(path.mid(start), path.left(start)));
}

void clsLumenDoc::SetPathName(const QString& path, bool addToRecent) {
    const QFileInfo info(path);
    // A scratch name counts only when the file exists, while a '~' counts anywhere in the path,
    // folder names included.
    if ((info.exists() && IsTempDocumentName(path)) || path.contains(QLatin1Char('~'))) {
        addToRecent = false;
    }
    platform::Document::SetPathName(path, addToRecent);
    // A path with no file behind it leaves the frame's read-only state as it was.
    if (LayoutFrameSink* frame = GetLayoutFrame(); frame && info.exists()) {
        frame->SetReadOnly(!info.isWritable());
    }
}

bool clsLumenDoc::DoSave(const QString& path, bool replace) {
    if (!platform::Document::DoSave(path, replace)) {
        return false;
    }
    if (LayoutFrameSink* frame = GetLayoutFrame()) {
        frame->OnDocumentSaved(path);
    }
    return true;
}

bool clsLumenDoc::SaveModified() {
    if (IsPreviewPlaying()) {
        return true;
    }
    return platform::Document::SaveModified();
}

void clsLumenDoc::DeleteContents() {
    // GetRootObject answers null from here until the slot is filled again, for example by
    // CreateRootObject.
    m_pRootObject.reset();
}

void clsLumenDoc::CreateRootObject() {
    m_pRootObject = std::make_unique<clsLumenViewObj>();
    // The root is bound to the active page view, which need not be a view of this document; with
    // none active it is left unbound here.
    if (clsLumenView* view = GetActivePageView()) {
        m_pRootObject->SetView(view);
    }
}

std::vector<clsLumenView*> clsLumenDoc::LayoutViews() const {
    std::vector<clsLumenView*> views;
    for (platform::DocumentView* view : GetViews()) {
        if (auto* layoutView = dynamic_cast<clsLumenView*>(view)) {
            views.push_back(layoutView);
        }
    }
    return views;
}

clsLumenView* clsLumenDoc::GetLumenView() const {
    const std::vector<clsLumenView*> views = LayoutViews();
    return views.empty() ? nullptr : views.front();
}

std::vector<clsLumenView*> clsLumenDoc::GetMoreViews() const {
    std::vector<clsLumenView*> views = LayoutViews();
    // Erasing from an empty vector is undefined, so a document without layout views skips it.
    if (!views.empty()) {
        views.erase(views.begin());
    }
    return views;
}

LayoutFrameSink* clsLumenDoc::GetLayoutFrame() const {
    const clsLumenView* view = GetLumenView();
    return view ? view->GetFrame() : nullptr;
}

bool clsLumenDoc::CanFileSave() {
    return !IsPreviewPlaying();
}

bool clsLumenDoc::OnFileSave() {
    const QString extension = platform::StringTable::Text(kStrExtension);
    const QString& path = GetPathName();
    // A document that was never saved goes to Save As rather than to a bare ".qlr".
    if (!path.isEmpty() && path.right(3).toLower() != extension) {
        // "page.txt" becomes "page.txt.qlr", while "page.QLR" stays as it is because the ending is
        // compared in lower case.
        SetPathName(path + QLatin1Char('.') + extension, true);
    }
    if (IsPreviewPlaying()) {
        return false;
    }
    return SaveFromWorkFolder(false);
}

bool clsLumenDoc::SaveFromWorkFolder(bool saveAs) {
    const QString previous = QDir::currentPath();
    const QString& work = clsFrameworkGlobals::Get().m_strWorkFolder;
    // The folder must exist before the next step, since a missing one cannot become the current
    // folder.
    QDir().mkpath(work);
    QDir::setCurrent(work);
    const bool saved = saveAs ? DoSave(QString()) : DoFileSave();
    SetTitle(QString());
    // The current folder belongs to the whole process, so it is put back whether or not the save
    // succeeded.
    QDir::setCurrent(previous);
    return saved;
}

void clsLumenDoc::OnFileClose() {
    // The sink interface is not a widget itself, hence the cast across to QWidget; with no frame,
    // or one that is no widget, nothing happens.
    if (auto* frame = dynamic_cast<QWidget*>(GetLayoutFrame())) {
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    }
}

bool clsLumenDoc::OnCommand(unsigned id) {
    switch (id) {
    case kFileSave:
        // The result of the save is dropped: true here means the command was handled, not that a
        // file was written.
        OnFileSave();
        return true;
    case kFileClose:
        OnFileClose();
        return true;
    default:
        return false;
    }
}

bool clsLumenDoc::OnUpdateCommand(platform::CommandUpdate& update) {
    switch (update.id) {
    case kFileSave:
        update.enabled = CanFileSave();
        return true;
    case kFileClose:
        // The update keeps the enabled state it came with.
        return true;
    default:
        return false;
    }
}

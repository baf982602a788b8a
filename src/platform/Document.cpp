/*
 * Saves a document to disk and keeps the links between it and its views. A save runs from
 * DoFileSave through DoSave, which settles the path, to OnSaveDocument, which writes through
 * Serialize; a false result travels back up the same way, so SaveModified can tell its caller to
 * stop. Document and view point at each other, and whichever is destroyed first clears the other's
 * link. One recent-file callback is shared by all documents.
 */
#include "platform/Document.h"

#include "platform/Archive.h"
#include "platform/PromptService.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace platform {

namespace {

Document::RecentFileSink& RecentSink() {
    static Document::RecentFileSink sink;
    return sink;
}

} // namespace

DocumentView::~DocumentView() {
    if (m_document) {
        m_document->RemoveView(this);
    }
}

Document::~Document() {
    // Clears the back pointers directly: RemoveView would erase from m_views while this loop walks
    // it. A view that outlives the document then finds null in its destructor.
    for (DocumentView* view : m_views) {
        view->m_document = nullptr;
    }
}

void Document::SetPathName(const QString& path, bool addToRecent) {
    m_pathName = path;
    SetTitle(QFileInfo(path).fileName());
    if (addToRecent && RecentSink()) {
        RecentSink()(path);
    }
}

void Document::AddView(DocumentView* view) {
    if (view->m_document == this) {
        return;
    }
    // A view sits in one document's list at most, so it leaves the old one before joining this
    // one.
    if (view->m_document) {
        view->m_document->RemoveView(view);
    }
    m_views.push_back(view);
    view->m_document = this;
}

void Document::RemoveView(DocumentView* view) {
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it != m_views.end()) {
        m_views.erase(it);
        view->m_document = nullptr;
    }
}

// An empty path asks the user for one, and cancelling returns false with nothing written. With
// replace false the document keeps its present path name after the write.
bool Document::DoSave(const QString& path, bool replace) {
    QString target = path;
    if (target.isEmpty()) {
        FileDialogRequest request;
        if (m_pathName.isEmpty()) {
            request.fileName = m_title;
        } else {
            // The file's own name (the title also names its folder), in a folder the user
            // may write to.
            request.directory = ProposedSaveFolder();
            request.fileName = QFileInfo(m_pathName).fileName();
        }
        if (!m_filter.isEmpty()) {
            request.filters << m_filter;
        }
        request.defaultExtension = m_extension;
        const std::optional<QString> chosen = PromptService::Get().GetSaveFileName(request);
        if (!chosen || chosen->isEmpty()) {
            return false;
        }
        target = *chosen;
    }
    if (!OnSaveDocument(target)) {
        return false;
    }
    if (replace) {
        SetPathName(target);
    }
    return true;
}

bool Document::IsShippedFile(const QString&) const {
    return false;
}

QString Document::ProposedSaveFolder() const {
    // Left empty for a shipped file, so the loop below passes over its folder and tries the
    // default one.
    const QString own =
        IsShippedFile(m_pathName) ? QString() : QFileInfo(m_pathName).absolutePath();
    for (const QString& folder : {own, DefaultSaveFolder()}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && WriteDenied(folder).isEmpty()) {
            return folder;
        }
    }
    return QDir::homePath();
}

bool Document::DoFileSave() {
    // A file this user may not write, or one the program ships, is saved under another name.
    if (m_pathName.isEmpty() || IsShippedFile(m_pathName) || !WriteDenied(m_pathName).isEmpty()) {
        return DoSave(QString());
    }
    return DoSave(m_pathName);
}

bool Document::OnSaveDocument(const QString& path) {
    try {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            throw FileError(path, file.errorString());
        }
        {
            // The inner block ends the archive's life before the commit. QSaveFile writes to a
            // temporary file, so an exception from here leaves the existing target as it was.
            Archive ar(&file, Archive::Mode::Store);
            Serialize(ar);
            ar.Flush();
        }
        if (QString reason; !CommitSaveFile(file, &reason)) {
            throw FileError(path, reason);
        }
    } catch (const FileError& error) {
        ShowMessage(error.Message(), MB_OK | MB_ICONERROR);
        return false;
    } catch (const ArchiveError& error) {
        ShowMessage(error.Message(), MB_OK | MB_ICONERROR);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

// True means the caller may go on, which includes answering No with the changes unsaved. After Yes
// the save decides, so cancelling its file dialog also returns false.
bool Document::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    const QString name = m_pathName.isEmpty() ? m_title : QFileInfo(m_pathName).fileName();
    switch (ShowMessage(QStringLiteral("Save changes to %1?").arg(name),
                        MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDCANCEL:
        return false;
    case IDYES:
        return DoFileSave();
    default:
        return true;
    }
}

void Document::SetFileType(const QString& filter, const QString& extension) {
    m_filter = filter;
    m_extension = extension;
}

void Document::SetRecentFileSink(RecentFileSink sink) {
    RecentSink() = std::move(sink);
}

} // namespace platform

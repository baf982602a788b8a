#pragma once
// The thin document base: a path, a title, a modified flag, the views that show the
// document, the save prompt and Save As. Documents read and write themselves in one
// Serialize routine; saving writes a temporary file and renames it over the old one.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {

class Archive;
class Document;

// A window that shows a document. It joins the document's view list with AddView and
// leaves it with RemoveView (or when either side is destroyed).
class DocumentView {
public:
    DocumentView() = default;
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;
    virtual ~DocumentView();

    Document* GetDocument() const { return m_document; }

private:
    friend class Document;
    Document* m_document = nullptr;
};

class Document {
public:
    // Receives every path that is to be entered in the recent-file list.
    using RecentFileSink = std::function<void(const QString&)>;

    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    virtual ~Document();

    virtual void Serialize(Archive& ar) = 0;

    const QString& GetPathName() const { return m_pathName; }
    // Stores the path and sets the title from it; with addToRecent the path goes to the
    // recent-file list.
    virtual void SetPathName(const QString& path, bool addToRecent = true);
    const QString& GetTitle() const { return m_title; }
    virtual void SetTitle(const QString& title) { m_title = title; }

    bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    void AddView(DocumentView* view);
    void RemoveView(DocumentView* view);
    const std::vector<DocumentView*>& GetViews() const { return m_views; }

    // Saves to the path, or, when the path is empty, to a path the user chooses (Save As).
    // With replace the document takes the new path. False when cancelled or failed.
    virtual bool DoSave(const QString& path, bool replace = true);
    // File Save: the document's own path, or Save As when it has none, the file is
    // read-only or it is one the program ships.
    bool DoFileSave();
    // Writes the document to the path (a temporary file renamed over the old one). A
    // failure is reported to the user and answers false; success clears the modified flag.
    virtual bool OnSaveDocument(const QString& path);
    // Asks whether to save a modified document: true to go on (saved or not wanted),
    // false when the user cancels or the save fails.
    virtual bool SaveModified();

    // The folder Save As proposes for a document that has a file: the file's own when this
    // user may write there and it is not one the program ships, else the folder the
    // program's options name for documents, else the home folder.
    QString ProposedSaveFolder() const;
    // Whether the file is one the program ships, which never changes (the sample animation):
    // the document's changes are saved under another name.
    virtual bool IsShippedFile(const QString& path) const;

    // The Save As dialog's filter ("Quillaret Files (*.qlr)") and the extension added to a
    // typed name without one ("qlr").
    void SetFileType(const QString& filter, const QString& extension);

    static void SetRecentFileSink(RecentFileSink sink);

protected:
    // The folder the options name for documents; empty when they name none.
    virtual QString DefaultSaveFolder() const { return {}; }

private:
    QString m_pathName;
    QString m_title;
    bool m_modified = false;
    std::vector<DocumentView*> m_views;
    QString m_filter;
    QString m_extension;
};

} // namespace platform

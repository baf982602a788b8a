#pragma once
// The open libraries, the active one among them, and the change transaction through
// which every change of the active library goes: a copy is kept, the change is made in
// memory and saved at once, and when the change or the save fails the copy takes the
// library's place again, so memory and file never disagree.
//
// The list also opens, creates and closes libraries. Every library file is open in one
// place only: a file reached again under another spelling of its path (relative, through
// a link, with "..") is the library already open, so two libraries never rewrite the same
// file. The paths of the open library files are kept in the options' open-library list,
// from which they are reopened at the next start.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class clsCatalog;

class CatalogList {
public:
    // Saves append to a library file at most this many times in a row.
    static constexpr int kDefaultInPlaceSaveLimit = 10;

    // One new untitled library, active.
    explicit CatalogList(int inPlaceSaveLimit = kDefaultInPlaceSaveLimit);
    ~CatalogList();
    CatalogList(const CatalogList&) = delete;
    CatalogList& operator=(const CatalogList&) = delete;

    int GetCount() const { return int(m_libraries.size()); }
    // Null for an index outside the list.
    clsCatalog* GetLibrary(int index) const;
    int GetActiveIndex() const { return m_nActive; }
    clsCatalog* GetActiveLibrary() const { return GetLibrary(m_nActive); }
    // Appends the library; returns its index.
    int AddLibrary(std::unique_ptr<clsCatalog> library);
    // Makes the library at the index the active one; false for an index outside the list.
    bool ActivateLibrary(int index);

    // Drops every untitled library, appends a new untitled one and makes it active.
    void NewLibrary();
    // Opens the library file (an empty path asks for one; a shipped library the user has
    // changed opens as the user's copy). On success the untitled
    // libraries are dropped and the library is the active one: the one already open when
    // the file is open, else the new one, whose path joins the open-library list. On
    // failure nothing changes; a file that exists but cannot be read is reported.
    bool OpenLibrary(const QString& path);
    // Takes the library out of the list and its path out of the open-library list; then
    // activates the library now at the index, or the last one, or a new untitled library
    // when none is left. False for an index outside the list. Nothing is saved: every
    // change was saved when it was made.
    bool CloseLibrary(int index);
    // The last library whose file is the file at the path, or -1.
    int FindLibrary(const QString& path) const;

    // The transaction's steps. Backup keeps a deep copy of the active library; Save
    // saves the library at the index (the active one for an index outside the list) in
    // place when it can (a shipped library as the user's copy instead), else asks for a
    // file name, and reports a failed write; Restore puts the kept copy in the active
    // library's place.
    void BackupActiveLibrary();
    bool SaveLibrary(int index);
    void RestoreActiveLibrary();
    // Runs the change on the active library and saves it; when the change answers false
    // or the save fails, the library is put back as it was. True when the change was
    // saved.
    bool ChangeActiveLibrary(const std::function<bool(clsCatalog&)>& change);

    // Called after the list, the active library or a library's file changed, so that a
    // window showing the list can follow.
    void SetChangeHandler(std::function<void()> handler) { m_onChanged = std::move(handler); }

private:
    // Takes the libraries out of the list; the active one stays active when it stays.
    void RemoveLibraries(const std::function<bool(const clsCatalog&)>& drop);
    void RemoveUntitled();
    // A library saved under a new name: its path takes the old one's place in the
    // open-library list (or joins it), and any other library of that file is closed (its
    // content there was just replaced).
    void OnLibraryNamed(int index, const QString& oldPath);
    void NotifyChanged() const;

    std::vector<std::unique_ptr<clsCatalog>> m_libraries;
    std::unique_ptr<clsCatalog> m_pKeptCopy;
    int m_nActive = 0;
    int m_nInPlaceSaveLimit;
    std::function<void()> m_onChanged;
};

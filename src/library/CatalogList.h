#pragma once
// The open libraries, the active one among them, and the change transaction through
// which every change of the active library goes: a copy is kept, the change is made in
// memory and saved at once, and when the change or the save fails the copy takes the
// library's place again, so memory and file never disagree.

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

    // The transaction's steps. Backup keeps a deep copy of the active library; Save
    // saves the library at the index (the active one for an index outside the list) in
    // place when it can, else asks for a file name, and reports a failed write; Restore
    // puts the kept copy in the active library's place.
    void BackupActiveLibrary();
    bool SaveLibrary(int index);
    void RestoreActiveLibrary();
    // Runs the change on the active library and saves it; when the change answers false
    // or the save fails, the library is put back as it was. True when the change was
    // saved.
    bool ChangeActiveLibrary(const std::function<bool(clsCatalog&)>& change);

private:
    std::vector<std::unique_ptr<clsCatalog>> m_libraries;
    std::unique_ptr<clsCatalog> m_pKeptCopy;
    int m_nActive = 0;
    int m_nInPlaceSaveLimit;
};

/*
 * Holds the open libraries in a vector with the index of the active one, and runs opening,
 * closing, saving and rollback over them. Public calls that drop libraries put a new one in or
 * keep one, so the active library can be used without a null check between calls. A change goes
 * through ChangeActiveLibrary: the copy is made first, then the change, then SaveLibrary, and on
 * failure the copy is moved back into the same slot. Most operations end in NotifyChanged, which
 * lets the owner follow.
 */
#include "library/CatalogList.h"

#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "common/ShippedFiles.h"
#include "library/Catalog.h"
#include "platform/ArchiveError.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr unsigned kCannotOpenLibrary = 28605; // "The library cannot be opened."

OrvexOptions& Options() {
    return ProgramEnvironment::Get().Options();
}

} // namespace

CatalogList::CatalogList(int inPlaceSaveLimit) : m_nInPlaceSaveLimit(inPlaceSaveLimit) {
    m_libraries.push_back(std::make_unique<clsCatalog>());
}

CatalogList::~CatalogList() = default;

clsCatalog* CatalogList::GetLibrary(int index) const {
    return index >= 0 && index < GetCount() ? m_libraries[size_t(index)].get() : nullptr;
}

int CatalogList::AddLibrary(std::unique_ptr<clsCatalog> library) {
    // The active index is left alone, so the added library becomes active only through
    // ActivateLibrary.
    m_libraries.push_back(std::move(library));
    NotifyChanged();
    return GetCount() - 1;
}

bool CatalogList::ActivateLibrary(int index) {
    if (GetLibrary(index) == nullptr) {
        return false;
    }
    m_nActive = index;
    NotifyChanged();
    return true;
}

int CatalogList::FindLibrary(const QString& path) const {
    // Untitled libraries have an empty path and no file, so an empty path must not match one of
    // them.
    if (path.isEmpty()) {
        return -1;
    }
    const QString key = ResolvedFilePath(path);
    for (int i = GetCount() - 1; i >= 0; --i) {
        const QString& other = m_libraries[size_t(i)]->GetPath();
        if (!other.isEmpty() && ResolvedFilePath(other) == key) {
            return i;
        }
    }
    return -1;
}

// The old active pointer is only compared, never followed, because its library may have been
// destroyed. With A, B and C open and C active, dropping A moves the index from 2 to 1; dropping C
// itself falls back to 0. The list may be left empty here, so the callers that can empty it append
// a library at once.
void CatalogList::RemoveLibraries(const std::function<bool(const clsCatalog&)>& drop) {
    const clsCatalog* active = GetActiveLibrary();
    std::erase_if(m_libraries, [&](const auto& library) { return drop(*library); });
    m_nActive = 0;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_libraries[size_t(i)].get() == active) {
            m_nActive = i;
        }
    }
}

void CatalogList::RemoveUntitled() {
    RemoveLibraries([](const clsCatalog& library) { return library.GetPath().isEmpty(); });
}

void CatalogList::NewLibrary() {
    // Built before the untitled libraries are dropped, so that running out of memory here leaves
    // the list as it was.
    auto library = std::make_unique<clsCatalog>();
    RemoveUntitled();
    m_libraries.push_back(std::move(library));
    ActivateLibrary(GetCount() - 1);
}

bool CatalogList::OpenLibrary(const QString& path) {
    std::unique_ptr<clsCatalog> library;
    try {
        library = std::make_unique<clsCatalog>();
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
        return false;
    }
    std::optional<QString> chosen =
        path.isEmpty() ? clsCatalog::AskLibraryPath() : std::optional<QString>(path);
    if (!chosen) {
        return false;
    }
    // A shipped library the user has changed is the user's copy.
    *chosen = FileToOpen(*chosen);
    QString reason;
    // The file is read into an object that is not in the list yet, so a damaged file cannot
    // disturb the open libraries.
    if (library->OpenLibraryFile(*chosen, &reason) != 0) {
        // A file named in the list of the last run may be gone; that is no news.
        if (QFileInfo::exists(*chosen)) {
            ShowUnreadableFileMessage(platform::StringTable::Text(kCannotOpenLibrary), *chosen,
                                      reason);
            // Said once: it is not opened again at the next start.
            Options().RemoveOpenLibrary(*chosen);
        }
        return false;
    }
    RemoveUntitled();
    // Looked up only after the untitled libraries are gone, since dropping them shifts the
    // indexes: a file at index 1 behind an untitled library is at 0 now. When the file is already
    // open, the object just read is discarded and the open one is kept.
    const int open = FindLibrary(library->GetPath());
    if (open >= 0) {
        ActivateLibrary(open);
        return true;
    }
    Options().AddOpenLibrary(library->GetPath());
    m_libraries.push_back(std::move(library));
    ActivateLibrary(GetCount() - 1);
    return true;
}

bool CatalogList::CloseLibrary(int index) {
    clsCatalog* library = GetLibrary(index);
    if (library == nullptr) {
        return false;
    }
    // Must come before the erase, which destroys the library that holds the path.
    Options().RemoveOpenLibrary(library->GetPath());
    m_libraries.erase(m_libraries.begin() + index);
    if (m_libraries.empty()) {
        NewLibrary();
    } else {
        // The next library has moved into the freed index. Closing the last of three (index 2)
        // gives min(2, 1) = 1.
        ActivateLibrary(std::min(index, GetCount() - 1));
    }
    return true;
}

void CatalogList::BackupActiveLibrary() {
    // The old copy is released first, so two copies are not held at once; if copying throws, no
    // kept copy remains and a restore does nothing.
    m_pKeptCopy.reset();
    auto copy = std::make_unique<clsCatalog>();
    copy->CopyFrom(*GetActiveLibrary());
    m_pKeptCopy = std::move(copy);
}

bool CatalogList::SaveLibrary(int index) {
    if (GetLibrary(index) == nullptr) {
        index = m_nActive;
    }
    clsCatalog* library = GetLibrary(index);
    // A copy of the path, not a reference: SaveAs can change the library's path, and the two are
    // compared below.
    const QString oldPath = library->GetPath();
    bool saved = false;
    try {
        // A shipped library is never written: its first change is saved whole as the
        // user's copy, the library's file from then on.
        const QString userCopy = UserCopyOfShippedFile(oldPath);
        if (!userCopy.isEmpty()) {
            saved =
                QDir().mkpath(QFileInfo(userCopy).absolutePath()) && library->SaveAs(userCopy) == 0;
        } else {
            saved = library->SaveLibraryFile(m_nInPlaceSaveLimit) == 0;
        }
        // Reached with saved still false when the first attempt answered a failure, such as a
        // library with no path; the dialog then asks for a name. A thrown error skips this step
        // and ends in the handlers below.
        saved = saved || library->SaveAs() == 0;
    } catch (const platform::FileError& e) {
        platform::ShowMessage(e.Message(), platform::MB_OK | platform::MB_ICONERROR);
    } catch (const platform::ArchiveError& e) {
        platform::ShowMessage(e.Message(), platform::MB_OK | platform::MB_ICONERROR);
    }
    if (saved && library->GetPath() != oldPath) {
        OnLibraryNamed(index, oldPath);
    }
    return saved;
}

void CatalogList::OnLibraryNamed(int index, const QString& oldPath) {
    const clsCatalog* named = GetLibrary(index);
    Options().RenameOpenLibrary(oldPath, named->GetPath());
    const QString key = ResolvedFilePath(named->GetPath());
    // The vector owns its libraries through pointers, so `named` stays valid while entries move;
    // its index may not.
    RemoveLibraries([&](const clsCatalog& other) {
        return &other != named && !other.GetPath().isEmpty() &&
               ResolvedFilePath(other.GetPath()) == key;
    });
}

void CatalogList::RestoreActiveLibrary() {
    if (!m_pKeptCopy) {
        return;
    }
    // The replaced library is destroyed, so pointers to it taken before the rollback must be
    // fetched again. The move also empties the kept copy, which makes a second restore do nothing.
    m_libraries[size_t(m_nActive)] = std::move(m_pKeptCopy);
}

bool CatalogList::ChangeActiveLibrary(const std::function<bool(clsCatalog&)>& change) {
    try {
        BackupActiveLibrary();
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
        return false;
    }
    bool saved = false;
    try {
        // The save is skipped when the change answers false. Either failure, or running out of
        // memory, leaves saved false and leads to the restore below.
        saved = change(*GetActiveLibrary()) && SaveLibrary(m_nActive);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
    }
    if (!saved) {
        RestoreActiveLibrary();
    }
    NotifyChanged();
    return saved;
}

void CatalogList::NotifyChanged() const {
    if (m_onChanged) {
        m_onChanged();
    }
}

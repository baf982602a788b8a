#include "library/CatalogList.h"

#include "common/Messages.h"
#include "library/Catalog.h"
#include "platform/ArchiveError.h"
#include "platform/PromptService.h"

#include <new>

CatalogList::CatalogList(int inPlaceSaveLimit) : m_nInPlaceSaveLimit(inPlaceSaveLimit) {
    m_libraries.push_back(std::make_unique<clsCatalog>());
}

CatalogList::~CatalogList() = default;

clsCatalog* CatalogList::GetLibrary(int index) const {
    return index >= 0 && index < GetCount() ? m_libraries[size_t(index)].get() : nullptr;
}

int CatalogList::AddLibrary(std::unique_ptr<clsCatalog> library) {
    m_libraries.push_back(std::move(library));
    return GetCount() - 1;
}

bool CatalogList::ActivateLibrary(int index) {
    if (GetLibrary(index) == nullptr) {
        return false;
    }
    m_nActive = index;
    return true;
}

void CatalogList::BackupActiveLibrary() {
    m_pKeptCopy.reset();
    auto copy = std::make_unique<clsCatalog>();
    copy->CopyFrom(*GetActiveLibrary());
    m_pKeptCopy = std::move(copy);
}

bool CatalogList::SaveLibrary(int index) {
    clsCatalog* library = GetLibrary(index) ? GetLibrary(index) : GetActiveLibrary();
    try {
        return library->SaveLibraryFile(m_nInPlaceSaveLimit) == 0 || library->SaveAs() == 0;
    } catch (const platform::FileError& e) {
        platform::ShowMessage(e.Message(), platform::MB_OK | platform::MB_ICONERROR);
    } catch (const platform::ArchiveError& e) {
        platform::ShowMessage(e.Message(), platform::MB_OK | platform::MB_ICONERROR);
    }
    return false;
}

void CatalogList::RestoreActiveLibrary() {
    if (!m_pKeptCopy) {
        return;
    }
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
        saved = change(*GetActiveLibrary()) && SaveLibrary(m_nActive);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
    }
    if (!saved) {
        RestoreActiveLibrary();
    }
    return saved;
}

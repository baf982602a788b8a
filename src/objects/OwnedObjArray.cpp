/*
 * Keeps layout objects in a vector of unique pointers, so an object lives until it is removed,
 * cleared or destroyed with the list. Callers look at elements through plain pointers, while
 * RemoveAt hands ownership back. Loading goes through Serialize, which empties the list and then
 * lets Read fill it from the archive.
 */
#include "objects/OwnedObjArray.h"

#include "objects/LumenObj.h"
#include "platform/Archive.h"

clsOwnedObjArray::clsOwnedObjArray() = default;
clsOwnedObjArray::~clsOwnedObjArray() = default;

void clsOwnedObjArray::Add(std::unique_ptr<clsLumenObj> object) {
    m_items.push_back(std::move(object));
}

void clsOwnedObjArray::DeleteAll() {
    m_items.clear();
}

int clsOwnedObjArray::Find(const clsLumenObj* object) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == object) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// OnPropertyChanged must not add to or remove from this list, since that would invalidate the
// iterators of the loop.
void clsOwnedObjArray::ForEachPropertyChanged(unsigned id) {
    for (const auto& object : m_items) {
        if (object) {
            object->OnPropertyChanged(id);
        }
    }
}

void clsOwnedObjArray::ForEachUpdate() {
    for (const auto& object : m_items) {
        if (object) {
            object->Update(true, 0);
        }
    }
}

void clsOwnedObjArray::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_items.size()));
        for (const auto& object : m_items) {
            ar.WriteObject(object.get());
        }
        return;
    }
    // Read keeps the old elements when it throws, so they are dropped first.
    DeleteAll();
    Read(ar);
}

void clsOwnedObjArray::Read(platform::Archive& ar) {
    // Each tagged object takes at least its two-byte tag.
    const uint32_t count = ar.ReadCount(2);
    std::vector<std::unique_ptr<clsLumenObj>> read;
    for (uint32_t i = 0; i < count; ++i) {
        // A list holds each object once and no empty places: a null record or a
        // back-reference (an object that has an owner already) is damage.
        std::unique_ptr<clsLumenObj> object(ar.ReadOwnedObjectAs<clsLumenObj>());
        if (!object) {
            throw platform::ArchiveError(platform::ArchiveError::Kind::generic,
                                         QStringLiteral("an object in it is missing"));
        }
        read.push_back(std::move(object));
    }
    m_items = std::move(read);
}

void clsOwnedObjArray::InsertAt(int i, std::unique_ptr<clsLumenObj> object) {
    m_items.insert(m_items.begin() + i, std::move(object));
}

// The index must be from 0 to GetSize() - 1; it is not checked. Moving the pointer out leaves a
// null slot, which the erase then closes, so later elements shift down by one.
std::unique_ptr<clsLumenObj> clsOwnedObjArray::RemoveAt(int i) {
    std::unique_ptr<clsLumenObj> object = std::move(m_items[static_cast<size_t>(i)]);
    m_items.erase(m_items.begin() + i);
    return object;
}

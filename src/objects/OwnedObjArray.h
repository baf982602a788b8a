#pragma once
// A list of layout objects that owns them: a page's objects, an undo record's copies,
// the object clipboard. Archived as an element count and each object tagged.

#include <memory>
#include <vector>

namespace platform {
class Archive;
}
class clsLumenObj;

class clsOwnedObjArray {
public:
    clsOwnedObjArray();
    ~clsOwnedObjArray();
    clsOwnedObjArray(const clsOwnedObjArray&) = delete;
    clsOwnedObjArray& operator=(const clsOwnedObjArray&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    clsLumenObj* operator[](int i) const { return m_items[static_cast<size_t>(i)].get(); }
    void Add(std::unique_ptr<clsLumenObj> object);
    void InsertAt(int i, std::unique_ptr<clsLumenObj> object);
    // Takes the element out of the list and hands it over.
    std::unique_ptr<clsLumenObj> RemoveAt(int i);
    // Deletes every element and empties the list.
    void DeleteAll();
    int Find(const clsLumenObj* object) const;

    void ForEachPropertyChanged(unsigned id);
    void ForEachUpdate();

    // Count, then each object with its class record. Loading replaces the contents; a
    // damaged record leaves the list empty.
    void Serialize(platform::Archive& ar);
    // Reads a count and each object; the list takes them only when all were read, so
    // damage (it throws platform::ArchiveError) leaves the list as it was.
    void Read(platform::Archive& ar);

private:
    std::vector<std::unique_ptr<clsLumenObj>> m_items;
};

#pragma once
// A list of layout objects that does not own them: the view's selection and work lists,
// an undo record's selection. Destroying or emptying it deletes nothing.

#include <cstddef>
#include <vector>

class clsLumenObj;

class clsObjArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    clsLumenObj* operator[](int i) const { return m_items[static_cast<size_t>(i)]; }
    void SetAt(int i, clsLumenObj* object) { m_items[static_cast<size_t>(i)] = object; }
    void Add(clsLumenObj* object) { m_items.push_back(object); }
    void SetSize(int size) { m_items.assign(static_cast<size_t>(size), nullptr); }
    void RemoveAll() { m_items.clear(); }
    void RemoveAt(int i) { m_items.erase(m_items.begin() + i); }
    // Index of the object, -1 when absent.
    int Find(const clsLumenObj* object) const;

    // OnPropertyChanged (id) on every element.
    void ForEachPropertyChanged(unsigned id);
    // Update (full, 0) on every element.
    void ForEachUpdate();

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<clsLumenObj*> m_items;
};

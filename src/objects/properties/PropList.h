#pragma once
// The property values of one object, in the order the object added them. Owns them.

#include "objects/properties/PropObj.h"

#include <memory>
#include <vector>

class clsPropList {
public:
    // A null value is skipped.
    void Add(std::unique_ptr<clsPropObj> value) {
        if (value) {
            m_items.push_back(std::move(value));
        }
    }
    int GetSize() const { return static_cast<int>(m_items.size()); }
    clsPropObj* operator[](int i) const { return m_items[static_cast<size_t>(i)].get(); }
    // The value of the property id, or null.
    clsPropObj* Find(unsigned propertyId) const;
    void RemoveAt(int i) { m_items.erase(m_items.begin() + i); }
    // The value at from moves to position to; those between shift by one.
    void MoveTo(int from, int to) {
        auto value = std::move(m_items[static_cast<size_t>(from)]);
        m_items.erase(m_items.begin() + from);
        m_items.insert(m_items.begin() + to, std::move(value));
    }

private:
    std::vector<std::unique_ptr<clsPropObj>> m_items;
};

// The property lists of several objects. Owns them.
using clsPropListArray = std::vector<std::unique_ptr<clsPropList>>;

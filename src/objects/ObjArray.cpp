/*
 * Searches a list of borrowed pointers and passes calls on to its elements, skipping the null
 * slots that SetSize leaves; the called objects must not resize the list meanwhile.
 */
#include "objects/ObjArray.h"

#include "objects/LumenObj.h"

#include <algorithm>

int clsObjArray::Find(const clsLumenObj* object) const {
    const auto it = std::find(m_items.begin(), m_items.end(), object);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void clsObjArray::ForEachPropertyChanged(unsigned id) {
    for (clsLumenObj* object : m_items) {
        if (object) {
            object->OnPropertyChanged(id);
        }
    }
}

void clsObjArray::ForEachUpdate() {
    for (clsLumenObj* object : m_items) {
        if (object) {
            object->Update(true, 0);
        }
    }
}

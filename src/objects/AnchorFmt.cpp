/*
 * Keeps a list of anchors together with the id for the next one and the limit. The list handling
 * is the base class's; the overrides at the end supply it with the anchor type to create, copy and
 * compare.
 */
#include "objects/AnchorFmt.h"

#include "objects/AnchorItem.h"
#include "platform/Archive.h"

QUILLARET_IMPLEMENT_SERIAL(clsAnchorFmt, clsLumenListFmt, 0);

void clsAnchorFmt::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        // Both words precede the base list, and loading must read them in this same order.
        ar.WriteI16(static_cast<int16_t>(m_nextId));
        ar.WriteI16(static_cast<int16_t>(m_limit));
    } else {
        RemoveAll();
        m_nextId = ar.ReadI16();
        m_limit = ar.ReadI16();
    }
    clsLumenListFmt::Serialize(ar);
}

void clsAnchorFmt::CopyFrom(const clsLumenListFmt& other) {
    clsLumenListFmt::CopyFrom(other);
    // A source of another list type leaves this list's next id and limit as they were.
    if (const auto* anchors = dynamic_cast<const clsAnchorFmt*>(&other)) {
        m_nextId = anchors->m_nextId;
        m_limit = anchors->m_limit;
    }
}

clsAnchorItem& clsAnchorFmt::GetAnchor(int i) const {
    return static_cast<clsAnchorItem&>(*GetItem(i));
}

clsAnchorItem& clsAnchorFmt::AddAnchor(int position) {
    auto anchor = std::make_unique<clsAnchorItem>();
    anchor->m_position = position;
    anchor->m_id = m_nextId++;
    // The reference is taken before the move empties the pointer; the move passes on ownership and
    // leaves the anchor at its address.
    clsAnchorItem& added = *anchor;
    AddItem(std::move(anchor));
    return added;
}

std::unique_ptr<platform::Serializable> clsAnchorFmt::CreateItem() const {
    return std::make_unique<clsAnchorItem>();
}

void clsAnchorFmt::CopyItem(platform::Serializable& destination,
                            const platform::Serializable& source) const {
    static_cast<clsAnchorItem&>(destination).CopyFrom(static_cast<const clsAnchorItem&>(source));
}

bool clsAnchorFmt::ItemsEqual(const platform::Serializable& a,
                              const platform::Serializable& b) const {
    return static_cast<const clsAnchorItem&>(a).IsSame(static_cast<const clsAnchorItem&>(b));
}

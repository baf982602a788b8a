/*
 * Stores, loads, resets and compares a single anchor. The id stands apart from the other fields:
 * Reset keeps it and IsSame ignores it. Loading refuses an offset that lies off the page.
 */
#include "objects/AnchorItem.h"

#include "objects/ObjUtil.h"
#include "platform/Archive.h"
#include "platform/ArchiveError.h"

QUILLARET_IMPLEMENT_SERIAL(clsAnchorItem, platform::Serializable, 0);

void clsAnchorItem::Serialize(platform::Archive& ar) {
    // The fields take 34 bytes: seven 16-bit words make 14 and five 32-bit values make 20. The
    // list's MinItemBytes gives the same number, so a change here has to be made there and in the
    // reading part below.
    if (ar.IsStoring()) {
        ar.WriteI16(static_cast<int16_t>(m_position));
        ar.WriteI32(m_offset.x);
        ar.WriteI32(m_offset.y);
        ar.WriteU32(m_offsetInPixels ? 1 : 0);
        ar.WriteI16(static_cast<int16_t>(m_id));
        ar.WriteI16(static_cast<int16_t>(m_snappedIn));
        ar.WriteI16(static_cast<int16_t>(m_maxSnappedIn));
        ar.WriteI16(static_cast<int16_t>(m_snappedOut));
        ar.WriteI16(static_cast<int16_t>(m_maxSnappedOut));
        ar.WriteI16(static_cast<int16_t>(m_gridOffset));
        ar.WriteU32(m_snapColor);
        ar.WriteU32(m_useSnapColor ? 1 : 0);
        return;
    }
    m_position = ar.ReadI16();
    m_offset.x = ar.ReadI32();
    m_offset.y = ar.ReadI32();
    // An anchor lies on the page beside its object: an offset beyond the page would
    // overflow the margins of the paint rectangle.
    for (int v : {m_offset.x, m_offset.y}) {
        // Position and offset are already overwritten when this raises, so the item is left partly
        // loaded.
        if (IsOffPage(v)) {
            throw platform::ArchiveError(
                platform::ArchiveError::Kind::generic,
                QStringLiteral("a connection point lies far outside the page"));
        }
    }
    // Any value but 0 reads as true and is stored as 1 next time.
    m_offsetInPixels = ar.ReadU32() != 0;
    m_id = ar.ReadI16();
    m_snappedIn = ar.ReadI16();
    m_maxSnappedIn = ar.ReadI16();
    m_snappedOut = ar.ReadI16();
    m_maxSnappedOut = ar.ReadI16();
    m_gridOffset = ar.ReadI16();
    m_snapColor = ar.ReadU32();
    m_useSnapColor = ar.ReadU32() != 0;
}

void clsAnchorItem::Reset() {
    // The assignment below sets all fields to their defaults, the snap counts included, so the id
    // has to be saved first.
    const int id = m_id;
    *this = clsAnchorItem();
    m_id = id;
}

// Two anchors that differ only in their id are the same here, while different snap counts make
// them differ.
bool clsAnchorItem::IsSame(const clsAnchorItem& o) const {
    return m_position == o.m_position && m_offset == o.m_offset &&
           m_offsetInPixels == o.m_offsetInPixels && m_snappedIn == o.m_snappedIn &&
           m_snappedOut == o.m_snappedOut && m_maxSnappedIn == o.m_maxSnappedIn &&
           m_maxSnappedOut == o.m_maxSnappedOut && m_gridOffset == o.m_gridOffset &&
           m_snapColor == o.m_snapColor && m_useSnapColor == o.m_useSnapColor;
}

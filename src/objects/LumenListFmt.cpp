/*
 * Stores, loads, copies and compares a list of owned items, while the derived list creates, copies
 * and compares the single item.
 */
#include "objects/LumenListFmt.h"

#include "platform/Archive.h"

QUILLARET_IMPLEMENT_SERIAL(clsLumenListFmt, platform::Serializable, 0);

void clsLumenListFmt::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        // The count has 16 bits, so a stored list can hold at most 65535 items.
        ar.WriteU16(static_cast<uint16_t>(m_items.size()));
        for (const auto& item : m_items) {
            item->Serialize(ar);
        }
        return;
    }
    const uint16_t count = ar.ReadU16();
    // Checked before an item is created: 1000 items of at least 4 bytes need 4000 bytes, and with
    // fewer left the load stops here.
    if (static_cast<qint64>(count) * MinItemBytes() > ar.BytesLeft()) {
        throw platform::ArchiveError(platform::ArchiveError::Kind::endOfFile,
                                     QStringLiteral("list count beyond the data"));
    }
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<platform::Serializable> item = CreateItem();
        if (!item) {
            throw platform::ArchiveError(platform::ArchiveError::Kind::badClass,
                                         QStringLiteral("list without an item type"));
        }
        item->Serialize(ar);
        // Added after its record has been read, so a throw leaves just complete items in the list.
        m_items.push_back(std::move(item));
    }
}

void clsLumenListFmt::CopyFrom(const clsLumenListFmt& other) {
    // Copying onto itself would empty the source before it is read.
    if (&other == this) {
        return;
    }
    RemoveAll();
    for (const auto& source : other.m_items) {
        std::unique_ptr<platform::Serializable> item = CreateItem();
        if (item) {
            CopyItem(*item, *source);
            m_items.push_back(std::move(item));
        }
    }
}

bool clsLumenListFmt::IsEqual(const clsLumenListFmt& other) const {
    if (m_items.size() != other.m_items.size()) {
        return false;
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!ItemsEqual(*m_items[i], *other.m_items[i])) {
            return false;
        }
    }
    return true;
}

/*
 * Keeps pictures in a list ordered by last use, with a hash index from owner to list node and a
 * running byte total. Find moves an entry to the front, Put adds there, and trimming drops from
 * the back. List, index and total change together under one mutex. The public methods take it and
 * the Locked helpers expect it held, since it cannot be locked twice by one thread.
 */
#include "common/PictureCache.h"

QImage PictureCache::Find(const void* owner) {
    const std::lock_guard lock(m_mutex);
    const auto found = m_index.find(owner);
    if (found == m_index.end()) {
        return QImage();
    }
    // Splicing relinks the node without copying it, so the iterator in the index stays valid.
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->second;
}

bool PictureCache::Contains(const void* owner) const {
    const std::lock_guard lock(m_mutex);
    return m_index.count(owner) != 0;
}

void PictureCache::Put(const void* owner, QImage picture) {
    const std::lock_guard lock(m_mutex);
    // The owner's old picture goes first, so its bytes are not counted twice.
    RemoveLocked(owner);
    if (picture.isNull()) {
        return;
    }
    // The size is read before the move empties the picture.
    m_bytes += picture.sizeInBytes();
    m_entries.emplace_front(owner, std::move(picture));
    m_index.emplace(owner, m_entries.begin());
    TrimLocked(owner);
}

void PictureCache::Remove(const void* owner) {
    const std::lock_guard lock(m_mutex);
    RemoveLocked(owner);
}

void PictureCache::Clear() {
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_index.clear();
    m_bytes = 0;
}

void PictureCache::SetBudget(int64_t budget) {
    const std::lock_guard lock(m_mutex);
    m_budget = budget;
    // No owner is named to keep, so even a lone picture over the new budget is dropped.
    TrimLocked(nullptr);
}

int64_t PictureCache::Budget() const {
    const std::lock_guard lock(m_mutex);
    return m_budget;
}

int64_t PictureCache::Bytes() const {
    const std::lock_guard lock(m_mutex);
    return m_bytes;
}

int PictureCache::Count() const {
    const std::lock_guard lock(m_mutex);
    return int(m_entries.size());
}

void PictureCache::RemoveLocked(const void* owner) {
    const auto found = m_index.find(owner);
    if (found == m_index.end()) {
        return;
    }
    // The size must be taken off while the entry still exists.
    m_bytes -= found->second->second.sizeInBytes();
    m_entries.erase(found->second);
    m_index.erase(found);
}

void PictureCache::TrimLocked(const void* keep) {
    // The picture just put stays even when it alone is over the budget: its owner is
    // about to draw it.
    while (m_bytes > m_budget && !m_entries.empty() && m_entries.back().first != keep) {
        RemoveLocked(m_entries.back().first);
    }
}

#pragma once
// Pictures made from others (navigator thumbnails, decoded images, preview pictures), kept
// for the owners that used them last within a budget of bytes: an owner whose picture was
// dropped makes it again when it next needs it. Safe to use from several threads.

#include <QImage>
#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

class PictureCache {
public:
    explicit PictureCache(int64_t budget) : m_budget(budget) {}
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The owner's picture, now the most recently used; null when none is kept.
    QImage Find(const void* owner);
    bool Contains(const void* owner) const;
    // Keeps the picture for the owner (replacing what it had), then drops the least recently
    // used others until the pictures fit the budget. A null picture removes the owner's.
    void Put(const void* owner, QImage picture);
    void Remove(const void* owner);
    void Clear();
    // A smaller budget drops pictures at once.
    void SetBudget(int64_t budget);
    int64_t Budget() const;
    // Bytes of the pictures kept.
    int64_t Bytes() const;
    int Count() const;

private:
    using Entry = std::pair<const void*, QImage>;
    void RemoveLocked(const void* owner);
    void TrimLocked(const void* keep);

    mutable std::mutex m_mutex;
    int64_t m_budget;
    int64_t m_bytes = 0;
    // Most recently used first.
    std::list<Entry> m_entries;
    std::unordered_map<const void*, std::list<Entry>::iterator> m_index;
};

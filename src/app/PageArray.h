#pragma once
// The frames of an animation in order, index 0 first; the list owns them. Archived as the
// frame count and each frame with its class record, with status-bar progress.

#include "platform/Serializable.h"

#include <memory>
#include <vector>

class clsPage;

class clsPageArray : public platform::Serializable {
    QUILLARET_DECLARE_SERIAL(clsPageArray)

public:
    clsPageArray();
    ~clsPageArray() override;
    clsPageArray(const clsPageArray&) = delete;
    clsPageArray& operator=(const clsPageArray&) = delete;

    int GetSize() const { return int(m_frames.size()); }
    bool IsEmpty() const { return m_frames.empty(); }
    // The frame at the index; null outside 0 .. size - 1.
    clsPage* GetAt(int index) const;
    int Find(const clsPage* frame) const;
    void InsertAt(int index, std::unique_ptr<clsPage> frame);
    void Add(std::unique_ptr<clsPage> frame);
    std::unique_ptr<clsPage> RemoveAt(int index);
    void DeleteAll();
    // Exchanges the frames of the two lists.
    void Swap(clsPageArray& other) { m_frames.swap(other.m_frames); }

    // Storing: the count, then each frame with its class record. Loading reads every frame
    // before the list changes; the count is checked against the bytes left, and an empty
    // place or a frame stored twice is damage (ArchiveError).
    void Serialize(platform::Archive& ar) override;

private:
    std::vector<std::unique_ptr<clsPage>> m_frames;
};

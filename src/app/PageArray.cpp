/*
 * Keeps an animation's frames in order behind owning pointers, and moves the whole list to or from
 * an archive. A frame that enters by Add or InsertAt belongs to the list until RemoveAt hands it
 * back or the list drops it; GetAt lends only a plain pointer. Loading builds a separate list and
 * replaces the old one at the end, so a failed read leaves the old frames in place.
 */
#include "app/PageArray.h"

#include "app/AnimationHost.h"
#include "app/Page.h"
#include "common/Messages.h"
#include "common/WaitCursor.h"
#include "platform/Archive.h"

#include <algorithm>

QUILLARET_IMPLEMENT_SERIAL(clsPageArray, platform::Serializable, 0);

namespace {

enum : unsigned {
    kStrWritingFrame = 346, // "Writing frame %d of %d ..."
    kStrReadingFrame = 350, // "Reading frame %d of %d ..."
};

// The least a stored frame takes: its tag, its root object's tag, the object count and an
// empty name.
constexpr uint32_t kMinFrameBytes = 2 + 2 + 2 + 1;

int ProgressPosition(int i, int n) {
    // Runs from 10 towards 90: with n = 4 the positions are 10, 30, 50 and 70. n must not be 0,
    // which the loops in Serialize guarantee.
    return 10 + int(80LL * i / n);
}

} // namespace

clsPageArray::clsPageArray() = default;
clsPageArray::~clsPageArray() = default;

clsPage* clsPageArray::GetAt(int index) const {
    return index >= 0 && index < GetSize() ? m_frames[size_t(index)].get() : nullptr;
}

int clsPageArray::Find(const clsPage* frame) const {
    for (size_t i = 0; i < m_frames.size(); ++i) {
        if (m_frames[i].get() == frame) {
            return int(i);
        }
    }
    return -1;
}

void clsPageArray::InsertAt(int index, std::unique_ptr<clsPage> frame) {
    // An index below 0 inserts at the front and one past the end appends.
    m_frames.insert(m_frames.begin() + std::clamp(index, 0, GetSize()), std::move(frame));
}

void clsPageArray::Add(std::unique_ptr<clsPage> frame) {
    m_frames.push_back(std::move(frame));
}

std::unique_ptr<clsPage> clsPageArray::RemoveAt(int index) {
    // The pointer is moved out before the erase, which would otherwise destroy the frame. The
    // index must lie inside the list.
    std::unique_ptr<clsPage> frame = std::move(m_frames[size_t(index)]);
    m_frames.erase(m_frames.begin() + index);
    return frame;
}

void clsPageArray::DeleteAll() {
    m_frames.clear();
}

void clsPageArray::Serialize(platform::Archive& ar) {
    WaitCursor wait;
    AnimationHost& host = AnimationHost::Get();
    if (ar.IsStoring()) {
        const int n = GetSize();
        ar.WriteCount(uint32_t(n));
        for (int i = 0; i < n; ++i) {
            host.ProgressStep(StringWithNumbers(kStrWritingFrame, i + 1, n),
                              ProgressPosition(i, n));
            ar.WriteObject(m_frames[size_t(i)].get());
        }
        return;
    }
    const int n = int(ar.ReadCount(kMinFrameBytes));
    std::vector<std::unique_ptr<clsPage>> read;
    read.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        host.ProgressStep(StringWithNumbers(kStrReadingFrame, i + 1, n), ProgressPosition(i, n));
        std::unique_ptr<clsPage> frame(ar.ReadOwnedObjectAs<clsPage>());
        if (!frame) {
            throw platform::ArchiveError(platform::ArchiveError::Kind::generic,
                                         QStringLiteral("frame %1 is missing").arg(i + 1));
        }
        read.push_back(std::move(frame));
    }
    host.ProgressStep(QStringLiteral("Refreshing ..."), 95);
    m_frames = std::move(read);
}

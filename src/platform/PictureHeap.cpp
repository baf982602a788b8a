#include "platform/PictureHeap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;

// The pages of [begin, end) that lie wholly inside it, each of size `page`; false when none.
bool WholePages(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t page,
                std::uintptr_t& first, std::uintptr_t& last) {
    first = (begin + page - 1) & ~(page - 1);
    last = end & ~(page - 1);
    return last > first;
}

} // namespace

void KeepPictureBuffersInHeap() {
    mallopt(M_MMAP_THRESHOLD, int(kHeapBufferBytes));
    mallopt(M_TOP_PAD, int(kHeapGrowthBytes));
    mallopt(M_TRIM_THRESHOLD, int(kHeapGrowthBytes));
}

void MakePicturePages(void* data, std::size_t bytes) {
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    std::uintptr_t first = 0, last = 0;
    // Large pages only in a mapping of the buffer's own: marking part of the heap would
    // split it into many mappings.
    if (bytes >= kHeapBufferBytes && WholePages(begin, begin + bytes, kLargePage, first, last)) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
    if (WholePages(begin, begin + bytes, kPage, first, last)) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
    }
}

} // namespace platform

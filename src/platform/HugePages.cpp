#include "platform/HugePages.h"

#include <algorithm>
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

void AdviseHugePages(void* data, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    std::uintptr_t first = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    std::uintptr_t end = (start + bytes) & ~(kHugePageBytes - 1);
    // The heap lies below its break, every other mapping above it.
    const auto heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (start < heapEnd) {
        first = start & ~(kHugePageBytes - 1);
        end = std::max(end, heapEnd & ~(kHugePageBytes - 1));
    }
    if (data == nullptr || end <= first) {
        return;
    }
    // Only advice: where the kernel has no huge pages the buffer keeps small ones.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void KeepPictureBuffersInHeap() {
    mallopt(M_MMAP_THRESHOLD, int(kHeapBufferBytes));
    mallopt(M_TOP_PAD, int(kHeapGrowthBytes));
    mallopt(M_TRIM_THRESHOLD, int(kHeapGrowthBytes));
}

void AdviseHugePages(QImage& image) {
    if (!image.isNull()) {
        AdviseHugePages(image.bits(), std::size_t(image.sizeInBytes()));
    }
}

void AdviseHugePages(QByteArray& bytes) {
    AdviseHugePages(bytes.data(), std::size_t(bytes.size()));
}

} // namespace platform

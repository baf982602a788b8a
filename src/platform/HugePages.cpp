#include "platform/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

void AdviseHugePages(void* data, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHugePageBytes - 1);
    if (data == nullptr || end <= first) {
        return;
    }
    // Only advice: where the kernel has no huge pages the buffer keeps small ones.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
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

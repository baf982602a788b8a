#include "platform/FreedMemory.h"

#include <malloc.h>

namespace platform {

void KeepFreedMemoryForReuse() {
    // Fixed values also stop the library from moving the limits by itself.
    mallopt(M_MMAP_THRESHOLD, kKeptBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
}

} // namespace platform

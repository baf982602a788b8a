#pragma once
// How the allocator holds picture buffers. A buffer of a mapping of its own is handed back
// to the kernel when freed, and the next one is faulted in afresh, a 4 KiB page at a time:
// frame after frame of an export or an import, those faults cost more than the pixels'
// work. Kept in the heap, the next frame's buffers take the pages the last frame's left.

#include <cstddef>

namespace platform {

// Makes the allocator keep buffers below kHeapBufferBytes in its heap, grown
// kHeapGrowthBytes at a time, instead of a mapping of its own for each. Up to
// kHeapGrowthBytes freed at the heap's end stay there too, so that frame after frame (an
// export, an import) takes the pages the last frame's buffers left instead of fresh ones.
// Fixed values also stop the library from moving these limits by itself. Set once for the
// program, before its first pictures.
inline constexpr std::size_t kHeapBufferBytes = std::size_t(8) << 20;
inline constexpr std::size_t kHeapGrowthBytes = std::size_t(64) << 20;
void KeepPictureBuffersInHeap();

} // namespace platform

#pragma once
// How the allocator holds picture buffers. A buffer of a mapping of its own is handed back
// to the kernel when freed, and the next one is faulted in afresh, a 4 KiB page at a time:
// frame after frame of an export or an import, those faults cost more than the pixels'
// work. Kept in the heap, the next frame's buffers take the pages the last frame's left.
//
// Memory that no buffer held before costs a fault a page when first written, which on a
// busy machine costs many times what writing the page does. A buffer about to be written
// whole has its pages made at once instead, in large pages where the buffer spans them.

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

// Makes the pages of a newly allocated buffer that its caller is about to write whole, in
// one call rather than a fault each; a buffer with a mapping of its own (kHeapBufferBytes
// and more) takes large pages where it spans them. Pages already there stay as they are;
// nothing is written, and where the system cannot do it the pages come as they are written.
void MakePicturePages(void* data, std::size_t bytes);

} // namespace platform

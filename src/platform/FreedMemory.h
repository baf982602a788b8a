#pragma once
// How the process's heap treats memory it gets back. By default the C library hands the
// memory of a freed block of a megabyte or more back to the kernel, and the next picture of
// that size is given fresh pages, each a fault into the kernel when first touched: an
// export that reads, reduces and writes one frame after another then spends nearly as
// long in those faults as in its own work. Kept for reuse, the next frame's buffers take
// the pages the last one left.

namespace platform {

// Keeps blocks of up to kKeptBlockBytes in the heap, reused when freed, and lets each heap
// keep up to kKeptFreeBytes free at its end before handing memory back. Larger blocks
// (pictures of tens of megapixels) still come from and go back to the kernel at once.
// Called once, at the start of main, before any thread is started.
void KeepFreedMemoryForReuse();

inline constexpr int kKeptBlockBytes = 32 << 20;
inline constexpr int kKeptFreeBytes = 32 << 20;

} // namespace platform

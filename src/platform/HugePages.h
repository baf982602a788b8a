#pragma once
// Large picture buffers backed by huge pages. A buffer of many megabytes is first touched
// a 4 KiB page at a time, and each page is a fault into the kernel: for a picture of tens
// of megapixels those faults cost more than decoding or copying its pixels. Advised before
// its first touch, the kernel gives the buffer 2 MiB pages instead, 512 times fewer faults.

#include <QByteArray>
#include <QImage>
#include <cstddef>

namespace platform {

// The size of a huge page: a buffer smaller than it gains nothing from the advice.
inline constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

// Asks for huge pages for the whole 2 MiB pages inside the bytes; nothing for a smaller
// range or where the system does not offer them. Bytes in the allocator's heap are advised
// from the huge page that holds their start to the heap's end, where the buffers allocated
// after them lie too: pictures smaller than a huge page (the frames of a GIF clip, held by
// the hundred side by side) get huge pages that way. The contents are kept.
void AdviseHugePages(void* data, std::size_t bytes);

// Makes the allocator keep buffers below kHeapBufferBytes in its heap, grown
// kHeapGrowthBytes at a time, instead of a mapping of its own for each, which a buffer
// smaller than a huge page never gets huge pages in (a larger one gets them for the whole
// huge pages inside it: three quarters of it and more from this size on). Up to
// kHeapGrowthBytes freed at the heap's end stay there too, so that frame after frame (an
// export, an import) takes the pages the last frame's buffers left instead of fresh ones,
// each a fault into the kernel when first touched. Fixed values also stop the library from
// moving these limits by itself. Set once for the program, before its first pictures.
inline constexpr std::size_t kHeapBufferBytes = std::size_t(8) << 20;
inline constexpr std::size_t kHeapGrowthBytes = std::size_t(64) << 20;
void KeepPictureBuffersInHeap();

// The same for a picture's pixels and an array's bytes, which must not be shared.
void AdviseHugePages(QImage& image);
void AdviseHugePages(QByteArray& bytes);

} // namespace platform

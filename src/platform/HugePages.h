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
// range or where the system does not offer them. The contents are kept.
void AdviseHugePages(void* data, std::size_t bytes);

// The same for a picture's pixels and an array's bytes, which must not be shared.
void AdviseHugePages(QImage& image);
void AdviseHugePages(QByteArray& bytes);

} // namespace platform

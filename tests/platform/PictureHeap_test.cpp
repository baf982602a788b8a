// Making a buffer's pages ahead of its writing leaves what the buffer holds as it is, whether
// the buffer lies in the heap or in a mapping of its own, and at any alignment.

#include "platform/PictureHeap.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

uint8_t Pattern(size_t i) {
    return uint8_t(i * 131 + (i >> 12));
}

TEST(PictureHeap, MakingPagesKeepsWhatTheBufferHolds) {
    // A small buffer of the heap, and buffers of their own mapping, one with large pages.
    for (size_t bytes : {size_t(300) << 10, size_t(9) << 20, size_t(21) << 20}) {
        SCOPED_TRACE(bytes);
        std::vector<uint8_t> buffer(bytes + 4096);
        for (size_t i = 0; i < buffer.size(); ++i) {
            buffer[i] = Pattern(i);
        }
        // Started off a page's edge, ended before the buffer's.
        platform::MakePicturePages(buffer.data() + 123, bytes);
        size_t differing = 0;
        for (size_t i = 0; i < buffer.size(); ++i) {
            differing += buffer[i] != Pattern(i);
        }
        EXPECT_EQ(differing, 0u);
    }
}

} // namespace

// fresh-pages BYTES COUNT: the least an import that keeps COUNT pictures of BYTES each can
// cost on this machine: the buffers allocated as the program allocates its pictures (kept in
// its heap, their pages made in one call) and each written once, with nothing computed.
// Prints the processor and elapsed seconds. On a virtual machine the first write to memory
// the guest has not used lately can cost many times a later write; bench/real-content shows
// this beside each import, which keeps every frame it adds.

#include "platform/PictureHeap.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fresh-pages BYTES COUNT\n");
        return 2;
    }
    const auto bytes = std::size_t(std::strtoull(argv[1], nullptr, 10));
    const long count = std::strtol(argv[2], nullptr, 10);
    if (bytes == 0 || count <= 0) {
        std::fprintf(stderr, "fresh-pages: BYTES and COUNT must be positive\n");
        return 2;
    }
    platform::KeepPictureBuffersInHeap();
    std::vector<void*> kept;
    const double cpu = ProcessorSeconds();
    const auto wall = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        void* buffer = std::malloc(bytes);
        if (buffer == nullptr) {
            std::perror("fresh-pages");
            return 1;
        }
        platform::MakePicturePages(buffer, bytes);
        std::memset(buffer, int(i), bytes);
        kept.push_back(buffer);
    }
    std::printf("%.3f %.3f\n", ProcessorSeconds() - cpu,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
    for (void* buffer : kept) {
        std::free(buffer);
    }
    return 0;
}

// busy-load: one busy process of a working machine, as a compiler is: it grows a heap of
// fresh memory while it works through what it already holds, gives the heap back when it
// has grown to its size, and starts again, until it is ended. Each fresh page is written
// once, then kReadsPerPage reads and writes at random places of the pages held, so that it
// takes new pages from the kernel and uses memory's bandwidth at once, as a build does.
// The benchmarks start one a processor beside the program and its peers (BENCH_LOAD).

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::size_t kPage = 4096;
// The heap a cycle grows to, as the largest units of the program compile to.
constexpr std::size_t kHeapBytes = std::size_t(256) << 20;
// Reads and writes between two fresh pages: about the eight thousand new pages a second of
// each processor that this machine's build of the program takes.
constexpr int kReadsPerPage = 1500;

} // namespace

int main() {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    std::uint64_t sum = 0;
    for (;;) {
        void* mapped =
            mmap(nullptr, kHeapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            std::perror("busy-load");
            return 1;
        }
        auto* heap = static_cast<std::uint64_t*>(mapped);
        const std::size_t wordsPerPage = kPage / sizeof(std::uint64_t);
        for (std::size_t page = 0; page < kHeapBytes / kPage; ++page) {
            heap[page * wordsPerPage] = state;
            const std::size_t held = (page + 1) * wordsPerPage;
            for (int i = 0; i < kReadsPerPage; ++i) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                std::uint64_t& word = heap[state % held];
                sum += word;
                word = sum;
            }
        }
        munmap(mapped, kHeapBytes);
    }
}

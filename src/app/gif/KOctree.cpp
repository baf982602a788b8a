#include "app/gif/KOctree.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// The bits of a channel spread three apart: bit k goes to bit 3k.
constexpr std::array<uint32_t, 256> MakeSpread() {
    std::array<uint32_t, 256> spread{};
    for (uint32_t c = 0; c < 256; ++c) {
        for (uint32_t bit = 0; bit < 8; ++bit) {
            spread[c] |= ((c >> bit) & 1u) << (3 * bit);
        }
    }
    return spread;
}

constexpr std::array<uint32_t, 256> kSpread = MakeSpread();

// The channel whose bits are every third bit of the code, from bit 0 up.
uint32_t Gather(uint32_t code) {
    code &= 0x09249249u;
    code = (code ^ (code >> 2)) & 0x030C30C3u;
    code = (code ^ (code >> 4)) & 0x0300F00Fu;
    code = (code ^ (code >> 8)) & 0xFF0000FFu;
    code = (code ^ (code >> 16)) & 0x000003FFu;
    return code;
}

// Sorts 24-bit values, eight bits a pass from the lowest.
void SortCodes(std::vector<uint32_t>& codes) {
    std::array<std::array<size_t, 256>, 3> counts{};
    for (const uint32_t code : codes) {
        ++counts[0][code & 255];
        ++counts[1][(code >> 8) & 255];
        ++counts[2][(code >> 16) & 255];
    }
    std::vector<uint32_t> sorted(codes.size());
    for (int pass = 0; pass < 3; ++pass) {
        std::array<size_t, 256> next;
        size_t at = 0;
        for (size_t digit = 0; digit < 256; ++digit) {
            next[digit] = at;
            at += counts[size_t(pass)][digit];
        }
        const int shift = 8 * pass;
        for (const uint32_t code : codes) {
            sorted[next[(code >> shift) & 255]++] = code;
        }
        codes.swap(sorted);
    }
}

constexpr int kLeafDepth = 7;

// The node of the path at the depth: the key's first depth groups of three bits.
uint32_t Prefix(uint32_t key, int depth) {
    return key >> (3 * (kLeafDepth - depth));
}

} // namespace

uint32_t KOctree::PathCode(uint8_t red, uint8_t green, uint8_t blue) {
    return (kSpread[red] << 2) | (kSpread[green] << 1) | kSpread[blue];
}

KOctree::KOctree() {
    NewInner();
}

uint32_t KOctree::NewInner() {
    KOctreeNode node;
    std::fill(std::begin(node.child), std::end(node.child), kNone);
    m_inner.push_back(node);
    return uint32_t(m_inner.size() - 1);
}

void KOctree::MakeTree() {
    SortCodes(m_colors);
    // At most one leaf a colour, and at most one node a colour at each depth.
    size_t innerBound = 0;
    for (size_t depth = 1, nodes = 8; depth < kLeafDepth; ++depth, nodes *= 8) {
        innerBound += std::min(nodes, m_colors.size());
    }
    m_inner.reserve(m_inner.size() + innerBound);
    m_leaves.reserve(m_colors.size());
    // path[d] is the node at depth d of the last leaf's path.
    Path path{};
    uint32_t previousKey = kNone;
    const uint32_t* const end = m_colors.data() + m_colors.size();
    for (const uint32_t* first = m_colors.data(); first != end;) {
        const uint32_t key = *first >> 3;
        const uint32_t* last = first;
        while (last != end && (*last >> 3) == key) {
            ++last;
        }
        // The nodes from the first depth where this path leaves the last one are new; those
        // of the last path from there down are complete and give their amounts upwards.
        int depth = 1;
        if (previousKey != kNone) {
            const int shared = (std::countl_zero(key ^ previousKey) - (32 - 3 * kLeafDepth)) / 3;
            depth = std::min(shared + 1, kLeafDepth);
            AddUpwards(path, depth);
        }
        for (; depth < kLeafDepth; ++depth) {
            const uint32_t node = NewInner();
            KOctreeNode& parent = m_inner[path[size_t(depth - 1)]];
            parent.child[Prefix(key, depth) & 7] = node;
            parent.children |= uint8_t(1u << (Prefix(key, depth) & 7));
            parent.innerChildren |= uint8_t(1u << (Prefix(key, depth) & 7));
            path[size_t(depth)] = node;
        }
        const KOctreeSums sums = LeafSums(first, last);
        m_leaves.push_back(sums);
        KOctreeNode& parent = m_inner[path[kLeafDepth - 1]];
        parent.child[key & 7] = uint32_t(m_leaves.size() - 1) | kLeafBit;
        parent.children |= uint8_t(1u << (key & 7));
        ++m_nLeaves;
        parent.sums.Add(sums);
        previousKey = key;
        first = last;
    }
    AddUpwards(path, 1);
    m_colors = {};
}

void KOctree::AddUpwards(const Path& path, int depth) {
    for (int d = kLeafDepth - 1; d >= depth; --d) {
        m_inner[path[size_t(d - 1)]].sums.Add(m_inner[path[size_t(d)]].sums);
    }
}

KOctreeSums KOctree::LeafSums(const uint32_t* first, const uint32_t* end) {
    // The colours share every bit but the lowest of each channel: each sum is the count
    // times the shared bits plus the number of colours whose lowest bit is set.
    KOctreeSums sums;
    sums.count = uint32_t(end - first);
    for (const uint32_t* code = first; code != end; ++code) {
        sums.red += (*code >> 2) & 1;
        sums.green += (*code >> 1) & 1;
        sums.blue += *code & 1;
    }
    sums.red += sums.count * (Gather(*first >> 2) & 0xFE);
    sums.green += sums.count * (Gather(*first >> 1) & 0xFE);
    sums.blue += sums.count * (Gather(*first) & 0xFE);
    return sums;
}

void KOctree::ReduceOctree(int maxLeaves) {
    if (!m_colors.empty()) {
        MakeTree();
    }
    uint32_t threshold = 1;
    // A root that became a leaf ends the reduction: one leaf is as few as there can be.
    while (m_nLeaves > maxLeaves && !m_inner[0].leaf) {
        bool changed = false;
        uint32_t next = UINT32_MAX;
        ReduceNode(0, threshold, changed, next);
        if (changed) {
            ++threshold;
        } else if (next == UINT32_MAX) {
            break; // nothing left that a pass could change
        } else {
            // The passes up to next would change nothing: the tree stays as it is.
            threshold = next;
        }
    }
}

uint32_t KOctree::ReduceNode(uint32_t node, uint32_t threshold, bool& changed,
                             uint32_t& nextThreshold) {
    // The vector does not grow during reduction, so the reference stays valid.
    KOctreeNode& inner = m_inner[node];
    for (unsigned rest = inner.innerChildren; rest != 0; rest &= rest - 1) {
        const auto index = size_t(std::countr_zero(rest));
        if (inner.childSmallest[index] > threshold) {
            nextThreshold = std::min(nextThreshold, inner.childSmallest[index]);
            continue;
        }
        const uint32_t ref = inner.child[index];
        inner.childSmallest[index] = ReduceNode(ref, threshold, changed, nextThreshold);
        if (m_inner[ref].leaf) {
            inner.innerChildren &= uint8_t(~(1u << index));
        }
    }
    const bool allLeaves = inner.innerChildren == 0;
    if (allLeaves && inner.sums.count <= threshold) {
        // The children are all leaves: they become one.
        m_nLeaves -= std::popcount(inner.children);
        for (uint32_t& ref : inner.child) {
            ref = kNone;
        }
        inner.children = 0;
        inner.leaf = true;
        ++m_nLeaves;
        changed = true;
        return 0; // the parent no longer looks below a leaf
    }
    uint32_t smallest = allLeaves ? inner.sums.count : UINT32_MAX;
    for (unsigned rest = inner.innerChildren; rest != 0; rest &= rest - 1) {
        smallest = std::min(smallest, inner.childSmallest[std::countr_zero(rest)]);
    }
    // The leaf children in order: a removed one may grow the next one present.
    for (unsigned rest = inner.children & ~inner.innerChildren; rest != 0; rest &= rest - 1) {
        const auto index = unsigned(std::countr_zero(rest));
        const KOctreeSums removed = Sums(inner.child[index]);
        if (removed.count > threshold) {
            smallest = std::min(smallest, removed.count);
            continue;
        }
        inner.child[index] = kNone;
        inner.children &= uint8_t(~(1u << index));
        --m_nLeaves;
        MergeLeaf(node, removed);
        changed = true;
    }
    nextThreshold = std::min(nextThreshold, smallest);
    return smallest;
}

void KOctree::MergeLeaf(uint32_t node, const KOctreeSums& removed) {
    for (;;) {
        const KOctreeNode& inner = m_inner[node];
        const auto index = unsigned(std::countr_zero(unsigned(inner.children)));
        const uint32_t ref = inner.child[index];
        Sums(ref).Add(removed);
        if (((inner.innerChildren >> index) & 1) == 0) {
            return;
        }
        node = ref;
    }
}

int KOctree::GenPalette(uint8_t* out, int room) const {
    return GenPalette(0, out, room);
}

int KOctree::GenPalette(uint32_t ref, uint8_t* out, int room) const {
    if (room <= 0) {
        return 0;
    }
    if (IsLeaf(ref)) {
        const KOctreeSums& s = Sums(ref);
        const uint32_t count = s.count ? s.count : 1;
        out[0] = uint8_t((count / 2 + s.blue) / count);
        out[1] = uint8_t((count / 2 + s.green) / count);
        out[2] = uint8_t((count / 2 + s.red) / count);
        out[3] = 0;
        return 1;
    }
    int written = 0;
    for (uint32_t child : m_inner[ref].child) {
        if (child != kNone) {
            written += GenPalette(child, out + 4 * written, room - written);
        }
    }
    return written;
}

int KOctree::BuildPalette(uint8_t* out, int maxEntries, int maxLeaves) {
    ReduceOctree(maxLeaves);
    return GenPalette(out, maxEntries);
}

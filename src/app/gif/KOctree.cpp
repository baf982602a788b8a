#include "app/gif/KOctree.h"

#include <algorithm>
#include <array>

namespace {

// The seven upper bits of a channel spread three bits apart: bit 7 of the channel goes to
// bit 18, bit 1 to bit 0.
constexpr std::array<uint32_t, 256> MakeSpread() {
    std::array<uint32_t, 256> spread{};
    for (uint32_t c = 0; c < 256; ++c) {
        uint32_t out = 0;
        for (int bit = 1; bit < 8; ++bit) {
            if (c & (1u << bit)) {
                out |= 1u << (3 * (bit - 1));
            }
        }
        spread[c] = out;
    }
    return spread;
}

constexpr std::array<uint32_t, 256> kSpread = MakeSpread();
constexpr int kDepth6Prefixes = 1 << 18;

} // namespace

uint32_t KOctree::LeafKey(uint8_t red, uint8_t green, uint8_t blue) {
    return (kSpread[red] << 2) | (kSpread[green] << 1) | kSpread[blue];
}

KOctree::KOctree() : m_depth6(kDepth6Prefixes, kNone) {
    NewInner();
}

uint32_t KOctree::NewInner() {
    KOctreeNode node;
    std::fill(std::begin(node.child), std::end(node.child), kNone);
    m_inner.push_back(node);
    return uint32_t(m_inner.size() - 1);
}

KOctreeSums& KOctree::MakeLeaf(uint32_t key) {
    uint32_t node = 0;
    for (int depth = 0; depth < 6; ++depth) {
        const uint32_t index = (key >> (18 - 3 * depth)) & 7;
        uint32_t next = m_inner[node].child[index];
        if (next == kNone) {
            next = NewInner();
            m_inner[node].child[index] = next;
        }
        node = next;
    }
    m_depth6[key >> 3] = node;
    m_leaves.emplace_back();
    m_inner[node].child[key & 7] = uint32_t(m_leaves.size() - 1) | kLeafBit;
    ++m_nLeaves;
    return m_leaves.back();
}

void KOctree::CollectLeaves(uint32_t ref, uint32_t key, int depth,
                            std::vector<std::pair<uint32_t, KOctreeSums>>& out) const {
    if (ref & kLeafBit) {
        out.emplace_back(key, m_leaves[ref & ~kLeafBit]);
        return;
    }
    for (uint32_t i = 0; i < 8; ++i) {
        if (m_inner[ref].child[i] != kNone) {
            CollectLeaves(m_inner[ref].child[i], (key << 3) | i, depth + 1, out);
        }
    }
}

void KOctree::Merge(const KOctree& other) {
    std::vector<std::pair<uint32_t, KOctreeSums>> leaves;
    leaves.reserve(other.m_leaves.size());
    other.CollectLeaves(0, 0, 0, leaves);
    for (const auto& [key, sums] : leaves) {
        KOctreeSums& leaf = Leaf(key);
        // A new leaf starts empty, so adding gives the same as counting the pixels here.
        leaf.Add(sums);
    }
}

const KOctreeSums& KOctree::SumSubtree(uint32_t node) {
    KOctreeNode& inner = m_inner[node];
    KOctreeSums sums;
    for (uint32_t ref : inner.child) {
        if (ref != kNone) {
            sums.Add((ref & kLeafBit) ? m_leaves[ref & ~kLeafBit] : SumSubtree(ref));
        }
    }
    // The vector does not grow here, so the reference stays valid.
    inner.sums = sums;
    return inner.sums;
}

void KOctree::ReduceOctree(int maxLeaves) {
    if (!m_summed) {
        SumSubtree(0);
        m_summed = true;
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

void KOctree::ReduceNode(uint32_t node, uint32_t threshold, bool& changed,
                         uint32_t& nextThreshold) {
    if (m_inner[node].smallestCount > threshold) {
        nextThreshold = std::min(nextThreshold, m_inner[node].smallestCount);
        return;
    }
    for (uint32_t ref : m_inner[node].child) {
        if (ref != kNone && !IsLeaf(ref)) {
            ReduceNode(ref, threshold, changed, nextThreshold);
        }
    }
    KOctreeNode& inner = m_inner[node];
    const bool allLeaves =
        std::all_of(std::begin(inner.child), std::end(inner.child),
                    [this](uint32_t ref) { return ref == kNone || IsLeaf(ref); });
    if (allLeaves) {
        if (inner.sums.count <= threshold) {
            for (uint32_t& ref : inner.child) {
                if (ref != kNone) {
                    ref = kNone;
                    --m_nLeaves;
                }
            }
            inner.leaf = true;
            ++m_nLeaves;
            changed = true;
            return;
        }
    }
    uint32_t smallest = allLeaves ? inner.sums.count : UINT32_MAX;
    for (uint32_t& ref : inner.child) {
        if (ref == kNone) {
            continue;
        }
        if (!IsLeaf(ref)) {
            smallest = std::min(smallest, m_inner[ref].smallestCount);
            continue;
        }
        const KOctreeSums removed = Sums(ref);
        if (removed.count > threshold) {
            smallest = std::min(smallest, removed.count);
            continue;
        }
        ref = kNone;
        --m_nLeaves;
        MergeLeaf(node, removed);
        changed = true;
    }
    inner.smallestCount = smallest;
    nextThreshold = std::min(nextThreshold, smallest);
}

void KOctree::MergeLeaf(uint32_t node, const KOctreeSums& removed) {
    uint32_t ref = node;
    do {
        const uint32_t* children = m_inner[ref].child;
        ref = *std::find_if(children, children + 8, [](uint32_t r) { return r != kNone; });
        Sums(ref).Add(removed);
    } while (!IsLeaf(ref));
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

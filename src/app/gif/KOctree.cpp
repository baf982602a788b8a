#include "app/gif/KOctree.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// The number of bits set in each byte.
constexpr std::array<uint8_t, 256> kBitCounts = [] {
    std::array<uint8_t, 256> counts{};
    for (size_t byte = 1; byte < 256; ++byte) {
        counts[byte] = uint8_t(counts[byte / 2] + (byte & 1));
    }
    return counts;
}();

// For each byte of a path code (by its place, low byte first), the channel bits it holds
// put back in place, as 0xRRGGBB.
constexpr std::array<std::array<uint32_t, 256>, 3> MakeUnspread() {
    std::array<std::array<uint32_t, 256>, 3> unspread{};
    for (uint32_t place = 0; place < 3; ++place) {
        for (uint32_t byte = 0; byte < 256; ++byte) {
            for (uint32_t bit = 0; bit < 8; ++bit) {
                const uint32_t at = 8 * place + bit; // the bit's place in the code
                // Bit 3k + 2 of the code is bit k of red, 3k + 1 of green, 3k of blue.
                const uint32_t channelBit = at / 3, channel = at % 3;
                unspread[place][byte] |= ((byte >> bit) & 1u) << (8 * channel + channelBit);
            }
        }
    }
    return unspread;
}

constexpr std::array<std::array<uint32_t, 256>, 3> kUnspread = MakeUnspread();

// The colour of a path code as 0xRRGGBB.
uint32_t Unspread(uint32_t code) {
    return kUnspread[0][code & 0xFF] | kUnspread[1][(code >> 8) & 0xFF] |
           kUnspread[2][(code >> 16) & 0xFF];
}

// The leaf's key of a code: its colour bits without the lowest of each channel.
uint32_t KeyOf(uint32_t code) {
    return (code >> 3) & 0x1FFFFFu;
}

// The path of a code's bottom node: the child indices from the root down to depth 6.
uint32_t BottomPathOf(uint32_t code) {
    return KeyOf(code) >> 3;
}

// Sorts the codes by their keys (the code without its lowest three bits), in two passes of
// eleven and ten bits, and returns the number of keys. The order of the codes of one key is
// left as it comes: a leaf's amounts do not depend on it. scratch is room for the codes.
size_t SortCodes(std::vector<uint32_t>& codes, std::vector<uint32_t>& scratch) {
    constexpr int kLowBits = 11;
    constexpr uint32_t kLowMask = (1u << kLowBits) - 1;
    std::vector<size_t> low(size_t(1) << kLowBits), high(size_t(1) << (24 - 3 - kLowBits));
    for (const uint32_t code : codes) {
        ++low[KeyOf(code) & kLowMask];
        ++high[KeyOf(code) >> kLowBits];
    }
    const auto starts = [](std::vector<size_t>& counts) {
        size_t at = 0;
        for (size_t& count : counts) {
            const size_t n = count;
            count = at;
            at += n;
        }
    };
    starts(low);
    starts(high);
    if (scratch.size() < codes.size()) {
        scratch.resize(codes.size());
    }
    uint32_t* const sorted = scratch.data();
    for (const uint32_t code : codes) {
        sorted[low[KeyOf(code) & kLowMask]++] = code;
    }
    // The second pass puts the codes of each high part in order of their low parts, so the
    // codes of one key come to their place one after the other: a key is new when it
    // differs from the last one placed in its high part's range.
    const std::vector<size_t> begins = high;
    size_t keys = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        const uint32_t code = sorted[i];
        const uint32_t part = KeyOf(code) >> kLowBits;
        size_t& at = high[part];
        keys += at == begins[part] || KeyOf(codes[at - 1]) != KeyOf(code);
        codes[at++] = code;
    }
    return keys;
}

// One pass's folds among a node's leaf children (the bits of leaves): in order of their
// place, each whose count (countOf(i)) is at most the threshold leaves them and is given to
// the first child present (fold(i, count)); one that grows before its turn is looked at with
// its new count. A fold only makes a count larger, so the leaves that may fold are noted
// first, which spares a hard-to-predict branch a leaf. Returns the smallest of smallest and
// the counts kept as the folds leave them: a bound no lower than it needs to be spares later
// passes a visit to the node.
template <class CountOf, class Fold>
uint32_t FoldLeaves(uint8_t& leaves, uint32_t threshold, uint32_t smallest, CountOf countOf,
                    Fold fold) {
    uint32_t due = 0, least = UINT32_MAX;
    for (uint32_t left = leaves; left != 0; left &= left - 1) {
        const int i = std::countr_zero(left);
        const uint32_t count = countOf(i);
        due |= uint32_t(count <= threshold) << i;
        least = std::min(least, count > threshold ? count : UINT32_MAX);
    }
    if (due == 0) {
        return std::min(smallest, least);
    }
    for (; due != 0; due &= due - 1) {
        const int i = std::countr_zero(due);
        const uint32_t count = countOf(i);
        if (count > threshold) {
            continue;
        }
        leaves &= uint8_t(~(1u << i));
        fold(i, count);
    }
    for (uint32_t left = leaves; left != 0; left &= left - 1) {
        smallest = std::min(smallest, countOf(std::countr_zero(left)));
    }
    return smallest;
}

// Writes the average colour of count pixels with the sums as an RGBQUAD entry.
void WriteEntry(uint8_t* out, uint32_t count, uint32_t red, uint32_t green, uint32_t blue) {
    count = count ? count : 1;
    out[0] = uint8_t((count / 2 + blue) / count);
    out[1] = uint8_t((count / 2 + green) / count);
    out[2] = uint8_t((count / 2 + red) / count);
    out[3] = 0;
}

} // namespace

KOctree::KOctree() {
    Clear();
}

void KOctree::Clear() {
    m_colors.clear();
    for (size_t depth = 0; depth < kLeafDepth; ++depth) {
        m_nodes[depth].clear();
        m_nodeSums[depth].clear();
    }
    m_leafCounts.clear();
    m_leafSums.clear();
    m_nodes[0].emplace_back();
    m_nodeSums[0].emplace_back();
    m_nLeaves = 0;
    m_leavesMade = 0;
}

// Inlined into AddBottomNode, and that into MakeTree: they run once for each bottom node,
// whose work is small beside two calls and the leaves' amounts stored and read back.
[[gnu::always_inline]] inline const uint32_t*
KOctree::SumBottomLeaves(const uint32_t* first, const uint32_t* end,
                         std::array<uint32_t, 8>& counts, std::array<Channels, 8>& sums,
                         uint8_t& made) {
    // A leaf's colours share every bit but the lowest of each channel, so each channel sum is
    // the count times the shared bits plus the number of pixels whose lowest bit is set: only
    // those are counted, by child index (bit 1 of each channel), red and green in the high and
    // low halves of one number. The colours of one leaf lie side by side, but summing each
    // into its child's place spares a branch at every change of leaf.
    std::array<uint32_t, 8> pixelCounts{}, blueBits{};
    std::array<uint64_t, 8> redGreenBits{};
    uint32_t present = 0;
    const uint32_t bottomPath = BottomPathOf(*first);
    // The bits of the colours above the two lowest of each channel, as 0xRRGGBB.
    const uint32_t shared = Unspread(*first) & 0xFCFCFCu;
    for (; first != end && BottomPathOf(*first) == bottomPath; ++first) {
        const uint32_t code = *first;
        const uint32_t child = (code >> 3) & 7u;
        const uint32_t pixels = (code >> kRunShift) + 1;
        pixelCounts[child] += pixels;
        redGreenBits[child] += pixels * ((uint64_t(code & 4) << 30) | ((code >> 1) & 1));
        blueBits[child] += pixels * (code & 1);
        present |= 1u << child;
    }
    made = 0;
    for (; present != 0; present &= present - 1, ++made) {
        const auto child = size_t(std::countr_zero(present));
        const uint32_t count = pixelCounts[child];
        // Bit 2 of the child index is bit 1 of red, bit 1 that of green, bit 0 that of blue.
        const uint32_t rgb = shared | uint32_t((child & 4) << 15) | uint32_t((child & 2) << 8) |
                             uint32_t((child & 1) << 1);
        counts[made] = count;
        sums[made] = {uint32_t(redGreenBits[child] >> 32) + count * (rgb >> 16),
                      uint32_t(redGreenBits[child]) + count * ((rgb >> 8) & 0xFF),
                      blueBits[child] + count * (rgb & 0xFF)};
    }
    return first;
}

inline bool KOctree::Collapse(Node& node, uint32_t threshold, bool& changed) {
    if (node.inner != 0 || node.count > threshold) {
        return false;
    }
    m_nLeaves -= kBitCounts[node.leaves] - 1;
    node.leaves = 0;
    node.state = State::Leaf;
    changed = true;
    return true;
}

inline void KOctree::LeafOfOnlyLeaf(Node& node) {
    if (node.state == State::Inner && node.inner == 0 && kBitCounts[node.leaves] == 1) {
        node.leaves = 0;
        node.state = State::Leaf;
        node.smallest = 0;
    }
}

bool KOctree::MakeTree(int maxLeaves, Pass& pass) {
    const size_t keys = SortCodes(m_colors, m_sorting);
    m_leavesMade = keys;
    // The first pass is made with the tree when there are too many leaves, each node as
    // soon as its subtree is complete (its children before it, as a pass goes).
    Pass* const firstPass = keys > size_t(std::max(maxLeaves, 0)) ? &pass : nullptr;
    // At most one leaf a colour, and at most one node a colour at each depth.
    for (size_t depth = 1, nodes = 8; depth < kLeafDepth; ++depth, nodes *= 8) {
        m_nodes[depth].reserve(std::min(nodes, m_colors.size()));
        m_nodeSums[depth].reserve(std::min(nodes, m_colors.size()));
    }
    m_leafCounts.reserve(m_colors.size());
    m_leafSums.reserve(m_colors.size());
    // path[d] is the node at depth d of the last bottom node's path.
    Path path{};
    uint32_t previousPath = UINT32_MAX;
    const uint32_t* const end = m_colors.data() + m_colors.size();
    for (const uint32_t* first = m_colors.data(); first != end;) {
        const uint32_t bottomPath = BottomPathOf(*first);
        // The nodes from the first depth where this path leaves the last one are new; those
        // of the last path from there down are complete and give their amounts upwards.
        int depth = 1;
        if (previousPath != UINT32_MAX) {
            depth = (std::countl_zero(bottomPath ^ previousPath) - (32 - 3 * kBottomDepth)) / 3 + 1;
            AddUpwards(path, depth, firstPass);
        }
        for (; depth < kBottomDepth; ++depth) {
            NewNode(path, depth);
        }
        first = AddBottomNode(first, end, path, firstPass);
        previousPath = bottomPath;
    }
    AddUpwards(path, 1, firstPass);
    if (firstPass) {
        ReduceAt(0, 0, *firstPass);
    }
    m_colors.clear();
    return firstPass != nullptr;
}

void KOctree::NewNode(Path& path, int depth) {
    Node& parent = m_nodes[size_t(depth - 1)][path[size_t(depth - 1)]];
    parent.inner |= uint8_t(1u << parent.children++);
    Node node;
    node.first = uint32_t(m_nodes[size_t(depth + 1)].size());
    m_nodes[size_t(depth)].push_back(node);
    m_nodeSums[size_t(depth)].emplace_back();
    path[size_t(depth)] = uint32_t(m_nodes[size_t(depth)].size() - 1);
}

void KOctree::AddUpwards(const Path& path, int depth, Pass* pass) {
    for (int d = kBottomDepth - 1; d >= depth; --d) {
        Node& node = m_nodes[size_t(d)][path[size_t(d)]];
        Node& parent = m_nodes[size_t(d - 1)][path[size_t(d - 1)]];
        if (pass) {
            node.smallest = ReduceAt(d, path[size_t(d)], *pass);
            LeafOfOnlyLeaf(node);
            PackLastChildren(d, node);
            if (node.state == State::Leaf) {
                const auto place = uint8_t(1u << (path[size_t(d)] - parent.first));
                parent.inner &= uint8_t(~place);
                parent.leaves |= place;
            }
        }
        parent.count += node.count;
        m_nodeSums[size_t(d - 1)][path[size_t(d - 1)]].Add(m_nodeSums[size_t(d)][path[size_t(d)]]);
    }
}

[[gnu::always_inline]] inline const uint32_t*
KOctree::AddBottomNode(const uint32_t* first, const uint32_t* end, const Path& path, Pass* pass) {
    // The leaves are summed here, and only those the first pass keeps are stored.
    std::array<uint32_t, 8> counts;
    std::array<Channels, 8> sums;
    Node node;
    Channels nodeSums{};
    first = SumBottomLeaves(first, end, counts, sums, node.children);
    for (size_t i = 0; i < node.children; ++i) {
        node.count += counts[i];
        nodeSums.Add(sums[i]);
    }
    node.leaves = uint8_t((1u << node.children) - 1);
    m_nLeaves += node.children;
    if (pass && !Collapse(node, pass->threshold, pass->changed)) {
        node.smallest = FoldLeaves(
            node.leaves, pass->threshold, node.count,
            [&counts](int i) { return counts[size_t(i)]; },
            [&](int i, uint32_t count) {
                --m_nLeaves;
                const auto into = size_t(std::countr_zero(uint32_t(node.leaves)));
                counts[into] += count;
                sums[into].Add(sums[size_t(i)]);
                pass->changed = true;
            });
        pass->next = std::min(pass->next, node.smallest);
        LeafOfOnlyLeaf(node);
    }
    // The leaves kept, side by side.
    node.first = uint32_t(m_leafCounts.size());
    const uint32_t kept = node.leaves;
    node.children = kBitCounts[kept];
    node.leaves = uint8_t((1u << node.children) - 1);
    for (uint32_t left = kept; left != 0; left &= left - 1) {
        const auto i = size_t(std::countr_zero(left));
        m_leafCounts.push_back(counts[i]);
        m_leafSums.push_back(sums[i]);
    }
    Node& parent = m_nodes[kBottomDepth - 1][path[kBottomDepth - 1]];
    (node.state == State::Leaf ? parent.leaves : parent.inner) |= uint8_t(1u << parent.children++);
    parent.count += node.count;
    m_nodeSums[kBottomDepth - 1][path[kBottomDepth - 1]].Add(nodeSums);
    m_nodes[kBottomDepth].push_back(node);
    m_nodeSums[kBottomDepth].push_back(nodeSums);
    return first;
}

void KOctree::PackLastChildren(int depth, Node& node) {
    std::vector<Node>& children = m_nodes[size_t(depth + 1)];
    std::vector<Channels>& sums = m_nodeSums[size_t(depth + 1)];
    uint32_t kept = 0;
    uint8_t inner = 0, leaves = 0;
    for (uint32_t present = uint32_t(node.inner | node.leaves); present != 0;
         present &= present - 1) {
        const int i = std::countr_zero(present);
        const uint8_t place = uint8_t(1u << kept);
        ((node.inner >> i) & 1u ? inner : leaves) |= place;
        children[node.first + kept] = children[node.first + uint32_t(i)];
        sums[node.first + kept] = sums[node.first + uint32_t(i)];
        ++kept;
    }
    children.resize(node.first + kept);
    sums.resize(node.first + kept);
    node.children = uint8_t(kept);
    node.inner = inner;
    node.leaves = leaves;
}

uint32_t KOctree::ReduceAt(int depth, uint32_t index, Pass& pass) {
    switch (depth) {
    case 0:
        return ReduceNode<0>(index, pass.threshold, pass.changed, pass.next);
    case 1:
        return ReduceNode<1>(index, pass.threshold, pass.changed, pass.next);
    case 2:
        return ReduceNode<2>(index, pass.threshold, pass.changed, pass.next);
    case 3:
        return ReduceNode<3>(index, pass.threshold, pass.changed, pass.next);
    case 4:
        return ReduceNode<4>(index, pass.threshold, pass.changed, pass.next);
    default:
        return ReduceNode<5>(index, pass.threshold, pass.changed, pass.next);
    }
}

void KOctree::ReduceOctree(int maxLeaves) {
    Pass pass;
    bool made = !m_colors.empty() && MakeTree(maxLeaves, pass);
    for (;;) {
        if (made) {
            if (pass.changed) {
                ++pass.threshold;
            } else if (pass.next == UINT32_MAX) {
                break; // nothing left that a pass could change
            } else {
                // The passes up to next would change nothing: the tree stays as it is.
                pass.threshold = pass.next;
            }
        }
        // A root that became a leaf ends the reduction: one leaf is as few as there can be.
        if (m_nLeaves <= maxLeaves || m_nodes[0][0].state == State::Leaf) {
            break;
        }
        pass.changed = false;
        pass.next = UINT32_MAX;
        ReduceAt(0, 0, pass);
        made = true;
    }
}

template <int Depth>
uint32_t KOctree::ReduceNode(uint32_t index, uint32_t threshold, bool& changed,
                             uint32_t& nextThreshold) {
    // The arrays do not grow during reduction, so the references stay valid.
    Node& node = m_nodes[Depth][index];
    constexpr bool kLeafChildren = Depth + 1 == kLeafDepth;
    // The smallest count below the inner children that stay inner after the pass over them.
    uint32_t innerSmallest = UINT32_MAX;
    if constexpr (!kLeafChildren) {
        Node* const children = m_nodes[Depth + 1].data() + node.first;
        // The pass over one child changes nothing in another's subtree, so which children
        // the pass goes into is known before it goes into the first: noting them in a mask
        // first spares a hard-to-predict branch a child.
        uint32_t due = 0;
        for (uint32_t inner = node.inner; inner != 0; inner &= inner - 1) {
            const int i = std::countr_zero(inner);
            const uint32_t childSmallest = children[i].smallest;
            due |= uint32_t(childSmallest <= threshold) << i;
            innerSmallest =
                std::min(innerSmallest, childSmallest > threshold ? childSmallest : UINT32_MAX);
        }
        nextThreshold = std::min(nextThreshold, innerSmallest);
        for (; due != 0; due &= due - 1) {
            const int i = std::countr_zero(due);
            Node& child = children[i];
            child.smallest =
                ReduceNode<Depth + 1>(node.first + uint32_t(i), threshold, changed, nextThreshold);
            if (child.state == State::Leaf) {
                node.inner &= uint8_t(~(1u << i));
                node.leaves |= uint8_t(1u << i);
                continue;
            }
            innerSmallest = std::min(innerSmallest, child.smallest);
        }
    }
    if (Collapse(node, threshold, changed)) {
        return 0; // the parent no longer looks below a leaf
    }
    const uint32_t smallest = FoldLeaves(
        node.leaves, threshold, node.inner == 0 ? node.count : innerSmallest,
        [this, &node](int i) {
            if constexpr (kLeafChildren) {
                return m_leafCounts[node.first + uint32_t(i)];
            } else {
                return m_nodes[Depth + 1][node.first + uint32_t(i)].count;
            }
        },
        [&](int i, uint32_t count) {
            const uint32_t at = node.first + uint32_t(i);
            --m_nLeaves;
            if constexpr (kLeafChildren) {
                MergeLeaf<Depth>(index, count, m_leafSums[at]);
            } else {
                MergeLeaf<Depth>(index, count, m_nodeSums[Depth + 1][at]);
            }
            changed = true;
        });
    nextThreshold = std::min(nextThreshold, smallest);
    return smallest;
}

template <int Depth> void KOctree::MergeLeaf(uint32_t index, uint32_t count, const Channels& sums) {
    const Node& node = m_nodes[Depth][index];
    const int first = std::countr_zero(uint32_t(node.inner | node.leaves));
    const uint32_t at = node.first + uint32_t(first);
    if constexpr (Depth + 1 < kLeafDepth) {
        m_nodes[Depth + 1][at].count += count;
        m_nodeSums[Depth + 1][at].Add(sums);
        if ((node.inner >> first) & 1u) {
            MergeLeaf<Depth + 1>(at, count, sums);
        }
    } else {
        m_leafCounts[at] += count;
        m_leafSums[at].Add(sums);
    }
}

int KOctree::GenPalette(uint8_t* out, int room) const {
    return GenPalette<0>(0, out, room);
}

template <int Depth> int KOctree::GenPalette(uint32_t index, uint8_t* out, int room) const {
    if (room <= 0) {
        return 0;
    }
    const Node& node = m_nodes[Depth][index];
    if (node.state == State::Leaf) {
        const Channels& s = m_nodeSums[Depth][index];
        WriteEntry(out, node.count, s.red, s.green, s.blue);
        return 1;
    }
    int written = 0;
    for (uint32_t present = uint32_t(node.inner | node.leaves); present != 0;
         present &= present - 1) {
        const uint32_t i = node.first + uint32_t(std::countr_zero(present));
        if constexpr (Depth + 1 < kLeafDepth) {
            written += GenPalette<Depth + 1>(i, out + 4 * written, room - written);
        } else if (written < room) {
            const Channels& s = m_leafSums[i];
            WriteEntry(out + 4 * written, m_leafCounts[i], s.red, s.green, s.blue);
            ++written;
        }
    }
    return written;
}

int KOctree::BuildPalette(uint8_t* out, int maxEntries, int maxLeaves) {
    ReduceOctree(maxLeaves);
    return GenPalette(out, maxEntries);
}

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

// Sorts the codes by their keys (the code without its lowest three bits), in two passes of
// eleven and ten bits. The order of the codes of one key is left as it comes: a leaf's
// amounts do not depend on it.
void SortCodes(std::vector<uint32_t>& codes) {
    constexpr int kLowBits = 11;
    constexpr uint32_t kLowMask = (1u << kLowBits) - 1;
    std::vector<size_t> low(size_t(1) << kLowBits), high(size_t(1) << (24 - 3 - kLowBits));
    for (const uint32_t code : codes) {
        ++low[(code >> 3) & kLowMask];
        ++high[code >> (3 + kLowBits)];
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
    std::vector<uint32_t> sorted(codes.size());
    for (const uint32_t code : codes) {
        sorted[low[(code >> 3) & kLowMask]++] = code;
    }
    for (const uint32_t code : sorted) {
        codes[high[code >> (3 + kLowBits)]++] = code;
    }
}

// The count and channel sums of the colours [first, end), which share one key: they share
// every bit but the lowest of each channel, so each sum is the count times the shared bits
// plus the number of colours whose lowest bit is set.
uint32_t LeafSums(const uint32_t* first, const uint32_t* end, uint32_t& red, uint32_t& green,
                  uint32_t& blue) {
    const auto count = uint32_t(end - first);
    red = green = blue = 0;
    for (const uint32_t* code = first; code != end; ++code) {
        red += (*code >> 2) & 1;
        green += (*code >> 1) & 1;
        blue += *code & 1;
    }
    red += count * (Gather(*first >> 2) & 0xFE);
    green += count * (Gather(*first >> 1) & 0xFE);
    blue += count * (Gather(*first) & 0xFE);
    return count;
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

uint32_t KOctree::PathCode(uint8_t red, uint8_t green, uint8_t blue) {
    return (kSpread[red] << 2) | (kSpread[green] << 1) | kSpread[blue];
}

KOctree::KOctree() {
    m_nodes[0].emplace_back();
    m_nodeSums[0].emplace_back();
}

bool KOctree::MakeTree(int maxLeaves, Pass& pass) {
    SortCodes(m_colors);
    // The first pass is made with the tree when there are too many leaves, each node as
    // soon as its subtree is complete (its children before it, as a pass goes).
    size_t keys = 0;
    for (size_t i = 0; i < m_colors.size(); ++i) {
        keys += i == 0 || (m_colors[i] >> 3) != (m_colors[i - 1] >> 3);
    }
    Pass* const firstPass = keys > size_t(std::max(maxLeaves, 0)) ? &pass : nullptr;
    // At most one leaf a colour, and at most one node a colour at each depth.
    for (size_t depth = 1, nodes = 8; depth < kLeafDepth; ++depth, nodes *= 8) {
        m_nodes[depth].reserve(std::min(nodes, m_colors.size()));
        m_nodeSums[depth].reserve(std::min(nodes, m_colors.size()));
    }
    m_leaves.reserve(m_colors.size());
    // path[d] is the node at depth d of the last leaf's path.
    Path path{};
    uint32_t previousKey = UINT32_MAX;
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
        if (previousKey != UINT32_MAX) {
            const int shared = (std::countl_zero(key ^ previousKey) - (32 - 3 * kLeafDepth)) / 3;
            depth = std::min(shared + 1, kLeafDepth);
            AddUpwards(path, depth, firstPass);
        }
        for (; depth < kLeafDepth; ++depth) {
            NewNode(path, depth);
        }
        Channels sums;
        const uint32_t count = LeafSums(first, last, sums.red, sums.green, sums.blue);
        m_leaves.push_back({count, sums});
        Node& parent = m_nodes[kLeafDepth - 1][path[kLeafDepth - 1]];
        ++parent.children;
        ++parent.present;
        parent.count += count;
        m_nodeSums[kLeafDepth - 1][path[kLeafDepth - 1]].Add(sums);
        ++m_nLeaves;
        previousKey = key;
        first = last;
    }
    AddUpwards(path, 1, firstPass);
    if (firstPass) {
        ReduceAt(0, 0, *firstPass);
    }
    m_colors = {};
    return firstPass != nullptr;
}

void KOctree::NewNode(Path& path, int depth) {
    Node& parent = m_nodes[size_t(depth - 1)][path[size_t(depth - 1)]];
    ++parent.children;
    ++parent.present;
    ++parent.innerChildren;
    Node node;
    node.first =
        uint32_t(depth + 1 < kLeafDepth ? m_nodes[size_t(depth + 1)].size() : m_leaves.size());
    m_nodes[size_t(depth)].push_back(node);
    m_nodeSums[size_t(depth)].emplace_back();
    path[size_t(depth)] = uint32_t(m_nodes[size_t(depth)].size() - 1);
}

void KOctree::AddUpwards(const Path& path, int depth, Pass* pass) {
    for (int d = kLeafDepth - 1; d >= depth; --d) {
        Node& node = m_nodes[size_t(d)][path[size_t(d)]];
        Node& parent = m_nodes[size_t(d - 1)][path[size_t(d - 1)]];
        if (pass) {
            node.smallest = ReduceAt(d, path[size_t(d)], *pass);
            if (node.state == State::Leaf) {
                --parent.innerChildren;
            }
        }
        parent.count += node.count;
        m_nodeSums[size_t(d - 1)][path[size_t(d - 1)]].Add(m_nodeSums[size_t(d)][path[size_t(d)]]);
    }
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
    case 5:
        return ReduceNode<5>(index, pass.threshold, pass.changed, pass.next);
    default:
        return ReduceNode<6>(index, pass.threshold, pass.changed, pass.next);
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
        if (node.innerChildren != 0) {
            for (uint32_t i = 0; i < node.children; ++i) {
                Node& child = children[i];
                if (child.state != State::Inner) {
                    continue;
                }
                if (child.smallest > threshold) {
                    nextThreshold = std::min(nextThreshold, child.smallest);
                } else {
                    child.smallest =
                        ReduceNode<Depth + 1>(node.first + i, threshold, changed, nextThreshold);
                    if (child.state == State::Leaf) {
                        --node.innerChildren;
                        continue;
                    }
                }
                innerSmallest = std::min(innerSmallest, child.smallest);
            }
        }
    }
    if (node.innerChildren == 0 && node.count <= threshold) {
        // The children are all leaves: they become one.
        m_nLeaves -= node.present - 1;
        node.present = 0;
        node.state = State::Leaf;
        changed = true;
        return 0; // the parent no longer looks below a leaf
    }
    uint32_t smallest = node.innerChildren == 0 ? node.count : innerSmallest;
    // The leaf children in order: a folded one may grow the next one present.
    const auto fold = [&](uint32_t count, const Channels& sums) {
        --node.present;
        --m_nLeaves;
        MergeLeaf<Depth>(index, count, sums);
        changed = true;
    };
    if constexpr (kLeafChildren) {
        Leaf* const leaves = m_leaves.data() + node.first;
        for (uint32_t i = 0; i < node.children; ++i) {
            const uint32_t count = leaves[i].count;
            if (count == 0) {
                continue; // folded
            }
            if (count > threshold) {
                smallest = std::min(smallest, count);
                continue;
            }
            leaves[i].count = 0;
            fold(count, leaves[i].sums);
        }
    } else {
        Node* const children = m_nodes[Depth + 1].data() + node.first;
        if (node.present != node.innerChildren) {
            for (uint32_t i = 0; i < node.children; ++i) {
                Node& child = children[i];
                if (child.state != State::Leaf) {
                    continue;
                }
                if (child.count > threshold) {
                    smallest = std::min(smallest, child.count);
                    continue;
                }
                child.state = State::Folded;
                fold(child.count, m_nodeSums[Depth + 1][node.first + i]);
            }
        }
    }
    nextThreshold = std::min(nextThreshold, smallest);
    return smallest;
}

template <int Depth> void KOctree::MergeLeaf(uint32_t index, uint32_t count, const Channels& sums) {
    const Node& node = m_nodes[Depth][index];
    if constexpr (Depth + 1 < kLeafDepth) {
        uint32_t at = node.first;
        while (m_nodes[Depth + 1][at].state == State::Folded) {
            ++at;
        }
        Node& child = m_nodes[Depth + 1][at];
        child.count += count;
        m_nodeSums[Depth + 1][at].Add(sums);
        if (child.state == State::Inner) {
            MergeLeaf<Depth + 1>(at, count, sums);
        }
    } else {
        uint32_t at = node.first;
        while (m_leaves[at].count == 0) {
            ++at;
        }
        m_leaves[at].count += count;
        m_leaves[at].sums.Add(sums);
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
    for (uint32_t i = node.first; i < node.first + node.children; ++i) {
        if constexpr (Depth + 1 < kLeafDepth) {
            if (m_nodes[Depth + 1][i].state != State::Folded) {
                written += GenPalette<Depth + 1>(i, out + 4 * written, room - written);
            }
        } else if (m_leaves[i].count != 0 && written < room) {
            const Channels& s = m_leaves[i].sums;
            WriteEntry(out + 4 * written, m_leaves[i].count, s.red, s.green, s.blue);
            ++written;
        }
    }
    return written;
}

int KOctree::BuildPalette(uint8_t* out, int maxEntries, int maxLeaves) {
    ReduceOctree(maxLeaves);
    return GenPalette(out, maxEntries);
}

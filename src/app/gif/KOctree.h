#pragma once
// The colour octree of the palette generator (Gervautz and Purgathofer): every colour added
// goes down one level per bit, red, green and blue bits together choosing one of eight
// children, to a leaf at depth 7, so that colours whose top seven bits agree share a leaf.
// Reduction folds small leaves into their siblings and collapses small subtrees into
// leaves until few enough leaves remain; each leaf then gives one palette entry, the
// average of its colours.
//
// A node counts every pixel that passed through it and sums their channels (unsigned 32-bit
// arithmetic). The colours added are only noted; the tree is made from them when it is first
// reduced: the colours are sorted by their path, so that each leaf's pixels lie side by side
// and the nodes are laid out in depth-first order; each leaf's count and sums go to its parent,
// and each node's to its parent once its subtree is complete. That gives the same tree as
// counting each pixel along its path as it comes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The count and channel sums of a node.
struct KOctreeSums {
    uint32_t count = 0;
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;

    void Add(const KOctreeSums& other) {
        count += other.count;
        red += other.red;
        green += other.green;
        blue += other.blue;
    }
};

// An inner node (depth 0 to 6), or one that reduction made a leaf.
struct KOctreeNode {
    KOctreeSums sums;
    bool leaf = false;
    // The children present, and those of them that are inner nodes and not leaves, a bit
    // for each child index.
    uint8_t children = 0;
    uint8_t innerChildren = 0;
    // References to the children; kNone when absent (see KOctree::Ref).
    uint32_t child[8];
    // For each inner child, at most the smallest count in its subtree that a reduction pass
    // looks at (the child's own count while its children are leaves, the counts of its leaf
    // children, and the same of its inner children): a pass whose threshold is below it
    // changes nothing there. Kept here so that a pass skips the child without reading it.
    uint32_t childSmallest[8] = {};
};

class KOctree {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    KOctree();
    KOctree(const KOctree&) = delete;
    KOctree& operator=(const KOctree&) = delete;

    // Makes room for the colours of that many pixels.
    void Reserve(size_t pixels) { m_colors.reserve(pixels); }
    // Adds one pixel of the colour. Every colour is added before the tree is reduced.
    void AddColor(uint8_t red, uint8_t green, uint8_t blue) {
        m_colors.push_back(PathCode(red, green, blue));
    }

    // Reduces the tree to at most maxLeaves leaves and writes one entry a leaf, in
    // depth-first order by child index, as RGBQUAD (blue, green, red, 0) into out, which
    // has room for maxEntries. Returns the number of entries written.
    int BuildPalette(uint8_t* out, int maxEntries, int maxLeaves);

    // The two steps of BuildPalette.
    void ReduceOctree(int maxLeaves);
    int GenPalette(uint8_t* out, int room) const;

private:
    // A child reference: an inner node's index, or a depth-7 leaf's index with kLeafBit.
    static constexpr uint32_t kLeafBit = 0x80000000u;

    // The bits of the colour interleaved, red, green, blue from the top bit down: the child
    // indices of its path from the root in groups of three, the root's first, then the low
    // bit of each channel. The leaf's key is the code without its lowest three bits.
    static uint32_t PathCode(uint8_t red, uint8_t green, uint8_t blue);

    // Makes the nodes and leaves of every colour added (below a root without children) and
    // forgets the colours.
    void MakeTree();
    uint32_t NewInner();
    // The inner nodes of a leaf's path, at depths 0 to 6.
    using Path = std::array<uint32_t, 7>;
    // Adds the amounts of the path's nodes at depth and below, from the deepest up, to their
    // parents: their subtrees are complete.
    void AddUpwards(const Path& path, int depth);
    // The count and sums of the colours [first, end), which share one key.
    static KOctreeSums LeafSums(const uint32_t* first, const uint32_t* end);

    bool IsLeaf(uint32_t ref) const { return (ref & kLeafBit) != 0 || m_inner[ref].leaf; }
    KOctreeSums& Sums(uint32_t ref) {
        return (ref & kLeafBit) ? m_leaves[ref & ~kLeafBit] : m_inner[ref].sums;
    }
    const KOctreeSums& Sums(uint32_t ref) const {
        return (ref & kLeafBit) ? m_leaves[ref & ~kLeafBit] : m_inner[ref].sums;
    }

    // One reduction pass over the subtree with the threshold, skipping the inner children
    // whose smallest count is above it (counts only grow during a pass, so their smallest
    // count stays a lower bound). Sets changed when the pass merged or collapsed anything, and
    // lowers nextThreshold to a count above the threshold at or below which a pass may
    // change something. Returns the node's smallest count.
    uint32_t ReduceNode(uint32_t node, uint32_t threshold, bool& changed, uint32_t& nextThreshold);
    // Gives the amounts of a removed leaf to the node's first present child and down its
    // first children to a leaf.
    void MergeLeaf(uint32_t node, const KOctreeSums& removed);
    int GenPalette(uint32_t ref, uint8_t* out, int room) const;

    std::vector<uint32_t> m_colors;    // path codes of the colours not yet in the tree
    std::vector<KOctreeNode> m_inner;  // the root first, then depth-first
    std::vector<KOctreeSums> m_leaves; // depth-first
    int m_nLeaves = 0;
};

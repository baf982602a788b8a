#pragma once
// The colour octree of the palette generator (Gervautz and Purgathofer): every colour added
// goes down one level per bit, red, green and blue bits together choosing one of eight
// children, to a leaf at depth 7, so that colours whose top seven bits agree share a leaf.
// Reduction folds small leaves into their siblings and collapses small subtrees into
// leaves until few enough leaves remain; each leaf then gives one palette entry, the
// average of its colours.
//
// A node counts every pixel that passed through it and sums their channels (unsigned 32-bit
// arithmetic). Leaves made at depth 7 are kept apart from the inner nodes (they have no
// children), and the inner nodes' counts and sums are filled in once all colours are added:
// both give the same tree as counting along the whole path at every addition.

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
    // At most the smallest count in the subtree that a reduction pass looks at (its own
    // count while its children are leaves, the counts of its leaf children, and the same of
    // its inner children): a pass whose threshold is below it changes nothing here.
    uint32_t smallestCount = 0;
    // References to the children; kNone when absent (see KOctree::Ref).
    uint32_t child[8];
};

class KOctree {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    KOctree();
    KOctree(const KOctree&) = delete;
    KOctree& operator=(const KOctree&) = delete;

    // Adds one pixel of the colour. Every colour is added before the tree is reduced.
    void AddColor(uint8_t red, uint8_t green, uint8_t blue) {
        KOctreeSums& leaf = Leaf(LeafKey(red, green, blue));
        ++leaf.count;
        leaf.red += red;
        leaf.green += green;
        leaf.blue += blue;
    }
    // Adds every leaf of another tree that was filled the same way (before reduction).
    void Merge(const KOctree& other);

    // Reduces the tree to at most maxLeaves leaves and writes one entry a leaf, in
    // depth-first order by child index, as RGBQUAD (blue, green, red, 0) into out, which
    // has room for maxEntries. Returns the number of entries written.
    int BuildPalette(uint8_t* out, int maxEntries, int maxLeaves);

    // The two steps of BuildPalette.
    void ReduceOctree(int maxLeaves);
    int GenPalette(uint8_t* out, int room) const;

    int LeafCount() const { return m_nLeaves; }

private:
    // A child reference: an inner node's index, or a depth-7 leaf's index with kLeafBit.
    static constexpr uint32_t kLeafBit = 0x80000000u;

    // The path of a colour from the root to its leaf: seven child indices of three bits,
    // the root's first (bits 20 to 18).
    static uint32_t LeafKey(uint8_t red, uint8_t green, uint8_t blue);

    // The depth-7 leaf at the path, made with the nodes above it when missing.
    KOctreeSums& Leaf(uint32_t key) {
        const uint32_t parent = m_depth6[key >> 3];
        if (parent != kNone) {
            const uint32_t ref = m_inner[parent].child[key & 7];
            if (ref != kNone) {
                return m_leaves[ref & ~kLeafBit];
            }
        }
        return MakeLeaf(key);
    }
    KOctreeSums& MakeLeaf(uint32_t key);
    uint32_t NewInner();
    // Fills every inner node's count and sums from its children.
    const KOctreeSums& SumSubtree(uint32_t node);

    bool IsLeaf(uint32_t ref) const { return (ref & kLeafBit) != 0 || m_inner[ref].leaf; }
    KOctreeSums& Sums(uint32_t ref) {
        return (ref & kLeafBit) ? m_leaves[ref & ~kLeafBit] : m_inner[ref].sums;
    }
    const KOctreeSums& Sums(uint32_t ref) const {
        return (ref & kLeafBit) ? m_leaves[ref & ~kLeafBit] : m_inner[ref].sums;
    }

    // One reduction pass over the subtree with the threshold, skipping subtrees whose
    // smallest count is above it (counts only grow during a pass, so their smallest count
    // stays a lower bound). Sets changed when the pass merged or collapsed anything, and
    // lowers nextThreshold to a count above the threshold at or below which a pass may
    // change something.
    void ReduceNode(uint32_t node, uint32_t threshold, bool& changed, uint32_t& nextThreshold);
    // Gives the amounts of a removed leaf to the node's first present child and down its
    // first children to a leaf.
    void MergeLeaf(uint32_t node, const KOctreeSums& removed);
    int GenPalette(uint32_t ref, uint8_t* out, int room) const;
    // Lists the depth-7 leaves below the node with their keys.
    void CollectLeaves(uint32_t ref, uint32_t key, int depth,
                       std::vector<std::pair<uint32_t, KOctreeSums>>& out) const;

    std::vector<KOctreeNode> m_inner; // the root first
    std::vector<KOctreeSums> m_leaves;
    // The depth-6 node of each 18-bit key prefix, kNone while missing.
    std::vector<uint32_t> m_depth6;
    int m_nLeaves = 0;
    bool m_summed = false;
};

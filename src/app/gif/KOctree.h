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
// reduced: the colours are sorted by their path, so that each leaf's pixels lie side by side,
// and every depth gets its nodes in one array, in path order, so that the children of a node
// lie side by side in the next depth's array. What a reduction pass reads of a node (its count,
// its children and the smallest count below it, a leaf's count) is kept apart from the channel
// sums, which only a fold and the palette read. A pass works on a node after its children and
// touches nothing outside the node's subtree before that, so the first pass is made while the
// tree is built, on each node as soon as its subtree is complete; the leaves of a bottom node
// (depth 6) are summed apart and only those the pass keeps are stored. A node whose only
// child is a leaf is made a leaf then too: the passes would make it one at the threshold at
// which its parent first looks at it as a leaf, so no pass has to visit it (LeafOfOnlyLeaf).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class KOctree {
public:
    KOctree();
    KOctree(const KOctree&) = delete;
    KOctree& operator=(const KOctree&) = delete;

    // Empties the tree for the next picture. The arrays keep their room, so a tree that
    // reduces one picture after another does not ask for fresh memory each time.
    void Clear();

    // Makes room for the colours of that many pixels.
    void Reserve(size_t pixels) { m_colors.reserve(pixels); }
    // Adds one pixel of the colour. Every colour is added before the tree is reduced.
    void AddColor(uint8_t red, uint8_t green, uint8_t blue) {
        m_colors.push_back(PathCode(red, green, blue));
    }
    // Adds pixels of the colour (0xRRGGBB), as many as run (1 to kMaxRun): a picture's runs
    // of one colour, as in flat areas of a screen, are noted and sorted once.
    static constexpr uint32_t kMaxRun = 256;
    static constexpr int kRunShift = 24;
    void AddColors(uint32_t rgb, uint32_t run) {
        m_colors.push_back(PathCode(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)) |
                           ((run - 1) << kRunShift));
    }

    // Reduces the tree to at most maxLeaves leaves and writes one entry a leaf, in
    // depth-first order by child index, as RGBQUAD (blue, green, red, 0) into out, which
    // has room for maxEntries. Returns the number of entries written.
    int BuildPalette(uint8_t* out, int maxEntries, int maxLeaves);

    // The number of leaves (colours apart in their top seven bits of each channel) that the
    // colours added made, before the reduction: known once the tree is reduced.
    size_t LeavesMade() const { return m_leavesMade; }

    // The two steps of BuildPalette.
    void ReduceOctree(int maxLeaves);
    int GenPalette(uint8_t* out, int room) const;

private:
    static constexpr int kLeafDepth = 7;
    // The depth of the bottom nodes, whose children are all leaves.
    static constexpr int kBottomDepth = kLeafDepth - 1;

    // The channel sums of a node or leaf. Left unset when made without braces, as the room for
    // a bottom node's leaves is, so that no time goes into clearing it; Channels{} is zero.
    struct Channels {
        uint32_t red;
        uint32_t green;
        uint32_t blue;

        void Add(const Channels& other) {
            red += other.red;
            green += other.green;
            blue += other.blue;
        }
    };

    // A node at depth 0 to 6: still inner, or made a leaf by reduction.
    enum class State : uint8_t { Inner, Leaf };
    struct Node {
        uint32_t count = 0;
        // For an inner node, at most the smallest count in its subtree that a reduction pass
        // looks at (its own count while its children are leaves, the counts of its leaf
        // children, and the same of its inner children): a pass whose threshold is below it
        // changes nothing there, so the parent skips the node.
        uint32_t smallest = 0;
        // The first child's index in the next depth's array; the children follow it in order
        // of their child index.
        uint32_t first = 0;
        uint8_t children = 0; // the children made, folded ones included
        // The children by their place after first (bit k for first + k): those that are inner
        // nodes, and those that are leaves; a folded child is in neither.
        uint8_t inner = 0;
        uint8_t leaves = 0;
        State state = State::Inner;
    };

    // The bits of the colour interleaved, red, green, blue from the top bit down: the child
    // indices of its path from the root in groups of three, the root's first, then the low
    // bit of each channel. The leaf's key is the code without its lowest three bits. A noted
    // colour's code holds above that (from kRunShift) the pixels it stands for, less one.
    static uint32_t PathCode(uint8_t red, uint8_t green, uint8_t blue) {
        return (kSpread[red] << 2) | (kSpread[green] << 1) | kSpread[blue];
    }
    // The bits of a channel spread three apart: bit k goes to bit 3k.
    static constexpr std::array<uint32_t, 256> kSpread = [] {
        std::array<uint32_t, 256> spread{};
        for (uint32_t c = 0; c < 256; ++c) {
            for (uint32_t bit = 0; bit < 8; ++bit) {
                spread[c] |= ((c >> bit) & 1u) << (3 * bit);
            }
        }
        return spread;
    }();

    // A reduction pass: its threshold, whether it folded or collapsed anything, and a count
    // above the threshold at or below which a pass may change something (UINT32_MAX if none).
    struct Pass {
        uint32_t threshold = 1;
        bool changed = false;
        uint32_t next = UINT32_MAX;
    };

    // Makes the nodes and leaves of every colour added (below a root without children) and
    // forgets the colours. When there are more than maxLeaves leaves, the first pass is made
    // too, with the tree (pass holds its outcome); returns whether it was.
    bool MakeTree(int maxLeaves, Pass& pass);
    // The nodes above a bottom node on its path, at depths 0 to 5.
    using Path = std::array<uint32_t, kBottomDepth>;
    // Starts a node at the depth (1 to 5) under the path's node above it.
    void NewNode(Path& path, int depth);
    // Adds the amounts of the path's nodes at depth and below, from the deepest up, to their
    // parents: their subtrees are complete. With a pass, each node goes through it first.
    void AddUpwards(const Path& path, int depth, Pass* pass);
    // Makes the bottom node of the colours from first (sorted by path) that share its path,
    // with its leaves, under the path's node at depth 5, and gives it its parent. With a
    // pass, the node goes through it first. Returns the end of those colours.
    const uint32_t* AddBottomNode(const uint32_t* first, const uint32_t* end, const Path& path,
                                  Pass* pass);
    // Sums the colours from first (sorted by path) that share its bottom node, up to end,
    // into the node's leaves: their counts and sums in order of child index, made of them.
    // Returns the end of those colours.
    static const uint32_t* SumBottomLeaves(const uint32_t* first, const uint32_t* end,
                                           std::array<uint32_t, 8>& counts,
                                           std::array<Channels, 8>& sums, uint8_t& made);
    // The children of a node at the depth that the first pass has just gone over are the
    // last ones made at the depth below: those it folded (all of them when the node became
    // a leaf) are dropped and the others moved together, so that later passes read fewer.
    void PackLastChildren(int depth, Node& node);
    // Makes a node whose children are all leaves a leaf when its count is within the
    // threshold: the pass's first step over a node. Returns whether it did.
    bool Collapse(Node& node, uint32_t threshold, bool& changed);
    // Makes an inner node whose only child is a leaf a leaf, the number of leaves unchanged.
    // That child has the node's count and sums, and every fold given down to the node reaches
    // it. A pass would make the node a leaf when its count is at most the threshold, and then
    // the parent, in the same pass, sees a leaf child of that count: what it does with the node
    // as a leaf from now on. Used as soon as the first pass has gone over the node.
    static void LeafOfOnlyLeaf(Node& node);
    // ReduceNode for a node at a depth known when running.
    uint32_t ReduceAt(int depth, uint32_t index, Pass& pass);

    // One reduction pass over the subtree of the node at Depth with the threshold, skipping
    // the inner children whose smallest count is above it (counts only grow during a pass, so
    // their smallest count stays a lower bound). Sets changed when the pass folded or
    // collapsed anything, and lowers nextThreshold to a count above the threshold at or below
    // which a pass may change something. Returns the node's smallest count.
    template <int Depth>
    uint32_t ReduceNode(uint32_t index, uint32_t threshold, bool& changed, uint32_t& nextThreshold);
    // Gives the amounts of a folded child to the first present child of the node at Depth and
    // down its first children to a leaf.
    template <int Depth> void MergeLeaf(uint32_t index, uint32_t count, const Channels& sums);
    template <int Depth> int GenPalette(uint32_t index, uint8_t* out, int room) const;

    std::vector<uint32_t> m_colors;  // path codes of the colours not yet in the tree
    std::vector<uint32_t> m_sorting; // room for the codes while they are sorted
    // The nodes of depths 0 (the root) to 6 and their sums, each depth in path order.
    std::array<std::vector<Node>, kLeafDepth> m_nodes;
    std::array<std::vector<Channels>, kLeafDepth> m_nodeSums;
    // The counts and sums of the leaves at depth 7 in path order, apart like the nodes'.
    std::vector<uint32_t> m_leafCounts;
    std::vector<Channels> m_leafSums;
    int m_nLeaves = 0;
    size_t m_leavesMade = 0;
};

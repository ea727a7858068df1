/*
 * Loads, checks, saves and releases the bone hierarchy, stored as node and child arrays taken from
 * a memory control block. ParseMotionTree releases the old tree first, then reads the node count,
 * the root and each child list through an XgyReader. It remembers each node's byte offset, so that
 * a structural fault found afterwards by FindMotionTreeFault can be reported at the right place.
 * Any failure sends the tree back through ReleaseMotionTree. EncodeMotionTree writes the same
 * layout back out. GetItem and GetChildIndex check their indices before every access.
 */
#include "xgy/motion_tree.h"

#include <string>

#include "common/report.h"

MotionTreeNode* MotionTree::GetItem(int no) {
    const int nNum_ = nItemNum;  // the name the stop's text carries
    VM_VERIFY(no<nNum_);
    VM_VERIFY(no >= 0);
    return pNodes + no;
}

int MotionTree::GetChildIndex(int no, int i) {
    MotionTreeNode* node = GetItem(no);
    const int nChildNum = node->nChildNum;
    VM_VERIFY(i<nChildNum);
    VM_VERIFY(i >= 0);
    return node->pChildren[i];
}

// On a tree that is already released, this only resets the three fields.
void ReleaseMotionTree(MotionTree& tree, MCB& mcb) {
    if (tree.pNodes != nullptr) {
        for (int i = 0; i < tree.nItemNum; ++i)
            if (tree.pNodes[i].pChildren != nullptr) mcb.McbFree(tree.pNodes[i].pChildren);
        mcb.McbFree(tree.pNodes);
    }
    tree.pNodes = nullptr;
    tree.nItemNum = 0;
    tree.nTopItem = -1;
}

void MotionTree::Release(MCB& mcb) { ReleaseMotionTree(*this, mcb); }

const char* FindMotionTreeFault(MotionTree& tree, int* node) {
    *node = 0;
    const int count = tree.nItemNum;
    if (count == 0) return nullptr;
    if (tree.nTopItem < 0 || tree.nTopItem >= count) {
        *node = -1;
        return "not below the node count";
    }
    // First pass: records each node's single parent, rejecting indices out of range and second
    // parents.
    std::vector<int> parent(static_cast<std::size_t>(count), -1);
    for (int j = 0; j < count; ++j) {
        *node = j;
        const MotionTreeNode& n = tree.pNodes[j];
        for (int i = 0; i < n.nChildNum; ++i) {
            const int c = n.pChildren[i];
            if (c < 0 || c >= count) return "child index out of range";
            if (c == j) continue;  // a node never adopts itself: the entry changes nothing
            if (parent[static_cast<std::size_t>(c)] >= 0) return "a child listed twice";
            parent[static_cast<std::size_t>(c)] = j;
        }
    }
    // Every node now has at most one parent. Climbing from each node must end at a node without
    // one; a climb that comes back to itself has found a cycle. Nodes the root does not reach
    // (and the root's own parent) are left as they are: walks from the root never meet them.
    enum : char { kUnknown, kClimbing, kEndsAtATop };
    std::vector<char> state(static_cast<std::size_t>(count), kUnknown);
    std::vector<int> climb;
    for (int j = 0; j < count; ++j) {
        climb.clear();
        int k = j;
        // Climbs parent links while nodes are unvisited. With parents 2→1→0→none, starting at 2
        // marks 2, 1 and 0 and then stops at −1. Later starts stop at once on a known node, so
        // each node is climbed only once.
        while (k >= 0 && state[static_cast<std::size_t>(k)] == kUnknown) {
            state[static_cast<std::size_t>(k)] = kClimbing;
            climb.push_back(k);
            k = parent[static_cast<std::size_t>(k)];
        }
        // Meeting a node marked in this same climb means a loop: with parent[0] = 1 and parent[1]
        // = 0, starting at 0 marks 0, then 1, then returns to 0.
        if (k >= 0 && state[static_cast<std::size_t>(k)] == kClimbing) {
            *node = k;
            return "a cycle of child lists";
        }
        for (int c : climb) state[static_cast<std::size_t>(c)] = kEndsAtATop;
    }
    return nullptr;
}

int ParseMotionTree(MotionTree& tree, XgyBytes bytes, MCB& mcb, const char* name) {
    // Releasing first means every early return below leaves no earlier nodes behind.
    ReleaseMotionTree(tree, mcb);
    XgyReader in(bytes, name);
    std::int32_t count = 0;
    std::int32_t root = -1;
    // A record size of 4 asks that the file hold at least one int32 child count per node; for
    // example, a count of 3 needs 12 more bytes.
    if (!in.Count(&count, sizeof(std::int32_t), "node count") || !in.Int32(&root, "root index")) return 0;
    // The release has already set the root to −1, so an empty file yields an empty tree, whatever
    // root index it holds.
    if (count == 0) return 1;
    auto* nodes = static_cast<MotionTreeNode*>(mcb.McbAlloc(static_cast<std::size_t>(count) * sizeof(MotionTreeNode)));
    if (nodes == nullptr) {
        in.Fail("node count", 0, "no room in the memory block for the nodes");
        return 0;
    }
    // The block memory holds no objects, so each node is constructed here with a null list and
    // zero children.
    for (int i = 0; i < count; ++i) ::new (static_cast<void*>(nodes + i)) MotionTreeNode();
    tree.pNodes = nodes;
    tree.nItemNum = count;
    tree.nTopItem = root;

    std::vector<std::size_t> nodeOffsets(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        nodeOffsets[static_cast<std::size_t>(j)] = in.Offset();
        std::int32_t childCount = 0;
        // Once the reader has failed, every later Count returns false, so a break in the inner
        // loop also ends this loop on its next node.
        if (!in.Count(&childCount, sizeof(std::int32_t), "child count")) break;
        if (childCount == 0) continue;
        nodes[j].pChildren = static_cast<std::int32_t*>(mcb.McbAlloc(static_cast<std::size_t>(childCount) * sizeof(std::int32_t)));
        if (nodes[j].pChildren == nullptr) {
            in.Fail("child count", nodeOffsets[static_cast<std::size_t>(j)], "no room in the memory block for the children");
            break;
        }
        nodes[j].nChildNum = childCount;
        for (int i = 0; i < childCount; ++i)
            if (!in.Int32(&nodes[j].pChildren[i], "child index")) break;
    }
    if (!in.Failed()) {
        int node = 0;
        if (const char* fault = FindMotionTreeFault(tree, &node)) {
            const bool atRoot = node < 0;
            std::string problem = std::string(fault) + (atRoot ? "" : " (node " + std::to_string(node) + ")");
            // The root index is the second int32 in the file, so it is reported at offset 4.
            in.Fail(atRoot ? "root index" : "node", atRoot ? 4 : nodeOffsets[static_cast<std::size_t>(node)],
                    problem.c_str());
        }
    }
    if (in.Failed()) {
        // Frees child lists already allocated, including a partly filled one, because nChildNum
        // was set before reading.
        ReleaseMotionTree(tree, mcb);
        return 0;
    }
    return 1;
}

int LoadMotionTree(MotionTree& tree, const char* path, MCB& mcb) {
    // Uses the thread's shared staging buffer; ReadXgyFile clears it on each call, so the bytes
    // are valid only until the next read.
    std::vector<unsigned char>& bytes = XgyReadStaging();
    const XgyFileRead read = ReadXgyFile(path, bytes);
    const bool fp = read != XgyFileRead::NotOpened;
    VM_VERIFY(fp && "LoadMotionTree erro");
    // Reached only if VM_VERIFY returns; a failed read leaves the tree empty, as a failed parse
    // does.
    if (read == XgyFileRead::Failed) {
        ReleaseMotionTree(tree, mcb);
        return 0;
    }
    return ParseMotionTree(tree, bytes, mcb, path);
}

std::vector<unsigned char> EncodeMotionTree(MotionTree& tree) {
    const int nTopItem = tree.nTopItem;
    const int nItemNum = tree.nItemNum;
    // The node count and the child lists are written as they are, without the checks done when
    // parsing.
    VM_VERIFY(nTopItem<nItemNum);
    XgyWriter out;
    out.Int32(nItemNum);
    out.Int32(nTopItem);
    for (int j = 0; j < nItemNum; ++j) {
        const MotionTreeNode& node = tree.pNodes[j];
        out.Int32(node.nChildNum);
        for (int i = 0; i < node.nChildNum; ++i) out.Int32(node.pChildren[i]);
    }
    return out.Image();
}

int SaveMotionTree(MotionTree& tree, const char* path) {
    std::vector<unsigned char> image = EncodeMotionTree(tree);
    const XgyFileWrite written = WriteXgyFile(path, image);
    const bool fp = written != XgyFileWrite::NotOpened;
    VM_VERIFY(fp && "SaveMotionTree erro");
    return written == XgyFileWrite::Written ? 1 : 0;
}

// The bone hierarchy (`.tgy`): node i stands for bone i and lists the indices of its children.
//
// File layout, little-endian: int32 node count, int32 root index, then per node in index order
// an int32 child count c and c int32 child indices.
#pragma once

#include <cstdint>
#include <vector>

#include "typesafeprocess/p_system/mcb.h"
#include "xgy/xgy_io.h"

struct MotionTreeNode {
    std::int32_t* pChildren = nullptr;  // from the memory control block
    std::int32_t nChildNum = 0;
};

// A plain record: all words zero makes an empty tree (root 0); a release leaves root -1.
struct MotionTree {
    MotionTreeNode* pNodes = nullptr;
    std::int32_t nItemNum = 0;
    std::int32_t nTopItem = 0;

    int GetNum() const { return nItemNum; }
    int GetTopItem() const { return nTopItem; }
    // Node access stops on "no<nNum_" for an index not below the node count (and on a negative
    // one).
    MotionTreeNode* GetItem(int no);
    int GetChildNum(int no) { return GetItem(no)->nChildNum; }
    // Child i of node no; stops on "i<nChildNum" for a child the node does not have.
    int GetChildIndex(int no, int i);
    // `ReleaseMotionTree`, in the form every set of the library answers.
    void Release(MCB& mcb);
};

// Gives every node's child list and the node array back; count 0, root -1.
void ReleaseMotionTree(MotionTree& tree, MCB& mcb);

// Null when the nodes can be linked without a loop: the root and every child index lie below
// the node count, no node is listed as a child twice (a node listing itself does not count: it
// adopts nothing) and no chain of child lists comes back to where it started. Nodes the root
// cannot reach are allowed. Otherwise what is wrong, with the node where it was found in *node
// (-1 when the root index itself is out of range).
const char* FindMotionTreeFault(MotionTree& tree, int* node);

// Reads a `.tgy` image into the tree, releasing its old nodes first. 1 on success; on a
// malformed image or one that FindMotionTreeFault refuses, 0, reported with the file, the field
// and the offset, and the tree left empty (root -1). A node count of 0 gives an empty tree.
int ParseMotionTree(MotionTree& tree, XgyBytes bytes, MCB& mcb, const char* name);
// The file form: a file that cannot be opened stops on "fp && \"LoadMotionTree erro\"".
int LoadMotionTree(MotionTree& tree, const char* path, MCB& mcb);
// Stops on "nTopItem<nItemNum" when the root is not below the node count.
std::vector<unsigned char> EncodeMotionTree(MotionTree& tree);
// Stops on "fp && \"SaveMotionTree erro\"" when the file cannot be created; 1 when written,
// 0 when a write failed.
int SaveMotionTree(MotionTree& tree, const char* path);

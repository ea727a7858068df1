// Feeds arbitrary bytes to the bone hierarchy reader's memory form. A tree that loads writes back
// to its bytes and builds a skeleton whose walk meets every bone once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "xgy/motion_tree.h"
#include "xgy/skeleton.h"
#include "xgy/xbone.h"
#include "xgy_fuzz_support.h"

namespace {

// An empty tree has no root to write (the writer stops on it): it stands for no bytes.
std::vector<unsigned char> EncodeLoadedTree(MotionTree& tree) {
    return tree.GetNum() > 0 ? EncodeMotionTree(tree) : std::vector<unsigned char>();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzInitialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzReadBackExact(data, size, ParseMotionTree, EncodeLoadedTree, [](MotionTree& tree, MCB& mcb) {
        BoneDataSet bones;
        Skeleton skeleton;
        FuzzOnExit release{[&] {
            ReleaseSkeleton(&skeleton, mcb);
            bones.Release(mcb);
        }};
        if (tree.GetNum() > 0 && tree.GetNum() <= 4096 && bones.Create(tree.GetNum(), mcb) == tree.GetNum()) {
            if (BuildSkeleton(&skeleton, tree, bones, mcb) != 1) std::abort();
            UpdateSkeleton(&skeleton);
            int visits = 0;
            WalkBones(skeleton.cBones.Get(skeleton.nRoot), [](Bone*, void* n) { ++*static_cast<int*>(n); return 1; }, &visits);
            if (visits != tree.GetNum()) std::abort();
        }
    });
}

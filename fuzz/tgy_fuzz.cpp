// Feeds arbitrary bytes to the bone hierarchy reader's memory form. A tree that loads writes back
// to its bytes and builds a skeleton whose walk from the root ends, meeting no bone twice (bones
// the root cannot reach are not met), and the rigid parts compose along it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/report.h"
#include "xgy/motion_sampling.h"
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
            std::vector<unsigned char> met(static_cast<std::size_t>(tree.GetNum()), 0);
            struct Walk {
                Skeleton& skeleton;
                std::vector<unsigned char>& met;
            } walk{skeleton, met};
            WalkBones(
                skeleton.cBones.Get(skeleton.nRoot),
                [](Bone* bone, void* argument) {
                    Walk& w = *static_cast<Walk*>(argument);
                    unsigned char& seen = w.met[static_cast<std::size_t>(bone - w.skeleton.cBones.Get(0))];
                    if (seen != 0) std::abort();  // a bone met twice: the links loop
                    seen = 1;
                    return 1;
                },
                &walk);
            StructSet<TransformMatrix> local, world;
            FuzzOnExit releaseMatrices{[&] {
                world.Release(mcb);
                local.Release(mcb);
            }};
            if (local.Create(tree.GetNum(), mcb) == tree.GetNum() && world.Create(tree.GetNum(), mcb) == tree.GetNum()) {
                ReportCapture cycles;
                ComposeMotionMatrices(world, tree, local);
                if (cycles.Count() != 0) std::abort();  // the composition found a cycle the reader let through
            }
        }
    });
}

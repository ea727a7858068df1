// Feeds arbitrary bytes to the bone hierarchy reader's memory form. A tree that loads writes back
// to its bytes and builds a skeleton whose walk meets every bone once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "xgy_fuzz_support.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/motion_tree.h"
#include "xgy/skeleton.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzInitialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportCapture quiet;  // keeps the stop reports off the output
    MCB& mcb = FuzzMcb();
    FuzzLeakCheck leakCheck;
    const XgyBytes bytes(data, size);
    MotionTree tree;
    BoneDataSet bones;
    Skeleton skeleton;
    try {
        if (ParseMotionTree(tree, bytes, mcb, "fuzz.tgy") == 1) {
            if (tree.GetNum() > 0 && !SameAsInput(EncodeMotionTree(tree), data, size)) std::abort();
            if (tree.GetNum() > 0 && tree.GetNum() <= 4096 && bones.Create(tree.GetNum(), mcb) == tree.GetNum()) {
                if (BuildSkeleton(&skeleton, tree, bones, mcb) != 1) std::abort();
                UpdateSkeleton(&skeleton);
                int visits = 0;
                WalkBones(skeleton.cBones.Get(skeleton.nRoot), [](Bone*, void* n) { ++*static_cast<int*>(n); return 1; }, &visits);
                if (visits != tree.GetNum()) std::abort();
            }
        } else if (tree.GetNum() != 0) {
            std::abort();
        }
    } catch (const StopError&) {
    }
    ReleaseSkeleton(&skeleton, mcb);
    bones.Release(mcb);
    ReleaseMotionTree(tree, mcb);
    return 0;
}

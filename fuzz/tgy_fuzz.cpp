// Feeds arbitrary bytes to the bone hierarchy reader's memory form. A tree that loads writes back
// to its bytes and builds a skeleton whose walk meets every bone once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/motion_tree.h"
#include "xgy/skeleton.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_memory[16u << 20];
MCB g_mcb;

// True when the image written back equals the bytes the reader consumed.
bool SameAsInput(const std::vector<unsigned char>& image, const std::uint8_t* data, std::size_t size) {
    return image.size() <= size && (image.empty() || std::memcmp(image.data(), data, image.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    g_mcb.Init(g_memory, g_memory + sizeof g_memory, 9, 9, 9, 9);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportCapture quiet;  // keeps the stop reports off the output
    std::uint32_t usedBefore = 0, freeBefore = 0, usedAfter = 0, freeAfter = 0;
    g_mcb.GetUsage(&usedBefore, &freeBefore);
    const XgyBytes bytes(data, size);
    MotionTree tree;
    BoneDataSet bones;
    Skeleton skeleton;
    try {
        if (ParseMotionTree(tree, bytes, g_mcb, "fuzz.tgy") == 1) {
            if (tree.GetNum() > 0 && !SameAsInput(EncodeMotionTree(tree), data, size)) std::abort();
            if (tree.GetNum() > 0 && tree.GetNum() <= 4096 && bones.Create(tree.GetNum(), g_mcb) == tree.GetNum()) {
                if (BuildSkeleton(&skeleton, tree, bones, g_mcb) != 1) std::abort();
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
    ReleaseSkeleton(&skeleton, g_mcb);
    bones.Release(g_mcb);
    ReleaseMotionTree(tree, g_mcb);
    g_mcb.GetUsage(&usedAfter, &freeAfter);
    if (usedAfter != usedBefore) std::abort();  // the reader left memory behind
    return 0;
}

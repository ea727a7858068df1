// Skinning and key-frame sampling on the processor: skinned vertices per second for a model of
// the hero's size and larger, key-frame evaluations per second, and whole-skeleton poses.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>

#include "typesafeprocess/p_system/mcb.h"
#include "xgy/motion_sampling.h"
#include "xgy/skeleton.h"

namespace {

// Sixteen bones form one chain. BM_PoseSkeleton counts this many bone samples for each pose.
constexpr int kBones = 16;
// Keys sit at times 0, 2, …, 60, so key 30 lands on frame 60, the length passed to CreateKeyFile.
constexpr int kKeys = 31;

// This 8 MiB buffer (8u << 20 = 8,388,608 bytes) is aligned to MCB_UNIT_SIZE. Every model's
// constructor hands the whole buffer to its own MCB, so each benchmark builds only one model.
alignas(MCB_UNIT_SIZE) std::byte g_memory[8u << 20];

// A 16-bone chain, a mesh of `vertices` vertices each bound to three bones,
// and a 60-frame motion with a key every 2 frames.
struct SkinnedModel {
    MCB mcb;
    BoneDataSet bones;
    MotionTreeNode nodes[kBones];
    std::int32_t children[kBones];
    MotionTree tree;
    Skeleton skeleton;
    KeyFile keys;
    MeshItem source, skinned;
    AttachSet attach;

    explicit SkinnedModel(int vertices) {
        mcb.Init(g_memory, g_memory + sizeof g_memory, 1, 1, 1, 1);
        bones.Create(kBones, mcb);
        for (int i = 0; i < kBones; ++i) {
            // The root bone gets height 0.5 and every other bone 0.1. The key tracks copy these
            // values below.
            bones.Get(i)->position = {0.0f, i == 0 ? 0.5f : 0.1f, 0.0f};
            children[i] = i;  // node j lists child j + 1
        }
        // Node j points at the single entry children[j + 1]. The last node gets null and a count
        // of 0, so node 15 ends the chain.
        for (int j = 0; j < kBones; ++j) nodes[j] = {j + 1 < kBones ? &children[j + 1] : nullptr, j + 1 < kBones ? 1 : 0};
        tree.pNodes = nodes;
        tree.nItemNum = kBones;
        // Bone 0 is the top item, the root of the chain.
        tree.nTopItem = 0;
        // BuildSkeleton needs the bone positions and the tree that are set above.
        BuildSkeleton(&skeleton, tree, bones, mcb);
        CreateKeyFile(keys, kBones, 60, mcb);
        for (int b = 0; b < kBones; ++b) {
            keys.pTracks[b].Create(kKeys, mcb);
            for (int k = 0; k < kKeys; ++k) {
                MotionKey& key = *keys.pTracks[b].Get(k);
                key.time = 2.0f * static_cast<float>(k);
                // Each key keeps the bone's own translation and unit scale, so only the rotation
                // changes over time.
                key.translation = bones.Get(b)->position;
                // The first rotation value swings with a sine whose phase is shifted by the bone
                // index. The second grows by 0.1 per key, reaching 3.0 at key 30.
                key.rotation = {0.3f * std::sin(0.2f * static_cast<float>(k + b)), 0.1f * static_cast<float>(k), 0.0f};
                key.scale = {1, 1, 1};
            }
        }
        CreateMeshItem(source, vertices, 0, mcb);
        CreateMeshItem(skinned, vertices, 0, mcb);
        attach.Create(vertices, mcb);
        for (int v = 0; v < vertices; ++v) {
            source.pVertices[v].position = {0.1f * static_cast<float>(v % 7), 0.05f * static_cast<float>(v % 23), 0.0f};
            VertexAttach& a = *attach.Get(v);
            // Each vertex is bound to bones v, v+1 and v+5 modulo 16, so v = 12 gives bones 12, 13
            // and 1. The weights 0.6, 0.3 and 0.1 add up to 1.
            a.bone[0] = static_cast<std::uint8_t>(v % kBones);
            a.bone[1] = static_cast<std::uint8_t>((v + 1) % kBones);
            a.bone[2] = static_cast<std::uint8_t>((v + 5) % kBones);
            a.weight[0] = 0.6f;
            a.weight[1] = 0.3f;
            a.weight[2] = 0.1f;
        }
        // Posing once at time 17, between the keys at 16 and 18, gives the skeleton its skin
        // matrices before BM_SkinVertices reads them.
        PoseSkeleton(&skeleton, keys, 17.0f);
    }
};

void BM_SkinVertices(benchmark::State& state) {
    SkinnedModel model(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SkinVertices(&model.skinned, model.source, model.attach, model.skeleton);
        benchmark::DoNotOptimize(model.skinned.pVertices[0].position.x);
    }
    // Multiplying by the vertex count makes the reported rate count vertices, not calls.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("skinned vertices");
}
BENCHMARK(BM_SkinVertices)->Arg(1000)->Arg(10000);

void BM_EvaluateKeyTrack(benchmark::State& state) {
    SkinnedModel model(1);
    KeyTrack& track = model.keys.pTracks[3];
    TransformMatrix m;
    float t = 0.0f;
    for (auto _ : state) {
        EvaluateKeyTrack(m, track, t);
        benchmark::DoNotOptimize(m.m.m[3][0]);
        // t steps by 0.37 and wraps once it reaches 60. Its largest value, about 60.31, falls just
        // past the last key.
        t = t >= 60.0f ? 0.0f : t + 0.37f;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("key-frame evaluations");
}
BENCHMARK(BM_EvaluateKeyTrack);

void BM_PoseSkeleton(benchmark::State& state) {
    SkinnedModel model(1);
    float t = 0.0f;
    for (auto _ : state) {
        PoseSkeleton(&model.skeleton, model.keys, t);
        benchmark::DoNotOptimize(model.skeleton.cBones.Get(kBones - 1)->skin.m[3][0]);
        t = t >= 60.0f ? 0.0f : t + 0.37f;
    }
    // Each pose counts as 16 bone samples.
    state.SetItemsProcessed(state.iterations() * kBones);
    state.SetLabel("bone samples (16 bones per pose)");
}
BENCHMARK(BM_PoseSkeleton);

}  // namespace

/*
 * Writes the Giant boss: its skinned model under mons/Giant and three motions. GiantBones supplies
 * the bone hierarchy, which both the model and every motion use. WriteGiantModels adds shapes
 * colour cell by colour cell, opening each part with kCells.Part and pinning it with kCells.Pin on
 * the same cell before the next part opens. Walk, KnockDown and Lift fill a Pose for a given
 * frame, and WriteMotion samples them into the .kgy files. WriteGiant runs the whole thing from an
 * MCB arena of its own.
 */
#include "models_giant.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "models_build.h"
#include "models_monsters.h"
#include "models_skinned.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The model faces -z (the placing adds the half turn); its right is +x.
enum GiantBone { GB_HIPS, GB_SPINE, GB_HEAD, GB_ARM_L, GB_HAND_L, GB_ARM_R, GB_HAND_R, GB_LEG_L, GB_FOOT_L, GB_LEG_R, GB_FOOT_R, GIANT_BONE_NUM };

// Offsets are from the parent's joint, and the model faces -z. The spine leans 0.4 forward, and
// the head hangs 0.45 below and 1.3 in front of the spine joint, which gives the hunch. The hands
// also reach 0.4 forward.
std::vector<BoneSpec> GiantBones() {
    return {
        {"Hips", -1, {0, 1.6f, 0}},
        {"Spine", GB_HIPS, {0, 0.7f, -0.4f}},
        {"Head", GB_SPINE, {0, -0.45f, -1.3f}},
        {"LeftArm", GB_SPINE, {-0.95f, 0.25f, 0}},
        {"LeftHand", GB_ARM_L, {-0.25f, -1.6f, -0.4f}},
        {"RightArm", GB_SPINE, {0.95f, 0.25f, 0}},
        {"RightHand", GB_ARM_R, {0.25f, -1.6f, -0.4f}},
        {"LeftLeg", GB_HIPS, {-0.5f, -0.1f, 0}},
        {"LeftFoot", GB_LEG_L, {0, -1.4f, 0}},
        {"RightLeg", GB_HIPS, {0.5f, -0.1f, 0}},
        {"RightFoot", GB_LEG_R, {0, -1.4f, 0}},
    };
}

// These values index GIANT_COLOURS, so their order must stay the same as that array's.
enum GiantCell { GC_SKIN, GC_FEET, GC_CLOTH, GC_EYES, GC_BROWS };

constexpr MonsterCellRow kCells{GIANT_COLOURS, GIANT_CELL_NUM, GIANT_CELL_Y};

// Clamps to 0 before `from` and 1 after `to`, and is linear in between; for example, Ramp(35, 20,
// 50) = 0.5. When from == to, one of the first two tests always returns, so there is no division
// by zero.
float Ramp(float f, float from, float to) {
    if (f <= from) return 0.0f;
    if (f >= to) return 1.0f;
    return (f - from) / (to - from);
}

// The walk: legs and arms swing in turn, the body bobs with each step.
void Walk(float f, float len, Pose& p) {
    const float s = std::sin(2.0f * kPi * f / len);
    p.rotation[GB_LEG_L].x = 0.45f * s;
    p.rotation[GB_LEG_R].x = -0.45f * s;
    p.rotation[GB_ARM_L].x = -0.35f * s;
    p.rotation[GB_ARM_R].x = 0.35f * s;
    p.rotation[GB_SPINE].z = 0.06f * s;
    // -|s| lowers the body at both ends of the stride and returns it to rest height as the legs
    // pass each other.
    p.rootOffset.y = -0.08f * std::fabs(s);
}

// The knock-down: it reels back, sags at the knees and topples on its back.
void KnockDown(float f, float len, Pose& p) {
    const float t = Ramp(f, 0.0f, len);
    // Squaring t makes the backward tilt speed up: 0.34 at the midpoint and 1.35 at the end.
    p.rotation[GB_HIPS].x = 1.35f * t * t;
    p.rotation[GB_HEAD].x = 0.5f * t;
    p.rotation[GB_ARM_L].x = 1.2f * t;
    p.rotation[GB_ARM_R].x = 1.2f * t;
    p.rotation[GB_LEG_L].x = -0.5f * t;
    p.rotation[GB_LEG_R].x = -0.5f * t;
    // It ends 1.1 lower and 0.6 toward +z, which is behind it since it faces -z.
    p.rootOffset = {0, -1.1f * t, 0.6f * t};
}

// The lift: bent down with the hands at the ground by frame 20, the load raised overhead by 50,
// then flung forward and down by 100.
void Lift(float f, float, Pose& p) {
    // The timing uses fixed frames and ignores the length. It holds overhead between frames 50 and
    // 60, and from frame 90 the values stay as they are until the end.
    const float down = Ramp(f, 0.0f, 20.0f), up = Ramp(f, 20.0f, 50.0f), fling = Ramp(f, 60.0f, 90.0f);
    // Arms go from 1.2 at frame 20 to π at frame 50, then to π - 2 ≈ 1.14 at frame 90.
    const float arms = 1.2f * down + (kPi - 1.2f) * up - 2.0f * fling;
    p.rotation[GB_ARM_L].x = arms;
    p.rotation[GB_ARM_R].x = arms;
    p.rotation[GB_SPINE].x = -0.6f * down + 0.9f * up - 0.7f * fling;
    // The legs bend by 0.3 while stooping and are straight again once the lift reaches frame 50.
    p.rotation[GB_LEG_L].x = 0.3f * down * (1.0f - up);
    p.rotation[GB_LEG_R].x = 0.3f * down * (1.0f - up);
    p.rootOffset.y = -0.35f * down * (1.0f - up);
}

}  // namespace

void PaintGiantCells(Picture& picture) { kCells.Paint(picture); }

bool WriteGiantModels(const std::filesystem::path& folder, MCB& mcb) {
    const std::vector<BoneSpec> bones = GiantBones();
    const std::filesystem::path dir = folder / "mons" / "Giant";
    std::filesystem::create_directories(dir);
    const auto at = [&](int b) { return ModelPosition(bones, b); };
    ModelBuilder model;
    kCells.Part(model, "skin", GC_SKIN);
    model.AddSphere(at(GB_HIPS) + Vector3{0, 0.35f, -0.1f}, 0.85f, GB_HIPS, 14, 10);      // belly
    model.AddCapsule(at(GB_HIPS) + Vector3{0, 0.4f, -0.1f}, at(GB_SPINE), 0.8f, GB_SPINE, 12, 4);  // back
    model.AddSphere(at(GB_SPINE), 0.95f, GB_SPINE, 14, 10);                                // shoulders
    model.AddCapsule(at(GB_SPINE) + Vector3{0, 0.1f, -0.4f}, at(GB_HEAD), 0.38f, GB_HEAD, 10, 3);  // neck
    model.AddSphere(at(GB_HEAD), 0.62f, GB_HEAD, 14, 10);
    for (int side : {0, 1}) {
        const int arm = side == 0 ? GB_ARM_L : GB_ARM_R, hand = side == 0 ? GB_HAND_L : GB_HAND_R;
        const int leg = side == 0 ? GB_LEG_L : GB_LEG_R, foot = side == 0 ? GB_FOOT_L : GB_FOOT_R;
        // Each arm capsule stops 0.25 above the hand joint and each leg capsule 0.2 above the
        // foot, so the hand spheres and foot boxes cover the ends.
        model.AddCapsule(at(arm), at(hand) + Vector3{0, 0.25f, 0}, 0.3f, arm, 10, 3);
        model.AddSphere(at(hand), 0.38f, hand, 10, 8);
        model.AddCapsule(at(leg), at(foot) + Vector3{0, 0.2f, 0}, 0.36f, leg, 10, 3);
    }
    kCells.Pin(model, GC_SKIN);
    kCells.Part(model, "feet", GC_FEET);
    for (int foot : {GB_FOOT_L, GB_FOOT_R}) model.AddBox(at(foot) + Vector3{0, 0.0f, -0.2f}, {0.6f, 0.3f, 0.95f}, foot);
    // The nose and ears are added while the feet cell is open, so they take the feet colour.
    model.AddSphere(at(GB_HEAD) + Vector3{0, -0.2f, -0.45f}, 0.22f, GB_HEAD, 8, 6);  // nose
    model.AddSphere(at(GB_HEAD) + Vector3{-0.45f, 0.1f, 0}, 0.16f, GB_HEAD, 8, 6);   // ears
    model.AddSphere(at(GB_HEAD) + Vector3{0.45f, 0.1f, 0}, 0.16f, GB_HEAD, 8, 6);
    kCells.Pin(model, GC_FEET);
    kCells.Part(model, "cloth", GC_CLOTH);
    // The loincloth is a horizontal capsule across the hips from x -0.7 to 0.7.
    model.AddCapsule(at(GB_HIPS) + Vector3{-0.7f, -0.05f, 0}, at(GB_HIPS) + Vector3{0.7f, -0.05f, 0}, 0.5f, GB_HIPS, 12, 3);
    kCells.Pin(model, GC_CLOTH);
    kCells.Part(model, "eyes", GC_EYES);
    model.AddSphere(at(GB_HEAD) + Vector3{-0.22f, 0.15f, -0.5f}, 0.11f, GB_HEAD, 8, 6);
    model.AddSphere(at(GB_HEAD) + Vector3{0.22f, 0.15f, -0.5f}, 0.11f, GB_HEAD, 8, 6);
    kCells.Pin(model, GC_EYES);
    kCells.Part(model, "brows", GC_BROWS);
    model.AddBox(at(GB_HEAD) + Vector3{0, 0.32f, -0.48f}, {0.7f, 0.1f, 0.12f}, GB_HEAD);
    kCells.Pin(model, GC_BROWS);
    // `base` names both the model files and motion 0, "Giant00.kgy". The first failure skips the
    // rest.
    const std::string base = (dir / "Giant00").string();
    return WriteModelFiles(base, model, bones, mcb) && WriteMotion(base + ".kgy", bones, 40, &Walk, mcb) &&
           WriteMotion((dir / "Giant01.kgy").string(), bones, 50, &KnockDown, mcb) &&
           WriteMotion((dir / "Giant02.kgy").string(), bones, 100, &Lift, mcb);
}

bool WriteGiant(const std::filesystem::path& folder) {
    // A static 2 MiB arena, aligned for MCB and set up again on each call.
    alignas(MCB_UNIT_SIZE) static std::byte memory[2u << 20];
    MCB mcb;
    mcb.Init(memory, memory + sizeof memory, 6, 6, 6, 6);
    return WriteGiantModels(folder, mcb);
}

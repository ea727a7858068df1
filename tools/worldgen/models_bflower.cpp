/*
 * Builds the B_flower from five colour parts bound to a three-bone chain (root, stem, head),
 * writes its model files and its sway motion, and paints its colour cells for the monsters' sheet.
 * Each part is opened with kCells.Part and closed with kCells.Pin once its shapes are in, so the
 * shapes added between the two belong to that part's cell.
 */
#include "models_bflower.h"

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

enum FlowerBone { FB_ROOT, FB_STEM, FB_HEAD, FLOWER_BONE_NUM };
// Each entry names its parent by index (-1 for the root), so the order must follow FlowerBone,
// whose values also bind the shapes and drive the sway.
const std::vector<BoneSpec> kFlowerBones = {
    {"root", -1, {0, 0.0f, 0}},
    {"stem", FB_ROOT, {0, 0.7f, 0}},
    {"head", FB_STEM, {0, 0.85f, -0.1f}},
};

enum FlowerCell { FC_STEM, FC_LEAF, FC_PETAL, FC_MIDDLE, FC_MOUTH };

constexpr MonsterCellRow kCells{BFLOWER_COLOURS, BFLOWER_CELL_NUM, BFLOWER_CELL_Y};

// The sway: the stem leans to and fro across, the head nods the other way.
void Sway(float f, float len, Pose& p) {
    // One sine cycle per len frames; at f 15 of 60, s is 1, so the stem leans 0.12, the head -0.1,
    // and the nod, taken from the cosine, is 0.
    const float s = std::sin(2.0f * kPi * f / len);
    p.rotation[FB_STEM].z = 0.12f * s;
    p.rotation[FB_HEAD].z = -0.1f * s;
    p.rotation[FB_HEAD].x = 0.08f * std::cos(2.0f * kPi * f / len);
}

}  // namespace

void PaintBFlowerCells(Picture& picture) { kCells.Paint(picture); }

bool WriteBFlowerModel(const std::filesystem::path& folder, MCB& mcb) {
    std::filesystem::create_directories(folder / "mons" / "B_flower");
    const Vector3 root = ModelPosition(kFlowerBones, FB_ROOT), stem = ModelPosition(kFlowerBones, FB_STEM);
    const Vector3 head = ModelPosition(kFlowerBones, FB_HEAD);
    ModelBuilder model;
    kCells.Part(model, "stem", FC_STEM);
    model.AddCapsule(root, stem, 0.09f, FB_ROOT, 8, 2);
    model.AddCapsule(stem, head + Vector3{0, -0.2f, 0.05f}, 0.08f, FB_STEM, 8, 2);
    kCells.Pin(model, FC_STEM);
    kCells.Part(model, "leaves", FC_LEAF);
    model.AddBox(root + Vector3{-0.4f, 0.3f, 0}, {0.7f, 0.05f, 0.3f}, FB_ROOT);
    model.AddBox(root + Vector3{0.4f, 0.45f, 0}, {0.7f, 0.05f, 0.3f}, FB_ROOT);
    model.AddBox(stem + Vector3{-0.3f, 0.1f, 0}, {0.5f, 0.04f, 0.22f}, FB_STEM);
    kCells.Pin(model, FC_LEAF);
    kCells.Part(model, "petals", FC_PETAL);
    for (int i = 0; i < 8; ++i) {
        // Eight petals an eighth of a turn apart in the x-y plane round the head; petal 0 sits
        // 0.36 toward -x.
        const float a = 2.0f * kPi * static_cast<float>(i) / 8.0f;
        model.AddSphere(head + Vector3{-0.36f * std::cos(a), 0.36f * std::sin(a), 0.0f}, 0.2f, FB_HEAD, 10, 6);
    }
    kCells.Pin(model, FC_PETAL);
    kCells.Part(model, "middle", FC_MIDDLE);
    model.AddSphere(head + Vector3{0, 0, -0.05f}, 0.26f, FB_HEAD, 14, 10);
    kCells.Pin(model, FC_MIDDLE);
    kCells.Part(model, "mouth", FC_MOUTH);
    model.AddSphere(head + Vector3{0, -0.02f, -0.25f}, 0.1f, FB_HEAD, 10, 6);
    kCells.Pin(model, FC_MOUTH);
    const std::string base = (folder / BFLOWER_BASE).string();
    return WriteModelFiles(base, model, kFlowerBones, mcb) && WriteMotion(base + ".kgy", kFlowerBones, 60, &Sway, mcb);
}

bool WriteBFlower(const std::filesystem::path& folder) {
    // Static, so every call reuses one 2 MiB block under a fresh MCB.
    alignas(MCB_UNIT_SIZE) static std::byte memory[2u << 20];
    MCB mcb;
    mcb.Init(memory, memory + sizeof memory, 6, 6, 6, 6);
    return WriteBFlowerModel(folder, mcb);
}

/*
 * Builds the BlackTonton from six parts over five colour cells, each shape bound to one of six
 * bones (body, head and four legs), then writes its model files and its twenty-frame trot. The
 * legs get bones of their own so the trot can swing them, while the hide, snout, tusks, eyes and
 * tail follow the body or the head.
 */
#include "models_blacktonton.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "models_build.h"
#include "models_monsters.h"
#include "models_skinned.h"
#include "pixel_font.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Its colour cells on the monsters' sheet: a row of 16 x 16 cells in the left half at y 224.
enum TontonCell { TC_HIDE, TC_SNOUT, TC_TUSK, TC_EYE, TC_LEG, TC_CELL_NUM };
// Indexed by TontonCell, so a new cell needs both a colour here and an enum entry placed before
// TC_CELL_NUM.
constexpr std::uint32_t kTontonColours[TC_CELL_NUM] = {0xFF24202A, 0xFF6A6470, 0xFFF0E8D0, 0xFFFF2020, 0xFF141216};
constexpr int TONTON_CELL_Y = 224;

enum BoarBone { TB_BODY, TB_HEAD, TB_LEG_FL, TB_LEG_FR, TB_LEG_BL, TB_LEG_BR, BOAR_BONE_NUM };
// Entries follow BoarBone order, because the shapes and the trot address bones by those values;
// the leg bones sit ±0.15 across and ±0.16 along the body.
const std::vector<BoneSpec> kBoarBones = {
    {"body", -1, {0, 0.38f, 0}},          {"head", TB_BODY, {0, 0.06f, -0.3f}},
    {"legfl", TB_BODY, {0.15f, -0.16f, -0.16f}}, {"legfr", TB_BODY, {-0.15f, -0.16f, -0.16f}},
    {"legbl", TB_BODY, {0.15f, -0.16f, 0.16f}},  {"legbr", TB_BODY, {-0.15f, -0.16f, 0.16f}},
};

void Trot(float f, float len, Pose& p) {
    // Diagonal pairs swing together: at f 5 of 20, s is 1, so the front-left and back-right legs
    // turn +0.5, the other two -0.5, the head 0.12, and the body lifts 0.03; fabs makes that lift
    // peak twice per cycle.
    const float s = std::sin(2.0f * kPi * f / len);
    p.rotation[TB_LEG_FL].x = p.rotation[TB_LEG_BR].x = 0.5f * s;
    p.rotation[TB_LEG_FR].x = p.rotation[TB_LEG_BL].x = -0.5f * s;
    p.rotation[TB_HEAD].x = 0.12f * s;
    p.rootOffset.y = 0.03f * std::fabs(s);
}

// Every vertex of a part samples the middle of its cell (the sprite draws the sheet's colour).
constexpr MonsterCellRow kCells{kTontonColours, TC_CELL_NUM, TONTON_CELL_Y};

}  // namespace

void PaintBlackTontonCells(Picture& picture) { kCells.Paint(picture); }

bool WriteBlackTontonModel(const std::filesystem::path& folder, MCB& mcb) {
    const std::filesystem::path dir = folder / "mons" / "BlackTonton";
    std::filesystem::create_directories(dir);
    const Vector3 body = ModelPosition(kBoarBones, TB_BODY), head = ModelPosition(kBoarBones, TB_HEAD);
    ModelBuilder model;
    kCells.Part(model, "hide", TC_HIDE);
    model.AddCapsule(body + Vector3{0, 0, 0.14f}, body + Vector3{0, 0.02f, -0.1f}, 0.24f, TB_BODY, 12, 4);
    model.AddSphere(head, 0.17f, TB_HEAD, 10, 8);
    for (float side : {-1.0f, 1.0f})  // the pointed ears
        model.AddCapsule(head + Vector3{0.1f * side, 0.1f, 0.04f}, head + Vector3{0.15f * side, 0.24f, 0.06f}, 0.04f,
                         TB_HEAD, 5, 1);
    kCells.Pin(model, TC_HIDE);
    kCells.Part(model, "snout", TC_SNOUT);
    model.AddCapsule(head + Vector3{0, -0.03f, -0.12f}, head + Vector3{0, -0.04f, -0.22f}, 0.07f, TB_HEAD, 8, 2);
    kCells.Pin(model, TC_SNOUT);
    kCells.Part(model, "tusks", TC_TUSK);
    for (float side : {-1.0f, 1.0f})
        model.AddCapsule(head + Vector3{0.06f * side, -0.08f, -0.16f}, head + Vector3{0.08f * side, 0.0f, -0.24f}, 0.015f,
                         TB_HEAD, 4, 1);
    kCells.Pin(model, TC_TUSK);
    kCells.Part(model, "eyes", TC_EYE);
    for (float side : {-1.0f, 1.0f}) model.AddSphere(head + Vector3{0.08f * side, 0.06f, -0.13f}, 0.035f, TB_HEAD, 6, 4);
    kCells.Pin(model, TC_EYE);
    kCells.Part(model, "legs", TC_LEG);
    // Each leg is a capsule 0.18 long hanging from its own hip and bound to that leg's bone.
    for (int leg : {TB_LEG_FL, TB_LEG_FR, TB_LEG_BL, TB_LEG_BR}) {
        const Vector3 hip = ModelPosition(kBoarBones, leg);
        model.AddCapsule(hip, hip + Vector3{0, -0.18f, 0}, 0.05f, leg, 6, 1);
    }
    kCells.Pin(model, TC_LEG);
    // A separate part that reuses the leg cell, so the tail takes the legs' colour.
    kCells.Part(model, "tail", TC_LEG);
    model.AddCapsule(body + Vector3{0, 0.08f, 0.36f}, body + Vector3{0, 0.18f, 0.44f}, 0.02f, TB_BODY, 4, 1);
    kCells.Pin(model, TC_LEG);
    return WriteModelFiles((dir / "BlackTonton000").string(), model, kBoarBones, mcb) &&
           WriteMotion((dir / "BlackTonton000.kgy").string(), kBoarBones, 20, &Trot, mcb);
}

bool WriteBlackTonton(const std::filesystem::path& folder) {
    // A static 1 MiB block, reused by every call under a new MCB.
    alignas(MCB_UNIT_SIZE) static std::byte memory[1u << 20];
    MCB mcb;
    mcb.Init(memory, memory + sizeof memory, 6, 6, 6, 6);
    return WriteBlackTontonModel(folder, mcb);
}

/*
 * Paints the monster sheet and builds Zel and ZelHead, two leafy monsters that share one face.
 * Their colour cells lie in rows of kZelColours on the sheet's left half. CellUv maps a cell index
 * to the UV of that cell's middle, and each part starts with Part and ends with Pin naming the
 * same cell. MonsterCellRow gives the other monster files the same Part/Pin/Paint set for one row
 * of cells at any column and y. MakeMonsterSheet lays every file's cells onto a white sheet, and
 * WriteMonsterModels writes that sheet before the two models, stopping at the first failure.
 */
#include "models_monsters.h"
#include "models_lurkers.h"
#include "models_snails.h"
#include "models_turtle.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "models_bflower.h"
#include "models_blacktonton.h"
#include "models_build.h"
#include "models_cannon_drago.h"
#include "models_giant.h"
#include "models_skinned.h"
#include "pixel_font.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Zel's and ZelHead's colour cells, in cell order along the left half's top rows.
enum ZelCell { ZEL_BODY, ZEL_LEAF, ZEL_LEAF_DARK, ZEL_FOOT, ZEL_EYE_WHITE, ZEL_EYE, ZEL_MOUTH, ZEL_STEM, ZEL_CELL_NUM };
constexpr std::uint32_t kZelColours[ZEL_CELL_NUM] = {
    0xFF58A040, 0xFF8CD050, 0xFF2E6E28, 0xFF7A5230, 0xFFF8F8E8, 0xFF201810, 0xFFB03030, 0xFF6A8A30,
};
// The cells per row are half the sheet's width divided by the cell size, so Zel's cells stay in
// the left half and wrap to the next row beyond it.
constexpr int ZEL_CELLS_PER_ROW = MONSTER_SHEET_HALF / MONSTER_CELL;

// Cell n lies at column n % ZEL_CELLS_PER_ROW and row n / ZEL_CELLS_PER_ROW counted from y 0, the
// layout PaintZelCells fills. Half a cell is added so the UV lands on the cell's middle; cell 3,
// for example, gives u = (3·MONSTER_CELL + half) / MONSTER_SHEET_SIZE and v = half /
// MONSTER_SHEET_SIZE.
Vector2 CellUv(int n) {
    const float size = static_cast<float>(MONSTER_SHEET_SIZE);
    const float half = MONSTER_CELL / 2.0f;
    return {(static_cast<float>((n % ZEL_CELLS_PER_ROW) * MONSTER_CELL) + half) / size,
            (static_cast<float>((n / ZEL_CELLS_PER_ROW) * MONSTER_CELL) + half) / size};
}

// Part and Pin take a cell index, not a colour, and each part must pass the same cell to both, or
// its colour and the UV it samples disagree.
void Part(ModelBuilder& model, const char* name, int cell) { model.BeginPart(name, kZelColours[cell]); }
void Pin(ModelBuilder& model, int cell) {
    const Vector2 uv = CellUv(cell);
    model.PinPartUv(uv.x, uv.y);
}

float Cycle(float frame, float length) { return 2.0f * kPi * frame / length; }

// The face looks along the model's +z: placed unturned (the half turn of the placing included)
// the monsters look south, towards the meadow's walk-in.
constexpr float FACE = 1.0f;

// The face the Zel and its head share: two eyes with pupils and a mouth `mouthWidth` wide on the
// front of the head, hung from the head's bone.
void AddZelFace(ModelBuilder& model, Vector3 head, int bone, float mouthWidth) {
    Part(model, "eyes", ZEL_EYE_WHITE);
    // The whites sit 0.17 ahead of the head centre with radius 0.06, so they stand out to 0.23,
    // past the 0.22 head sphere both models use. The pupils sit at 0.215 with radius 0.03 and
    // reach 0.245, ahead of the whites. Every offset toward the face is scaled by FACE.
    for (float side : {-1.0f, 1.0f}) model.AddSphere(head + Vector3{0.08f * side, 0.04f, 0.17f * FACE}, 0.06f, bone, 6, 4);
    Pin(model, ZEL_EYE_WHITE);
    Part(model, "pupils", ZEL_EYE);
    for (float side : {-1.0f, 1.0f}) model.AddSphere(head + Vector3{0.08f * side, 0.04f, 0.215f * FACE}, 0.03f, bone, 4, 3);
    Pin(model, ZEL_EYE);
    Part(model, "mouth", ZEL_MOUTH);
    // mouthWidth is the full width of the box: 0.1 for Zel and 0.08 for ZelHead.
    model.AddBox(head + Vector3{0, -0.08f, 0.2f * FACE}, {mouthWidth, 0.03f, 0.03f}, bone);
    Pin(model, ZEL_MOUTH);
}

// --- Zel ---------------------------------------------------------------------------------------

enum ZelBone { ZB_BODY, ZB_HEAD, ZB_CROWN, ZB_LEG_L, ZB_LEG_R, ZB_LEAF_L, ZB_LEAF_R, ZEL_BONE_NUM };
// The body is the root at y 0.32; the head sits 0.3 above it and the crown 0.28 above the head,
// the legs 0.14 below the body and the side leaves at ±0.26.
const std::vector<BoneSpec> kZelBones = {
    {"body", -1, {0, 0.32f, 0}},          {"head", ZB_BODY, {0, 0.3f, 0}},
    {"crown", ZB_HEAD, {0, 0.28f, 0}},    {"legl", ZB_BODY, {0.13f, -0.14f, 0}},
    {"legr", ZB_BODY, {-0.13f, -0.14f, 0}}, {"leafl", ZB_BODY, {0.26f, 0.06f, 0}},
    {"leafr", ZB_BODY, {-0.26f, 0.06f, 0}},
};

void ZelWalk(float f, float len, Pose& p) {
    const float s = std::sin(Cycle(f, len));
    p.rotation[ZB_LEG_L].x = 0.55f * s;
    p.rotation[ZB_LEG_R].x = -0.55f * s;
    // The leaves rest mirrored at ±0.35 rad but both add 0.25·s, so they sway the same way
    // together rather than opening and closing.
    p.rotation[ZB_LEAF_L].z = 0.35f + 0.25f * s;
    p.rotation[ZB_LEAF_R].z = -0.35f + 0.25f * s;
    p.rotation[ZB_HEAD].z = 0.08f * s;
    p.rotation[ZB_CROWN].y = 0.3f * s;
    // The bounce uses |cos|, so on a 40-frame cycle it peaks at 0.03 on frames 0, 20 and 40, when
    // the legs pass the middle, and falls to 0 when they reach their ±0.55 extremes.
    p.rootOffset.y = 0.03f * std::fabs(std::cos(Cycle(f, len)));
}

bool WriteZel(const std::filesystem::path& folder, MCB& mcb) {
    const std::filesystem::path dir = folder / "mons" / "Zel";
    std::filesystem::create_directories(dir);
    const Vector3 body = ModelPosition(kZelBones, ZB_BODY), head = ModelPosition(kZelBones, ZB_HEAD);
    const Vector3 crown = ModelPosition(kZelBones, ZB_CROWN);
    ModelBuilder model;
    Part(model, "body", ZEL_BODY);
    model.AddSphere(body + Vector3{0, 0.02f, 0}, 0.24f, ZB_BODY, 10, 6);
    model.AddSphere(head, 0.22f, ZB_HEAD, 10, 6);
    Pin(model, ZEL_BODY);
    Part(model, "leaves", ZEL_LEAF);
    for (int i = 0; i < 5; ++i) {  // the crown: five leaves fanned round its top
        // Leaf i points at 72°·i around the crown, reaching 0.17 out and 0.12 up from the crown
        // bone from a base 0.06 below it.
        const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
        const Vector3 tip{0.17f * std::cos(a), 0.12f, 0.17f * std::sin(a)};
        model.AddCapsule(crown + Vector3{0, -0.06f, 0}, crown + tip, 0.05f, ZB_CROWN, 5, 1);
    }
    for (int leaf : {ZB_LEAF_L, ZB_LEAF_R}) {
        const float side = leaf == ZB_LEAF_L ? 1.0f : -1.0f;
        const Vector3 root = ModelPosition(kZelBones, leaf);
        model.AddCapsule(root, root + Vector3{0.2f * side, -0.1f, 0.04f}, 0.06f, leaf, 5, 1);
    }
    Pin(model, ZEL_LEAF);
    Part(model, "skirt", ZEL_LEAF_DARK);
    for (int i = 0; i < 6; ++i) {  // darker leaves round the body's waist
        // The +0.5 shifts the six boxes by half a step, to 30°, 90° and so on, so none of them
        // sits on an axis.
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / 6.0f;
        model.AddBox(body + Vector3{0.2f * std::cos(a), -0.08f, 0.2f * std::sin(a)}, {0.12f, 0.1f, 0.12f}, ZB_BODY);
    }
    Pin(model, ZEL_LEAF_DARK);
    Part(model, "feet", ZEL_FOOT);
    for (int leg : {ZB_LEG_L, ZB_LEG_R}) {
        const Vector3 hip = ModelPosition(kZelBones, leg);
        model.AddCapsule(hip, hip + Vector3{0, -0.13f, 0}, 0.06f, leg, 5, 1);
        // The foot box sits below the leg capsule's end at -0.13 and is shifted 0.04 toward the
        // face.
        model.AddBox(hip + Vector3{0, -0.16f, 0.04f * FACE}, {0.12f, 0.06f, 0.18f}, leg);
    }
    Pin(model, ZEL_FOOT);
    // The feet part is pinned before this call because AddZelFace begins three parts of its own.
    AddZelFace(model, head, ZB_HEAD, 0.1f);
    return WriteModelFiles((dir / "Zel00").string(), model, kZelBones, mcb) &&
           WriteMotion((dir / "Zel00.kgy").string(), kZelBones, 40, &ZelWalk, mcb);
}

// --- ZelHead -----------------------------------------------------------------------------------

enum HeadBone { HB_HEAD, HB_EAR_L, HB_EAR_R, HB_STEM, HEAD_BONE_NUM };
const std::vector<BoneSpec> kHeadBones = {
    {"head", -1, {0, 0.24f, 0}},
    {"earl", HB_HEAD, {0.17f, 0.1f, 0}},
    {"earr", HB_HEAD, {-0.17f, 0.1f, 0}},
    {"stem", HB_HEAD, {0, 0.22f, 0}},
};

// Motion 0: a hop on the ground, the ears laid back.
void HeadHop(float f, float len, Pose& p) {
    const float s = std::sin(Cycle(f, len));
    // The lift of 0.12·|s| raises the head twice per 30-frame cycle and never sets it below rest,
    // while the ears, resting at -0.3 and 0.3 rad, move mirrored by 0.15.
    p.rootOffset.y = 0.12f * std::fabs(s);
    p.rotation[HB_EAR_L].z = -0.3f + 0.15f * s;
    p.rotation[HB_EAR_R].z = 0.3f - 0.15f * s;
    p.rotation[HB_STEM].x = 0.2f * s;
}

// Motion 1: the ears beat as wings.
void HeadFlap(float f, float len, Pose& p) {
    // Doubling the angle beats the ears twice per cycle, mirrored at ±0.9 rad, while the head
    // pitch keeps the single cycle. Unlike the hop, rootOffset here follows s itself, so it also
    // dips 0.04 below rest.
    const float s = std::sin(Cycle(f, len) * 2.0f);
    p.rotation[HB_EAR_L].z = 0.9f * s;
    p.rotation[HB_EAR_R].z = -0.9f * s;
    p.rotation[HB_HEAD].x = 0.1f * std::sin(Cycle(f, len));
    p.rootOffset.y = 0.04f * s;
}

bool WriteZelHead(const std::filesystem::path& folder, MCB& mcb) {
    const std::filesystem::path dir = folder / "mons" / "ZelHead";
    std::filesystem::create_directories(dir);
    const Vector3 head = ModelPosition(kHeadBones, HB_HEAD), stem = ModelPosition(kHeadBones, HB_STEM);
    ModelBuilder model;
    Part(model, "head", ZEL_BODY);
    model.AddSphere(head, 0.22f, HB_HEAD, 10, 6);
    Pin(model, ZEL_BODY);
    Part(model, "ears", ZEL_LEAF);
    for (int ear : {HB_EAR_L, HB_EAR_R}) {
        const float side = ear == HB_EAR_L ? 1.0f : -1.0f;
        const Vector3 root = ModelPosition(kHeadBones, ear);
        // Each ear reaches 0.26 out, 0.08 up and 0.04 back, away from the +z face.
        model.AddCapsule(root, root + Vector3{0.26f * side, 0.08f, -0.04f}, 0.07f, ear, 8, 2);
    }
    Pin(model, ZEL_LEAF);
    Part(model, "stem", ZEL_STEM);
    model.AddCapsule(stem + Vector3{0, -0.04f, 0}, stem + Vector3{0.03f, 0.1f, 0}, 0.025f, HB_STEM, 6, 2);
    Pin(model, ZEL_STEM);
    AddZelFace(model, head, HB_HEAD, 0.08f);
    return WriteModelFiles((dir / "ZelHead00").string(), model, kHeadBones, mcb) &&
           WriteMotion((dir / "ZelHead00.kgy").string(), kHeadBones, 30, &HeadHop, mcb) &&
           WriteMotion((dir / "ZelHead01.kgy").string(), kHeadBones, 20, &HeadFlap, mcb);
}

}  // namespace

void PaintZelCells(Picture& picture) {
    // Fills the ZEL_CELL_NUM cells in the layout CellUv samples.
    for (int n = 0; n < ZEL_CELL_NUM; ++n)
        picture.Fill((n % ZEL_CELLS_PER_ROW) * MONSTER_CELL, (n / ZEL_CELLS_PER_ROW) * MONSTER_CELL, MONSTER_CELL,
                     MONSTER_CELL, kZelColours[n]);
}

void MonsterCellRow::Part(ModelBuilder& model, const char* name, int cell) const {
    model.BeginPart(name, colours[cell]);
}

// This Pin works on a single row: the cell counts from firstColumn, and y is the row's top in
// pixels. So u = ((firstColumn + cell)·MONSTER_CELL + half) / size and v = (y + half) / size.
void MonsterCellRow::Pin(ModelBuilder& model, int cell) const {
    const float size = static_cast<float>(MONSTER_SHEET_SIZE), half = MONSTER_CELL / 2.0f;
    model.PinPartUv((static_cast<float>((firstColumn + cell) * MONSTER_CELL) + half) / size,
                    (static_cast<float>(y) + half) / size);
}

void MonsterCellRow::Paint(Picture& picture) const {
    // Paints count cells from firstColumn along row y, which is where Pin samples.
    for (int n = 0; n < count; ++n)
        picture.Fill((firstColumn + n) * MONSTER_CELL, y, MONSTER_CELL, MONSTER_CELL, colours[n]);
}

Picture MakeMonsterSheet() {
    // The sheet starts white, and each painter fills only its own cells; where two painters share
    // pixels, the later call wins.
    Picture picture(MONSTER_SHEET_SIZE, MONSTER_SHEET_SIZE, 0xFFFFFFFF);
    PaintZelCells(picture);    // x 0-127, the top row
    PaintSnailCells(picture);  // x 0-127, the second row
    PaintLurkerCells(picture); // the third and fourth rows
    PaintCannonDragoCells(picture);  // y 64-95
    PaintGiantCells(picture);        // y 96-111
    PaintBFlowerCells(picture);      // y 112-127
    PaintTurtleCells(picture);  // x 128-255
    PaintBlackTontonCells(picture);  // x 0-79, y 224-239
    return picture;
}

bool WriteMonsters(const std::filesystem::path& folder) {
    // A static buffer of its own, separate from the one in WriteLurkers, which each call runs Init
    // on again.
    alignas(MCB_UNIT_SIZE) static std::byte memory[2u << 20];
    MCB mcb;
    mcb.Init(memory, memory + sizeof memory, 6, 6, 6, 6);
    return WriteMonsterModels(folder, mcb);
}

bool WriteMonsterModels(const std::filesystem::path& folder, MCB& mcb) {
    // folder/mons is created first; the sheet is written before the models, and && skips Zel and
    // ZelHead if writing it fails.
    std::filesystem::create_directories(folder / "mons");
    return WritePicture(folder / MONSTER_SHEET_FILE, MakeMonsterSheet()) && WriteZel(folder, mcb) && WriteZelHead(folder, mcb);
}

/*
 * Builds three small skinned monsters with ModelBuilder and writes each one's model files and
 * key-frame motions under "mons/<name>". Each monster has a bone table and builds its parts in
 * turn: Part starts a part with a colour from LURKER_COLOURS, shapes are added on bones, and Pin
 * then points the part's UV at that colour's cell. WriteModelFiles and one WriteMotion per motion
 * then run through the same MCB. A motion is a function that fills a Pose for one frame, sampled
 * over the frame count it is given. PaintLurkerCells paints the cells that Pin's UVs point at, so
 * the two must share one cell layout.
 */
#include "models_lurkers.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "models_build.h"
#include "models_monsters.h"
#include "models_skinned.h"
#include "pixel_font.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void Part(ModelBuilder& model, const char* name, std::uint32_t colour) { model.BeginPart(name, colour); }
// The part just built samples the middle of the cell of its colour.
void Pin(ModelBuilder& model) {
    // Pin reads the colour of the last part in Parts(), so it must come after that part's Part
    // call and before the next. Cell n sits in column n % LURKER_CELLS_PER_ROW and row n /
    // LURKER_CELLS_PER_ROW counted from LURKER_CELL_Y, and half a cell is added to aim at the
    // cell's middle. For colour index 10 that is column 2, row 1: u = (2·MONSTER_CELL + half) /
    // MONSTER_SHEET_SIZE and v = (LURKER_CELL_Y + MONSTER_CELL + half) / MONSTER_SHEET_SIZE.
    const int n = LurkerCellOf(model.Parts().back().colour);
    const float size = static_cast<float>(MONSTER_SHEET_SIZE), half = MONSTER_CELL / 2.0f;
    model.PinPartUv((static_cast<float>((n % LURKER_CELLS_PER_ROW) * MONSTER_CELL) + half) / size,
                    (static_cast<float>(LURKER_CELL_Y + (n / LURKER_CELLS_PER_ROW) * MONSTER_CELL) + half) / size);
}
// Maps a frame to an angle so that frame 0 and frame length lie one whole turn apart; with length
// 20, frame 5 gives a quarter turn, where sin peaks at 1.
float Cycle(float frame, float length) { return 2.0f * kPi * frame / length; }

// --- GrassBug: faces -z (placed with the half turn, it looks along its velocity) ------------------------------------------------------------------------

enum BugBone { BB_BODY, BB_HEAD, BB_HIND_L, BB_HIND_R, BB_FORE_L, BB_FORE_R, BUG_BONE_NUM };
const std::vector<BoneSpec> kBugBones = {
    {"body", -1, {0, 0.25f, 0}},         {"head", BB_BODY, {0, 0.06f, -0.24f}},
    {"hindl", BB_BODY, {0.1f, 0.02f, 0.05f}}, {"hindr", BB_BODY, {-0.1f, 0.02f, 0.05f}},
    {"forel", BB_BODY, {0.08f, -0.05f, -0.14f}}, {"forer", BB_BODY, {-0.08f, -0.05f, -0.14f}},
};

// Hind legs and forelegs swing in opposite senses (0.6 against -0.3 rad) while the head nods
// along; with length 20, frame 5 gives s = 1, which puts the hind legs at 0.6 rad, the forelegs at
// -0.3 and the head at 0.15.
void BugHop(float f, float len, Pose& p) {
    const float s = std::sin(Cycle(f, len));
    p.rotation[BB_HIND_L].x = 0.6f * s;
    p.rotation[BB_HIND_R].x = 0.6f * s;
    p.rotation[BB_FORE_L].x = -0.3f * s;
    p.rotation[BB_FORE_R].x = -0.3f * s;
    p.rotation[BB_HEAD].x = 0.15f * s;
    // fabs makes the lift rise and fall twice per cycle, once for each half of the sine, peaking
    // at 0.05 on frames 5 and 15 of 20 and never sinking below the rest height.
    p.rootOffset.y = 0.05f * std::fabs(s);
}

bool WriteGrassBug(const std::filesystem::path& folder, MCB& mcb) {
    const std::filesystem::path dir = folder / "mons" / "grassBug";
    std::filesystem::create_directories(dir);
    // Shape positions are taken from ModelPosition on the bone table, so changing a bone's rest
    // offset moves the shapes built on it.
    const Vector3 body = ModelPosition(kBugBones, BB_BODY), head = ModelPosition(kBugBones, BB_HEAD);
    ModelBuilder model;
    Part(model, "body", LURKER_COLOURS[0]);
    // The body capsule runs from 0.2 behind the body bone to 0.14 ahead of it, since the bug's
    // front is -z.
    model.AddCapsule(body + Vector3{0, 0, 0.2f}, body + Vector3{0, 0.02f, -0.14f}, 0.11f, BB_BODY, 8, 2);
    model.AddSphere(head, 0.1f, BB_HEAD, 8, 6);
    Pin(model);
    Part(model, "wings", LURKER_COLOURS[1]);
    for (float side : {-1.0f, 1.0f})
        model.AddBox(body + Vector3{0.06f * side, 0.1f, 0.08f}, {0.08f, 0.03f, 0.34f}, BB_BODY);
    Pin(model);
    Part(model, "legs", LURKER_COLOURS[2]);
    for (int leg : {BB_HIND_L, BB_HIND_R}) {  // the long hind legs: a knee up high, a shin down
        const float side = leg == BB_HIND_L ? 1.0f : -1.0f;
        // Both capsules of a hind leg hang on that leg's bone, so the whole leg turns as one rigid
        // piece. The knee sits 0.14 above and 0.12 behind the hip, and the shin drops 0.38 from
        // the knee to reach below the body. The side sign is +1 for the left bones, whose offsets
        // are +x, so each leg stays on its own flank.
        const Vector3 hip = ModelPosition(kBugBones, leg), knee = hip + Vector3{0.08f * side, 0.14f, 0.12f};
        model.AddCapsule(hip, knee, 0.035f, leg, 5, 1);
        model.AddCapsule(knee, knee + Vector3{0.02f * side, -0.38f, 0.04f}, 0.025f, leg, 5, 1);
    }
    for (int leg : {BB_FORE_L, BB_FORE_R}) {
        const float side = leg == BB_FORE_L ? 1.0f : -1.0f;
        const Vector3 hip = ModelPosition(kBugBones, leg);
        // Each foreleg is one capsule slanting down and forward (-z) from its root.
        model.AddCapsule(hip, hip + Vector3{0.08f * side, -0.16f, -0.04f}, 0.022f, leg, 5, 1);
    }
    Pin(model);
    Part(model, "eyes", LURKER_COLOURS[3]);
    // The eyes sit 0.05 ahead of the head centre on its -z front, at ±0.07 to the sides.
    for (float side : {-1.0f, 1.0f}) model.AddSphere(head + Vector3{0.07f * side, 0.03f, -0.05f}, 0.035f, BB_HEAD, 6, 4);
    Pin(model);
    Part(model, "feelers", LURKER_COLOURS[4]);
    for (float side : {-1.0f, 1.0f})
        model.AddCapsule(head + Vector3{0.03f * side, 0.07f, -0.05f}, head + Vector3{0.12f * side, 0.3f, -0.22f}, 0.01f,
                         BB_HEAD, 4, 1);
    Pin(model);
    // && skips the motion once the model files fail; the single hop motion is 20 frames long.
    return WriteModelFiles((dir / "grassBug00").string(), model, kBugBones, mcb) &&
           WriteMotion((dir / "grassBug00.kgy").string(), kBugBones, 20, &BugHop, mcb);
}

// --- Mimikku: faces +z (placed without the half turn) -------------------------------------------

enum ChestBone { CB_BOX, CB_LID, CB_FOOT_FL, CB_FOOT_FR, CB_FOOT_BL, CB_FOOT_BR, CHEST_BONE_NUM };
// The lid bone sits at the box's back edge (z -0.25) and 0.42 above the box bone, so rotating it
// about x swings the lid on a hinge there.
const std::vector<BoneSpec> kChestBones = {
    {"box", -1, {0, 0.12f, 0}},           {"lid", CB_BOX, {0, 0.42f, -0.25f}},
    {"footfl", CB_BOX, {0.22f, 0, 0.16f}}, {"footfr", CB_BOX, {-0.22f, 0, 0.16f}},
    {"footbl", CB_BOX, {0.22f, 0, -0.16f}}, {"footbr", CB_BOX, {-0.22f, 0, -0.16f}},
};

// Motion 0: the lid snaps open and shut once.
void ChestBite(float f, float len, Pose& p) { p.rotation[CB_LID].x = -0.9f * std::sin(kPi * f / len); }
// Motion 1: a waddle, the lid shut at the start (the disguise) and only ajar on the way.
void ChestWalk(float f, float len, Pose& p) {
    const float s = std::sin(Cycle(f, len));
    // fabs keeps the lid between shut (0) and 0.25 rad. It is shut at frames 0 and len/2 and
    // widest at the quarter points: on frame 10 of 40 it reaches -0.25.
    p.rotation[CB_LID].x = -0.25f * std::fabs(s);
    // Front-left moves with back-right, and front-right with back-left, so diagonal feet step
    // together while the box rocks about z.
    p.rotation[CB_FOOT_FL].x = p.rotation[CB_FOOT_BR].x = 0.5f * s;
    p.rotation[CB_FOOT_FR].x = p.rotation[CB_FOOT_BL].x = -0.5f * s;
    p.rotation[CB_BOX].z = 0.06f * s;
}

bool WriteMimikku(const std::filesystem::path& folder, MCB& mcb) {
    const std::filesystem::path dir = folder / "mons" / "Mimikku";
    std::filesystem::create_directories(dir);
    const Vector3 box = ModelPosition(kChestBones, CB_BOX), lid = ModelPosition(kChestBones, CB_LID);
    ModelBuilder model;
    Part(model, "wood", LURKER_COLOURS[5]);
    model.AddBox(box + Vector3{0, 0.2f, 0}, {0.64f, 0.4f, 0.5f}, CB_BOX);
    // The lid box is centred 0.25 ahead of its bone, which puts it over the middle of the box
    // while the bone stays on the back edge.
    model.AddBox(lid + Vector3{0, 0.07f, 0.25f}, {0.64f, 0.14f, 0.5f}, CB_LID);
    Pin(model);
    Part(model, "rim", LURKER_COLOURS[6]);
    model.AddBox(box + Vector3{0, 0.38f, 0}, {0.68f, 0.05f, 0.54f}, CB_BOX);
    model.AddBox(lid + Vector3{0, 0.15f, 0.25f}, {0.1f, 0.02f, 0.52f}, CB_LID);
    model.AddBox(box + Vector3{0, 0.3f, 0.26f}, {0.1f, 0.12f, 0.03f}, CB_BOX);  // the lock
    Pin(model);
    Part(model, "teeth", LURKER_COLOURS[7]);
    // i from -3 to 3 gives seven teeth per jaw, 0.08 apart from x -0.24 to 0.24, inside the
    // 0.64-wide box. The upper row rides the lid bone, so it opens with the lid.
    for (int i = -3; i <= 3; ++i) {
        const float x = 0.08f * static_cast<float>(i);
        model.AddBox(box + Vector3{x, 0.42f, 0.22f}, {0.05f, 0.06f, 0.03f}, CB_BOX);
        model.AddBox(lid + Vector3{x, -0.02f, 0.47f}, {0.05f, 0.06f, 0.03f}, CB_LID);
    }
    Pin(model);
    Part(model, "eyes", LURKER_COLOURS[8]);
    for (float side : {-1.0f, 1.0f}) model.AddSphere(box + Vector3{0.16f * side, 0.36f, 0.1f}, 0.05f, CB_BOX, 6, 4);
    Pin(model);
    Part(model, "feet", LURKER_COLOURS[9]);
    for (int foot : {CB_FOOT_FL, CB_FOOT_FR, CB_FOOT_BL, CB_FOOT_BR})
        model.AddBox(ModelPosition(kChestBones, foot) + Vector3{0, -0.06f, 0}, {0.1f, 0.12f, 0.12f}, foot);
    Pin(model);
    // mimikku000 is the 20-frame bite and mimikku001 the 40-frame walk, and writing stops at the
    // first failure.
    return WriteModelFiles((dir / "mimikku000").string(), model, kChestBones, mcb) &&
           WriteMotion((dir / "mimikku000.kgy").string(), kChestBones, 20, &ChestBite, mcb) &&
           WriteMotion((dir / "mimikku001.kgy").string(), kChestBones, 40, &ChestWalk, mcb);
}

// --- Pibotto: faces -z (placed with the half turn) ----------------------------------------------

enum DiggerBone { DB_BODY, DB_PAW_L, DB_PAW_R, DIGGER_BONE_NUM };
// The paws hang 0.24 to either side of the body bone, 0.05 lower and 0.12 toward the -z front.
const std::vector<BoneSpec> kDiggerBones = {
    {"body", -1, {0, 0.3f, 0}},
    {"pawl", DB_BODY, {0.24f, -0.05f, -0.12f}},
    {"pawr", DB_BODY, {-0.24f, -0.05f, -0.12f}},
};

// The body rolls 0.15 rad about z while the paws swing in opposite senses. Because the bounce uses
// fabs, it peaks at 0.03 twice per cycle.
void DiggerWaddle(float f, float len, Pose& p) {
    const float s = std::sin(Cycle(f, len));
    p.rotation[DB_BODY].z = 0.15f * s;
    p.rotation[DB_PAW_L].x = 0.4f * s;
    p.rotation[DB_PAW_R].x = -0.4f * s;
    p.rootOffset.y = 0.03f * std::fabs(s);
}
void DiggerSway(float f, float len, Pose& p) {
    const float s = std::sin(Cycle(f, len));
    p.rotation[DB_BODY].y = 0.5f * s;
    // The paws rest mirrored at 0.6 and -0.6 rad and move by 0.4·s, so the left ranges from 0.2 to
    // 1.0 and the right from -0.2 to -1.0 while the body turns ±0.5 rad about y.
    p.rotation[DB_PAW_L].z = 0.6f + 0.4f * s;
    p.rotation[DB_PAW_R].z = -0.6f - 0.4f * s;
}

bool WritePibotto(const std::filesystem::path& folder, MCB& mcb) {
    const std::filesystem::path dir = folder / "mons" / "Pibotto";
    std::filesystem::create_directories(dir);
    const Vector3 body = ModelPosition(kDiggerBones, DB_BODY);
    ModelBuilder model;
    Part(model, "fur", LURKER_COLOURS[10]);
    model.AddSphere(body, 0.3f, DB_BODY, 12, 8);
    Pin(model);
    Part(model, "snout", LURKER_COLOURS[11]);
    // The snout runs forward along -z from inside the 0.3-radius body sphere (z -0.24) out to z
    // -0.38.
    model.AddCapsule(body + Vector3{0, 0.02f, -0.24f}, body + Vector3{0, 0.0f, -0.38f}, 0.07f, DB_BODY, 6, 2);
    Pin(model);
    Part(model, "eyes", LURKER_COLOURS[12]);
    for (float side : {-1.0f, 1.0f}) model.AddSphere(body + Vector3{0.1f * side, 0.12f, -0.24f}, 0.04f, DB_BODY, 6, 4);
    Pin(model);
    Part(model, "paws", LURKER_COLOURS[13]);
    for (int paw : {DB_PAW_L, DB_PAW_R}) {
        const float side = paw == DB_PAW_L ? 1.0f : -1.0f;
        const Vector3 root = ModelPosition(kDiggerBones, paw);
        model.AddCapsule(root, root + Vector3{0.1f * side, -0.08f, -0.08f}, 0.06f, paw, 6, 1);
    }
    Pin(model);
    // The waddle is 30 frames long and the sway 40.
    return WriteModelFiles((dir / "Pibotto000").string(), model, kDiggerBones, mcb) &&
           WriteMotion((dir / "Pibotto000.kgy").string(), kDiggerBones, 30, &DiggerWaddle, mcb) &&
           WriteMotion((dir / "Pibotto001.kgy").string(), kDiggerBones, 40, &DiggerSway, mcb);
}

}  // namespace

// A linear scan over the 14 colours, in which a duplicated colour would always resolve to its
// first index, so every part colour needs to be distinct to get a cell of its own.
int LurkerCellOf(std::uint32_t colour) {
    for (int n = 0; n < LURKER_CELL_NUM; ++n)
        if (LURKER_COLOURS[n] == colour) return n;
    return -1;
}

// Cells 0 to 7 fill the row starting at LURKER_CELL_Y and cells 8 to 13 the row below it, each
// MONSTER_CELL square, the same layout Pin samples.
void PaintLurkerCells(Picture& picture) {
    for (int n = 0; n < LURKER_CELL_NUM; ++n)
        picture.Fill((n % LURKER_CELLS_PER_ROW) * MONSTER_CELL, LURKER_CELL_Y + (n / LURKER_CELLS_PER_ROW) * MONSTER_CELL,
                     MONSTER_CELL, MONSTER_CELL, LURKER_COLOURS[n]);
}

// The three writers run in this order, and && stops at the first that fails, leaving the later
// monsters unwritten.
bool WriteLurkerModels(const std::filesystem::path& folder, MCB& mcb) {
    return WriteGrassBug(folder, mcb) && WriteMimikku(folder, mcb) && WritePibotto(folder, mcb);
}

bool WriteLurkers(const std::filesystem::path& folder) {
    // The static array keeps the 2u << 20 = 2,097,152 bytes off the stack and is aligned to
    // MCB_UNIT_SIZE; each call runs Init on it again before use.
    alignas(MCB_UNIT_SIZE) static std::byte memory[2u << 20];
    MCB mcb;
    mcb.Init(memory, memory + sizeof memory, 6, 6, 6, 6);
    return WriteLurkerModels(folder, mcb);
}

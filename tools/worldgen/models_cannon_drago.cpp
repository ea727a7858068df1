/*
 * Builds two monsters on the monsters' sheet: the Cannon, a carriage with four wheels and a barrel
 * on two bones, and Drago, a four-legged dragon on ten bones. Each is assembled part by part with
 * its own MonsterCellRow, then written as model files plus motions generated from a pose function.
 * Both share one MCB handed in by the caller; the Cannon is written first, and Drago only if the
 * Cannon succeeded.
 */
#include "models_cannon_drago.h"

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

// Converts a frame to radians of one full cycle; for example, frame 10 of 40 gives π/2.
float Cycle(float frame, float length) { return 2.0f * kPi * frame / length; }
// The fraction of a one-shot motion; a zero or negative length gives 1, the end pose.
float Progress(float frame, float length) { return length > 0.0f ? frame / length : 1.0f; }

// --- the Cannon: carriage and barrel, the muzzle at -z -------------------------------------------

enum CannonBone { CB_BASE, CB_BARREL, CANNON_BONE_NUM };
enum CannonCell { CC_CARRIAGE, CC_WHEELS, CC_BARREL, CC_MUZZLE, CC_RIM };
constexpr MonsterCellRow kCannonCells{CANNON_COLOURS, CANNON_DRAGO_CELL_NUM, CANNON_CELL_Y};

// Order follows CannonBone, whose values index this list.
std::vector<BoneSpec> CannonBones() {
    return {
        {"base", -1, {0, 0.35f, 0}},
        {"barrel", CB_BASE, {0, 0.35f, 0}},
    };
}

// The barrel kicks back and settles.
void Recoil(float f, float len, Pose& p) {
    // At f 5 of 20, s is 1: the barrel tilts 0.06 and the root rises 0.01; fabs keeps the rise
    // non-negative through the second half of the cycle.
    const float s = std::sin(Cycle(f, len));
    p.rotation[CB_BARREL].x = 0.06f * s;
    p.rootOffset.y = 0.01f * std::fabs(s);
}

bool WriteCannon(const std::filesystem::path& folder, MCB& mcb) {
    const std::vector<BoneSpec> bones = CannonBones();
    const std::filesystem::path dir = folder / "mons" / "Cannon";
    std::filesystem::create_directories(dir);
    const Vector3 base = ModelPosition(bones, CB_BASE), barrel = ModelPosition(bones, CB_BARREL);
    ModelBuilder model;
    const MonsterCellRow& cells = kCannonCells;
    cells.Part(model, "carriage", CC_CARRIAGE);
    model.AddBox(base, {0.7f, 0.3f, 1.0f}, CB_BASE);
    model.AddBox(base + Vector3{0, 0.2f, 0.1f}, {0.5f, 0.2f, 0.5f}, CB_BASE);
    cells.Pin(model, CC_CARRIAGE);
    cells.Part(model, "wheels", CC_WHEELS);
    // Four wheels, one per side and end, each a capsule only 0.08 long along x with radius 0.28,
    // so each reads as a thick disc.
    for (float side : {-1.0f, 1.0f})
        for (float along : {-0.3f, 0.3f})
            model.AddCapsule(base + Vector3{0.38f * side, -0.05f, along}, base + Vector3{0.46f * side, -0.05f, along}, 0.28f,
                             CB_BASE, 12, 2);
    cells.Pin(model, CC_WHEELS);
    cells.Part(model, "barrel", CC_BARREL);
    // The barrel runs from 0.35 behind its bone to 0.75 ahead toward -z, rising 0.12, and the
    // muzzle sphere at -0.86 caps its front end.
    model.AddCapsule(barrel + Vector3{0, 0, 0.35f}, barrel + Vector3{0, 0.12f, -0.75f}, 0.2f, CB_BARREL, 12, 3);
    cells.Pin(model, CC_BARREL);
    cells.Part(model, "muzzle", CC_MUZZLE);
    model.AddSphere(barrel + Vector3{0, 0.13f, -0.86f}, 0.13f, CB_BARREL, 10, 6);
    cells.Pin(model, CC_MUZZLE);
    cells.Part(model, "rim", CC_RIM);
    model.AddCapsule(barrel + Vector3{0, 0.11f, -0.68f}, barrel + Vector3{0, 0.12f, -0.74f}, 0.24f, CB_BARREL, 12, 1);
    cells.Pin(model, CC_RIM);
    const std::string stem = (dir / "Cannon000").string();
    return WriteModelFiles(stem, model, bones, mcb) && WriteMotion(stem + ".kgy", bones, 20, &Recoil, mcb);
}

// --- Drago: a horned dragon on four legs, the head at -z ------------------------------------------

enum DragoBone { DB_BODY, DB_NECK, DB_HEAD, DB_TAIL, DB_LEG_FL, DB_LEG_FR, DB_LEG_BL, DB_LEG_BR, DB_WING_L, DB_WING_R,
                 DRAGO_BONE_NUM };
enum DragoCell { DC_SCALES, DC_BELLY, DC_WINGS, DC_HORNS, DC_EYES };
constexpr MonsterCellRow kDragoCells{DRAGO_COLOURS, CANNON_DRAGO_CELL_NUM, DRAGO_CELL_Y};

// Order follows DragoBone; the neck and head chain from the body, and the other bones hang from it
// directly.
std::vector<BoneSpec> DragoBones() {
    return {
        {"body", -1, {0, 1.2f, 0}},
        {"neck", DB_BODY, {0, 0.4f, -0.7f}},
        {"head", DB_NECK, {0, 0.9f, -0.4f}},
        {"tail", DB_BODY, {0, -0.1f, 0.8f}},
        {"legfl", DB_BODY, {0.45f, -0.3f, -0.45f}},
        {"legfr", DB_BODY, {-0.45f, -0.3f, -0.45f}},
        {"legbl", DB_BODY, {0.45f, -0.3f, 0.45f}},
        {"legbr", DB_BODY, {-0.45f, -0.3f, 0.45f}},
        {"wingl", DB_BODY, {0.4f, 0.45f, -0.1f}},
        {"wingr", DB_BODY, {-0.4f, 0.45f, -0.1f}},
    };
}

// The walk: the legs swing in pairs, the head bobs, the tail sways.
void DragoWalk(float f, float len, Pose& p) {
    // At f 10 of 40, s is 1: the front-left and back-right legs turn +0.4, the other pair -0.4,
    // the head 0.1, the tail 0.25 sideways, the wings ±0.1, and the body lifts 0.04.
    const float s = std::sin(Cycle(f, len));
    p.rotation[DB_LEG_FL].x = 0.4f * s;
    p.rotation[DB_LEG_BR].x = 0.4f * s;
    p.rotation[DB_LEG_FR].x = -0.4f * s;
    p.rotation[DB_LEG_BL].x = -0.4f * s;
    p.rotation[DB_HEAD].x = 0.1f * s;
    p.rotation[DB_TAIL].y = 0.25f * s;
    p.rotation[DB_WING_L].z = 0.1f * s;
    p.rotation[DB_WING_R].z = -0.1f * s;
    p.rootOffset.y = 0.04f * std::fabs(s);
}

// The knock-down, played once: it rears, then rolls over onto its side.
void DragoKnockDown(float f, float len, Pose& p) {
    // Squaring t makes the roll start slowly: at t 0.5 the body has rolled 0.35 and dropped 0.35;
    // at t 1 it has rolled 1.4 and dropped 0.7, while the head's sine brings it back to 0.
    const float t = Progress(f, len);
    p.rotation[DB_BODY].z = 1.4f * t * t;
    p.rotation[DB_HEAD].x = -0.6f * std::sin(kPi * t);
    p.rotation[DB_NECK].x = 0.5f * t;
    p.rotation[DB_TAIL].x = 0.4f * t;
    p.rootOffset.y = -0.7f * t;
}

// The stamp: the forequarters rise on the hind legs and slam down.
void DragoStamp(float f, float len, Pose& p) {
    const float t = Progress(f, len);
    // The rise is zero at both ends and 1 in the middle, so the pose returns to rest. At t 0.5 the
    // body pitches -0.5, only the front legs lift (by -0.8), the wings spread ±0.5, and the root
    // rises 0.3.
    const float rise = std::sin(kPi * t);
    p.rotation[DB_BODY].x = -0.5f * rise;
    p.rotation[DB_LEG_FL].x = -0.8f * rise;
    p.rotation[DB_LEG_FR].x = -0.8f * rise;
    p.rotation[DB_HEAD].x = 0.3f * rise;
    p.rotation[DB_WING_L].z = 0.5f * rise;
    p.rotation[DB_WING_R].z = -0.5f * rise;
    p.rootOffset.y = 0.3f * rise;
}

bool WriteDrago(const std::filesystem::path& folder, MCB& mcb) {
    const std::vector<BoneSpec> bones = DragoBones();
    const std::filesystem::path dir = folder / "mons" / "Drago";
    std::filesystem::create_directories(dir);
    // Gives a bone's model-space position, read from this function's bone list.
    const auto at = [&](int bone) { return ModelPosition(bones, bone); };
    ModelBuilder model;
    const MonsterCellRow& cells = kDragoCells;
    cells.Part(model, "scales", DC_SCALES);
    model.AddCapsule(at(DB_BODY) + Vector3{0, 0, -0.45f}, at(DB_BODY) + Vector3{0, 0.05f, 0.45f}, 0.6f, DB_BODY, 14, 4);
    model.AddCapsule(at(DB_NECK), at(DB_HEAD), 0.26f, DB_NECK, 10, 3);
    model.AddSphere(at(DB_HEAD) + Vector3{0, 0.05f, -0.1f}, 0.34f, DB_HEAD, 12, 8);
    model.AddCapsule(at(DB_HEAD) + Vector3{0, -0.02f, -0.2f}, at(DB_HEAD) + Vector3{0, -0.08f, -0.62f}, 0.18f, DB_HEAD, 10, 3);
    model.AddCapsule(at(DB_TAIL), at(DB_TAIL) + Vector3{0, -0.5f, 1.3f}, 0.22f, DB_TAIL, 10, 3);
    for (int leg : {DB_LEG_FL, DB_LEG_FR, DB_LEG_BL, DB_LEG_BR})
        model.AddCapsule(at(leg), at(leg) + Vector3{0, -0.72f, 0}, 0.18f, leg, 8, 3);
    cells.Pin(model, DC_SCALES);
    cells.Part(model, "belly", DC_BELLY);
    model.AddSphere(at(DB_BODY) + Vector3{0, -0.2f, -0.1f}, 0.5f, DB_BODY, 12, 8);
    cells.Pin(model, DC_BELLY);
    cells.Part(model, "wings", DC_WINGS);
    for (int wing : {DB_WING_L, DB_WING_R}) {
        // The left wing extends toward +x and the right toward -x.
        const float side = wing == DB_WING_L ? 1.0f : -1.0f;
        model.AddBox(at(wing) + Vector3{0.45f * side, 0.25f, 0.25f}, {0.9f, 0.08f, 0.8f}, wing);
    }
    cells.Pin(model, DC_WINGS);
    cells.Part(model, "horns", DC_HORNS);
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 root = at(DB_HEAD) + Vector3{0.16f * side, 0.28f, 0.05f};
        model.AddCapsule(root, root + Vector3{0.1f * side, 0.35f, 0.25f}, 0.06f, DB_HEAD, 6, 2);
    }
    // The feet join the horns' part, so they take the horn colour while each stays bound to its
    // own leg bone.
    for (int leg : {DB_LEG_FL, DB_LEG_FR, DB_LEG_BL, DB_LEG_BR})
        model.AddBox(at(leg) + Vector3{0, -0.8f, -0.08f}, {0.3f, 0.12f, 0.4f}, leg);
    cells.Pin(model, DC_HORNS);
    cells.Part(model, "eyes", DC_EYES);
    for (float side : {-1.0f, 1.0f})
        model.AddSphere(at(DB_HEAD) + Vector3{0.2f * side, 0.12f, -0.3f}, 0.07f, DB_HEAD, 6, 4);
    cells.Pin(model, DC_EYES);
    const std::string stem = (dir / "Drago00").string();
    // The model and the walk share the Drago00 stem, while the knock-down and the stamp go to
    // Drago01 and Drago02; the first failure stops the rest.
    return WriteModelFiles(stem, model, bones, mcb) && WriteMotion(stem + ".kgy", bones, 40, &DragoWalk, mcb) &&
           WriteMotion((dir / "Drago01.kgy").string(), bones, 50, &DragoKnockDown, mcb) &&
           WriteMotion((dir / "Drago02.kgy").string(), bones, 14, &DragoStamp, mcb);
}

}  // namespace

void PaintCannonDragoCells(Picture& picture) {
    kCannonCells.Paint(picture);
    kDragoCells.Paint(picture);
}

bool WriteCannonDragoModels(const std::filesystem::path& folder, MCB& mcb) {
    return WriteCannon(folder, mcb) && WriteDrago(folder, mcb);
}

bool WriteCannonDrago(const std::filesystem::path& folder) {
    // A static 2 MiB block, shared by both monsters under one fresh MCB per call.
    alignas(MCB_UNIT_SIZE) static std::byte memory[2u << 20];
    MCB mcb;
    mcb.Init(memory, memory + sizeof memory, 6, 6, 6, 6);
    return WriteCannonDragoModels(folder, mcb);
}

#include "models_turtle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "file_written.h"
#include "models_build.h"
#include "models_skinned.h"
#include "pixel_font.h"
#include "system/tools/geometry_vector.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// --- the sheet -------------------------------------------------------------------------------

enum TurtleSwatch { SKIN, SKIN_DARK, PLASTRON, RIM, EYE, CLAW, SWATCH_NUM };
constexpr std::uint32_t kSwatchColours[SWATCH_NUM] = {0xFF7FA848, 0xFF50702C, 0xFFE2CC80,
                                                      0xFF4A3418, 0xFF141008, 0xFFE8E0C8};
constexpr std::uint32_t SEAM = 0xFF2E2010;
constexpr std::uint32_t kPlateColours[2] = {0xFF8C6A28, 0xFF76561E};
constexpr std::uint32_t PLATE_RING = 0xFFA8843C;
constexpr std::uint32_t PLATE_CORE = 0xFF5E4416;
constexpr int PLATE_COLUMNS = 8, PLATE_ROWS = 4;

// The middle of swatch n as a texture coordinate.
void PinSwatch(ModelBuilder& model, int n) {
    const float size = static_cast<float>(TURTLE_SHEET_SIZE);
    model.PinPartUv((TURTLE_SHEET_X0 + TURTLE_SWATCH * n + TURTLE_SWATCH / 2.0f) / size,
                    (TURTLE_SWATCH_Y + TURTLE_SWATCH / 2.0f) / size);
}

// One plate: a seam round it, its colour, a lighter growth ring and a dark core.
void PaintPlate(Picture& picture, int x0, int y0, int w, int h, std::uint32_t colour) {
    const auto fill = [&](int x, int y, int fw, int fh, std::uint32_t c) {
        // Plates of the shifted rows wrap round the region's right edge onto its left.
        for (int yy = y; yy < y + fh; ++yy)
            for (int xx = x; xx < x + fw; ++xx) {
                const int wrapped = TURTLE_SHEET_X0 + (xx - TURTLE_SHEET_X0) % (TURTLE_SHEET_X1 - TURTLE_SHEET_X0);
                picture.Put(wrapped, yy, c);
            }
    };
    fill(x0, y0, w, h, SEAM);
    fill(x0 + 1, y0 + 2, w - 2, h - 4, colour);
    fill(x0 + 3, y0 + 6, w - 6, h - 12, PLATE_RING);
    fill(x0 + 4, y0 + 8, w - 8, h - 16, colour);
    fill(x0 + 6, y0 + 12, w - 12, h - 24, PLATE_CORE);
}

// --- the model -------------------------------------------------------------------------------

const BoneSpec kBones[TURTLE_BONE_NUM] = {
    {"body", -1, {0, 0.14f, 0}},
    {"head", TURTLE_BODY, {0, 0.02f, -0.40f}},
    {"tail", TURTLE_BODY, {0, -0.02f, 0.42f}},
    {"legfl", TURTLE_BODY, {0.26f, -0.04f, -0.22f}},
    {"legfr", TURTLE_BODY, {-0.26f, -0.04f, -0.22f}},
    {"legbl", TURTLE_BODY, {0.26f, -0.04f, 0.24f}},
    {"legbr", TURTLE_BODY, {-0.26f, -0.04f, 0.24f}},
};

// The shell: a sphere pressed into a dome over an almost flat belly.
constexpr Vector3 SHELL_RADII{0.36f, 0.27f, 0.45f};
constexpr float BELLY_DEPTH = 0.05f;
constexpr int SHELL_SLICES = 16, SHELL_STACKS = 12;

const std::vector<BoneSpec> kSpec(std::begin(kBones), std::end(kBones));

Vector3 ModelPosition(int bone) { return ::ModelPosition(kSpec, bone); }

// The parts; the shell first, so that its vertices are those of material 0.
void BuildTurtle(ModelBuilder& model) {
    const Vector3 body = ModelPosition(TURTLE_BODY), head = ModelPosition(TURTLE_HEAD), tail = ModelPosition(TURTLE_TAIL);
    model.BeginPart("shell", 0xFFFFFFFF);
    model.AddSphere(body, 1.0f, TURTLE_BODY, SHELL_SLICES, SHELL_STACKS);

    model.BeginPart("skin", kSwatchColours[SKIN]);
    model.AddCapsule(head, head + Vector3{0, 0.03f, -0.10f}, 0.06f, TURTLE_HEAD, 8, 2);
    model.AddSphere(head + Vector3{0, 0.05f, -0.16f}, 0.085f, TURTLE_HEAD, 10, 8);
    for (int leg = TURTLE_LEG_FL; leg <= TURTLE_LEG_BR; ++leg) {
        const Vector3 hip = ModelPosition(leg);
        const float side = hip.x > 0 ? 1.0f : -1.0f;
        model.AddCapsule(hip, hip + Vector3{0.05f * side, -0.045f, 0}, 0.055f, leg, 8, 2);
    }
    model.AddCapsule(tail, tail + Vector3{0, -0.04f, 0.10f}, 0.03f, TURTLE_TAIL, 6, 2);
    PinSwatch(model, SKIN);

    model.BeginPart("claws", kSwatchColours[CLAW]);
    for (int leg = TURTLE_LEG_FL; leg <= TURTLE_LEG_BR; ++leg) {
        const Vector3 hip = ModelPosition(leg);
        const float side = hip.x > 0 ? 1.0f : -1.0f;
        for (float toe : {-0.03f, 0.0f, 0.03f})
            model.AddBox(hip + Vector3{0.05f * side + toe, -0.09f, -0.05f}, {0.015f, 0.02f, 0.03f}, leg);
    }
    PinSwatch(model, CLAW);

    model.BeginPart("eyes", kSwatchColours[EYE]);
    for (float side : {-1.0f, 1.0f})
        model.AddBox(head + Vector3{0.06f * side, 0.08f, -0.20f}, {0.03f, 0.03f, 0.03f}, TURTLE_HEAD);
    PinSwatch(model, EYE);
}

// Presses the unit sphere of material 0 into the shell: the upper half a dome sampling the plates
// round it, the equator the rim's strip, the lower half a shallow belly sampling the plastron's
// strip. Normals follow the new shape.
void ShapeShell(MeshItem& item, const BuiltPart& shell) {
    constexpr float EQUATOR = 1e-3f;
    const Vector3 centre = ModelPosition(TURTLE_BODY);
    const float size = static_cast<float>(TURTLE_SHEET_SIZE);
    // One texel in from the region's edges, so that filtering never reaches the neighbour's cells.
    const float u0 = (TURTLE_SHEET_X0 + 1) / size, u1 = (TURTLE_SHEET_X1 - 1) / size;
    for (int i = shell.firstVertex; i < shell.firstVertex + shell.vertexCount; ++i) {
        MeshVertex& v = item.pVertices[i];
        const Vector3 unit = v.position - centre;
        const bool upper = unit.y > -EQUATOR;
        const Vector3 radii{SHELL_RADII.x, upper ? SHELL_RADII.y : BELLY_DEPTH, SHELL_RADII.z};
        v.position = centre + Vector3{unit.x * radii.x, unit.y * radii.y, unit.z * radii.z};
        v.normal = Normalized(Vector3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z});
        v.u = u0 + (u1 - u0) * v.u;
        if (std::fabs(unit.y) < EQUATOR)
            v.v = (TURTLE_RIM_Y + 4.0f) / size;
        else if (upper)
            v.v = (TURTLE_PLATES_Y1 - 1.0f) / size * std::min(1.0f, 2.0f * v.v);
        else
            v.v = (TURTLE_PLASTRON_Y + 4.0f) / size;
    }
}

// The shell of material 0 pressed into shape before the mesh is written.
void ShapeTurtleShell(MeshFile& mesh, const ModelBuilder& model) { ShapeShell(*mesh.Get(0), model.Parts()[0]); }

// --- the motions -----------------------------------------------------------------------------

// A bone's pose: moved from its rest position, turned (Euler radians) and scaled.
struct BonePose {
    Vector3 offset;
    Vector3 rotation;
    Vector3 scale{1, 1, 1};
};
using TurtlePose = BonePose[TURTLE_BONE_NUM];
using TurtlePoseFunction = void (*)(float t, TurtlePose& pose);  // t from 0 to 1 over the motion

// The legs swing in diagonal pairs (front left with back right) and lift as they swing forward;
// the head sways and the shell rocks a little. The last key equals the first.
void WalkPose(float t, TurtlePose& pose) {
    const float a = 2.0f * kPi * t, s = std::sin(a);
    const float pairSwing[4] = {s, -s, -s, s};
    for (int leg = 0; leg < 4; ++leg) {
        BonePose& p = pose[TURTLE_LEG_FL + leg];
        p.rotation.x = 0.45f * pairSwing[leg];
        p.offset.y = 0.025f * std::fmax(0.0f, pairSwing[leg]);
    }
    pose[TURTLE_HEAD].rotation.y = 0.18f * std::sin(a);
    pose[TURTLE_HEAD].offset.z = -0.015f * std::fabs(std::cos(a));
    pose[TURTLE_TAIL].rotation.y = 0.3f * std::sin(a);
    pose[TURTLE_BODY].rotation.z = 0.035f * std::sin(a);
    pose[TURTLE_BODY].offset.y = 0.008f * std::fabs(std::sin(a));
}

// Head, legs and tail slide in under the shell and shrink there, easing in.
void WithdrawPose(float t, TurtlePose& pose) {
    const float e = t * t * (3.0f - 2.0f * t);
    pose[TURTLE_HEAD].offset = Vector3{0, -0.03f, 0.24f} * e;
    pose[TURTLE_HEAD].scale = Vector3{1, 1, 1} * (1.0f - 0.25f * e);
    pose[TURTLE_TAIL].offset = Vector3{0, 0.0f, -0.12f} * e;
    for (int leg = TURTLE_LEG_FL; leg <= TURTLE_LEG_BR; ++leg) {
        const Vector3 hip = kBones[leg].position;
        pose[leg].offset = Vector3{-0.45f * hip.x, 0.05f, -0.3f * hip.z} * e;
        pose[leg].scale = Vector3{1, 1, 1} * (1.0f - 0.45f * e);
    }
    pose[TURTLE_BODY].offset.y = -0.05f * e;  // the shell settles onto the ground
}

// A motion of `length` frames with a key every second frame.
bool WriteMotion(const std::string& path, int length, TurtlePoseFunction posed, MCB& mcb) {
    const int keyCount = length / 2 + 1;
    KeyFile keys;
    bool ok = CreateKeyFile(keys, TURTLE_BONE_NUM, length, mcb) == 1;
    for (int b = 0; ok && b < TURTLE_BONE_NUM; ++b) ok = keys.pTracks[b].Create(keyCount, mcb) == keyCount;
    for (int k = 0; ok && k < keyCount; ++k) {
        const int frame = std::min(k * 2, length);
        TurtlePose pose{};
        posed(static_cast<float>(frame) / static_cast<float>(length), pose);
        for (int b = 0; b < TURTLE_BONE_NUM; ++b) {
            MotionKey& key = *keys.pTracks[b].Get(k);
            key.time = static_cast<float>(frame);
            key.translation = kBones[b].position + pose[b].offset;
            key.rotation = pose[b].rotation;
            key.scale = pose[b].scale;
        }
    }
    ok = ok && Saved(SaveKeyFile(keys, path.c_str()), path);
    ReleaseKeyFile(keys, mcb);
    return ok;
}

}  // namespace

void PaintTurtleCells(Picture& picture) {
    const int width = TURTLE_SHEET_X1 - TURTLE_SHEET_X0;
    picture.Fill(TURTLE_SHEET_X0, 0, width, picture.height, SEAM);
    const int plateW = width / PLATE_COLUMNS, plateH = TURTLE_PLATES_Y1 / PLATE_ROWS;
    for (int row = 0; row < PLATE_ROWS; ++row)
        for (int column = 0; column < PLATE_COLUMNS; ++column)
            PaintPlate(picture, TURTLE_SHEET_X0 + column * plateW + (row % 2) * plateW / 2, row * plateH, plateW, plateH,
                       kPlateColours[(row + column) % 2]);
    picture.Fill(TURTLE_SHEET_X0, TURTLE_RIM_Y, width, TURTLE_PLASTRON_Y - TURTLE_RIM_Y, kSwatchColours[RIM]);
    picture.Fill(TURTLE_SHEET_X0, TURTLE_PLASTRON_Y, width, TURTLE_SWATCH_Y - TURTLE_PLASTRON_Y, kSwatchColours[PLASTRON]);
    for (int n = 0; n < SWATCH_NUM; ++n)
        picture.Fill(TURTLE_SHEET_X0 + n * TURTLE_SWATCH, TURTLE_SWATCH_Y, TURTLE_SWATCH, TURTLE_SWATCH, kSwatchColours[n]);
}

bool WriteTurtleModels(const std::filesystem::path& folder, MCB& mcb) {
    std::filesystem::create_directories(folder / TURTLE_FOLDER);
    ModelBuilder model;
    BuildTurtle(model);
    return WriteModelFiles((folder / TURTLE_BASE).string(), model, kSpec, mcb, &ShapeTurtleShell) &&
           WriteMotion((folder / TURTLE_WALK_MOTION).string(), TURTLE_WALK_LENGTH, &WalkPose, mcb) &&
           WriteMotion((folder / TURTLE_WITHDRAW_MOTION).string(), TURTLE_WITHDRAW_LENGTH, &WithdrawPose, mcb);
}

bool WriteTurtle(const std::filesystem::path& folder) {
    alignas(MCB_UNIT_SIZE) static std::byte memory[1u << 20];
    MCB mcb;
    mcb.Init(memory, memory + sizeof memory, 6, 6, 6, 6);
    return WriteTurtleModels(folder, mcb);
}

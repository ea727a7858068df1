/*
 * Builds two snail monsters from one five-bone skeleton scaled per kind, writes each kind's model
 * files with a crawl and a withdrawal motion, and paints their colour cells. WriteSnailSet adds
 * the parts to a ModelBuilder in body, shell, spiral and eyes order. Each part is opened by the
 * cell row's Part and closed by its Pin, and the shapes are placed at model-space bone positions.
 * The poses fill only the rotations and root offset that the shared motion writer turns into keys.
 * WriteSnails hands the writer a static buffer as its MCB memory.
 */
#include "models_snails.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "models_build.h"
#include "models_monsters.h"
#include "models_skinned.h"
#include "pixel_font.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One skeleton for both kinds, scaled: the foot along z (the head at +z, which the unturned
// placing shows facing south), the shell on its back, the head with two stalks.
enum SnailBone { SB_FOOT, SB_SHELL, SB_HEAD, SB_STALK_L, SB_STALK_R, SNAIL_BONE_NUM };

// Every offset is multiplied by s, so the JellySnail at 2.6 is the same skeleton 2.6 times larger.
std::vector<BoneSpec> SnailBones(float s) {
    return {
        {"foot", -1, {0, 0.08f * s, 0}},
        {"shell", SB_FOOT, {0, 0.14f * s, -0.04f * s}},
        {"head", SB_FOOT, {0, 0.06f * s, 0.2f * s}},
        {"stalkl", SB_HEAD, {0.04f * s, 0.06f * s, 0.02f * s}},
        {"stalkr", SB_HEAD, {-0.04f * s, 0.06f * s, 0.02f * s}},
    };
}

struct SnailLook {
    const char* folder;
    const char* stem;
    float scale;
    MonsterCellRow cells;  // body, shell, spiral, eyes
};

constexpr SnailLook kJellySnail{"JellySnail", "JellySnail", 2.6f,
                                {JELLYSNAIL_COLOURS, SNAIL_CELL_NUM, SNAIL_CELL_Y, SNAIL_CELL_NUM}};
constexpr SnailLook kSnail{"snail", "snail", 1.0f, {SNAIL_COLOURS, SNAIL_CELL_NUM, SNAIL_CELL_Y}};

enum SnailPart { SP_BODY, SP_SHELL, SP_SPIRAL, SP_EYES };

// Maps frame 0..length to 0..2π, so the last key (frame equal to length) repeats the first and the
// crawl loops.
float Cycle(float frame, float length) { return 2.0f * kPi * frame / length; }

// The crawl: the foot swells and the head bobs forward, the stalks sway.
void Crawl(float f, float len, Pose& p) {
    // At frame 10 of 40, s = 1: head 0.15, shell 0.06, left stalk -0.05, right stalk 0.05, lift
    // 0.01; fabs lifts the root twice per cycle.
    const float s = std::sin(Cycle(f, len));
    p.rotation[SB_HEAD].x = 0.15f * s;
    p.rotation[SB_SHELL].z = 0.06f * s;
    p.rotation[SB_STALK_L].z = -0.25f + 0.2f * s;
    p.rotation[SB_STALK_R].z = 0.25f - 0.2f * s;
    p.rootOffset.y = 0.01f * std::fabs(s);
}

// The withdrawal, played once: the head bends down under the shell, the stalks fold back and the
// whole sinks a little.
void Withdraw(float f, float len, Pose& p) {
    // Runs linearly from 0 to 1; a zero length gives the end pose.
    const float t = len > 0.0f ? f / len : 1.0f;
    p.rotation[SB_HEAD].x = 1.3f * t;
    p.rotation[SB_STALK_L].x = -1.4f * t;
    p.rotation[SB_STALK_R].x = -1.4f * t;
    p.rotation[SB_SHELL].x = -0.25f * t;
    // At frame 20 of 20 the head is turned 1.3 radians and the whole is 0.03 lower.
    p.rootOffset.y = -0.03f * t;
}

bool WriteSnailSet(const std::filesystem::path& folder, const SnailLook& look, MCB& mcb) {
    const float s = look.scale;
    const std::vector<BoneSpec> bones = SnailBones(s);
    const std::filesystem::path dir = folder / "mons" / look.folder;
    // The folder must exist before the files are saved into it.
    std::filesystem::create_directories(dir);
    const Vector3 foot = ModelPosition(bones, SB_FOOT), shell = ModelPosition(bones, SB_SHELL);
    const Vector3 head = ModelPosition(bones, SB_HEAD);
    ModelBuilder model;
    look.cells.Part(model, "body", SP_BODY);
    model.AddCapsule(foot + Vector3{0, -0.02f * s, -0.2f * s}, foot + Vector3{0, -0.02f * s, 0.16f * s}, 0.07f * s, SB_FOOT,
                     10, 3);
    model.AddSphere(head, 0.075f * s, SB_HEAD, 10, 6);
    for (int stalk : {SB_STALK_L, SB_STALK_R}) {
        const Vector3 root = ModelPosition(bones, stalk);
        // The left stalk leans toward +x, the right is mirrored.
        const float side = stalk == SB_STALK_L ? 1.0f : -1.0f;
        // The stalk capsule reaches 0.09s up; the eye sphere below is centred 0.1s up on the same
        // lean, at its tip.
        model.AddCapsule(root, root + Vector3{0.025f * side * s, 0.09f * s, 0.02f * s}, 0.014f * s, stalk, 5, 1);
    }
    look.cells.Pin(model, SP_BODY);
    look.cells.Part(model, "shell", SP_SHELL);
    model.AddSphere(shell, 0.14f * s, SB_SHELL, 14, 10);
    look.cells.Pin(model, SP_SHELL);
    look.cells.Part(model, "spiral", SP_SPIRAL);
    // A coil on each side of the shell: beads winding inwards round the shell's side.
    for (float side : {-1.0f, 1.0f}) {
        // Each bead turns 0.8 radians further and its radius shrinks by 0.8: bead 0 sits 0.11s
        // behind the shell's centre, bead 8 about 0.018s out after 6.4 radians, just over one
        // turn.
        for (int i = 0; i < 9; ++i) {
            const float a = 0.8f * static_cast<float>(i);
            const float r = 0.11f * s * std::pow(0.8f, static_cast<float>(i));
            model.AddSphere(shell + Vector3{0.12f * side * s, r * std::sin(a), r * std::cos(a)}, 0.022f * s, SB_SHELL, 6, 4);
        }
    }
    look.cells.Pin(model, SP_SPIRAL);
    look.cells.Part(model, "eyes", SP_EYES);
    for (int stalk : {SB_STALK_L, SB_STALK_R}) {
        const Vector3 root = ModelPosition(bones, stalk);
        const float side = stalk == SB_STALK_L ? 1.0f : -1.0f;
        model.AddSphere(root + Vector3{0.025f * side * s, 0.1f * s, 0.02f * s}, 0.022f * s, stalk, 6, 4);
    }
    look.cells.Pin(model, SP_EYES);
    // Model files are stem + "00" with their suffixes, motion 0 is stem + "00.kgy", motion 1 stem
    // + "01.kgy".
    const std::string base = (dir / (std::string(look.stem) + "00")).string();
    // A 40-frame crawl and a 20-frame withdrawal; a failure stops the later writes.
    return WriteModelFiles(base, model, bones, mcb) && WriteMotion(base + ".kgy", bones, 40, &Crawl, mcb) &&
           WriteMotion((dir / (std::string(look.stem) + "01.kgy")).string(), bones, 20, &Withdraw, mcb);
}

}  // namespace

void PaintSnailCells(Picture& picture) {
    kSnail.cells.Paint(picture);
    kJellySnail.cells.Paint(picture);
}

bool WriteSnailModels(const std::filesystem::path& folder, MCB& mcb) {
    // The JellySnail is written first; if it fails, the Snail is not attempted.
    return WriteSnailSet(folder, kJellySnail, mcb) && WriteSnailSet(folder, kSnail, mcb);
}

bool WriteSnails(const std::filesystem::path& folder) {
    // 2 MiB (2u << 20 bytes) aligned to MCB_UNIT_SIZE; being static, the same buffer serves every
    // call.
    alignas(MCB_UNIT_SIZE) static std::byte memory[2u << 20];
    MCB mcb;
    mcb.Init(memory, memory + sizeof memory, 6, 6, 6, 6);
    return WriteSnailModels(folder, mcb);
}

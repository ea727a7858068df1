/*
 * Writes three assets of the sample world into `folder`: the two-item eye mesh, Brumbo's skinned
 * model with four motions, and his hit sound. BuildEye makes each eye as a ball whose triangles
 * are coloured by their angle from the model's front, and WriteBigEye stores both balls as the two
 * items of one mesh file. WriteBrumboModel builds Brumbo part by part on the bones of
 * kBrumboBones. WriteBrumbo then bakes the pose functions Run, Walk, Bow and Down into motion
 * files with WriteMotion, which hands each one a frame and the motion's length. WriteEyesAndBrumbo
 * owns the MCB arena that both model writers allocate from, and it runs the writers in order,
 * stopping at the first one that fails.
 */
#include "models_eyes_brumbo.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

#include "audio_wav.h"
#include "file_written.h"
#include "models_build.h"
#include "models_skinned.h"
#include "system/tools/geometry_vector.h"
#include "xgy/mesh.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// --- the eyes ---------------------------------------------------------------------------------

// The colours come from the monsters' sheet (an eye's sprite draws its texture only): every
// vertex samples the middle of one of the Zel's cells in the sheet's top row, read there and not
// painted; the vertex colours repeat them for the passes that use them.
enum ZelCellOfSheet { CELL_GREEN = 2, CELL_BROWN = 3, CELL_WHITE = 4, CELL_DARK = 5, CELL_RED = 6 };
// One colour region of an eye: `cell` picks the sheet cell whose middle the texture coordinates
// sample, and `colour` is written into the vertices.
struct EyePart {
    int cell;
    std::uint32_t colour;
};
// `lid` is used only when BuildEye is called with lid true, so the small eye's lid entry is never
// drawn.
struct EyeLook {
    EyePart white, iris, pupil, lid;
};
constexpr EyePart WHITE{CELL_WHITE, 0xFFF8F8E8}, RED{CELL_RED, 0xFFB03030}, DARK{CELL_DARK, 0xFF201810},
    GREEN{CELL_GREEN, 0xFF2E6E28}, BROWN{CELL_BROWN, 0xFF7A5230};

// A ball of `radius` whose triangles take the part of their middle's angle from -z (the models'
// front, which the game turns to the facing by half a turn): pupil, iris,
// white; with a lid, the cap above y = 0.55 r behind the iris is skin. Each triangle has vertices
// of its own, so no texture coordinate is interpolated across another cell.
MeshItemLists BuildEye(float radius, const EyeLook& look, bool lid) {
    // With 24 slices and 16 stacks, each pole row loses one triangle per slice, which leaves 16 *
    // 24 * 2 - 48 = 720 triangles with three vertices each.
    constexpr int SLICES = 24, STACKS = 16;
    // Returns a unit vector: i = 0 is +y and i = STACKS is -y, while j = SLICES gives the same
    // direction as j = 0, so the band closes. For example, i = 8 and j = 12 give (0, 0, -1), which
    // is the front.
    const auto normal = [](int i, int j) {
        const float theta = kPi * static_cast<float>(i) / STACKS;  // from +y down to -y
        const float phi = 2.0f * kPi * static_cast<float>(j) / SLICES;
        return Vector3{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
    };
    MeshItemLists eye;
    const auto triangle = [&](Vector3 a, Vector3 b, Vector3 c) {
        const Vector3 mid = Normalized(a + b + c);
        // The angle in radians between the triangle's middle and -z, with the cosine clamped so
        // that rounding past ±1 cannot make acos return NaN.
        const float front = std::acos(std::fmax(-1.0f, std::fmin(1.0f, -mid.z)));
        EyePart part = front < 0.3f ? look.pupil : front < 0.62f ? look.iris : look.white;
        // The lid only takes over triangles that are outside the iris and pupil, so a lid never
        // hides the iris.
        if (lid && mid.y > 0.55f && front >= 0.62f) part = look.lid;
        const float u = EyeCellU(part.cell);
        eye.Triangle(eye.Add(a * radius, a, part.colour, u, EYE_SHEET_V), eye.Add(b * radius, b, part.colour, u, EYE_SHEET_V),
                     eye.Add(c * radius, c, part.colour, u, EYE_SHEET_V));
    };
    for (int i = 0; i < STACKS; ++i)
        for (int j = 0; j < SLICES; ++j) {
            const Vector3 a = normal(i, j), b = normal(i + 1, j), c = normal(i, j + 1), d = normal(i + 1, j + 1);
            // In the top row both a and c lie on the +y pole, which would make this triangle
            // degenerate, so it is skipped.
            if (i > 0) triangle(a, b, c);
            // In the bottom row both b and d lie on the -y pole, so the second triangle is skipped
            // there.
            if (i + 1 < STACKS) triangle(c, b, d);
        }
    return eye;
}

bool WriteBigEye(const std::filesystem::path& folder, MCB& mcb) {
    std::filesystem::create_directories(folder / "mons" / "BigEye");
    const MeshItemLists big = BuildEye(0.5f, {WHITE, GREEN, DARK, BROWN}, true);
    const MeshItemLists small = BuildEye(0.25f, {WHITE, RED, DARK, WHITE}, false);
    MeshFile mesh;
    // Create must report exactly two items. The && chain stops storing as soon as one step fails.
    bool ok = mesh.Create(2, mcb) == 2 && StoreMeshItem(*mesh.Get(0), big.vertices, big.indices, mcb) &&
              StoreMeshItem(*mesh.Get(1), small.vertices, small.indices, mcb);
    const std::filesystem::path path = folder / BIGEYE_MESH_FILE;
    ok = ok && Saved(SaveMeshFile(mesh, path.string().c_str()), path);
    // Runs whether or not the save succeeded, so the mesh's memory always goes back to the MCB.
    mesh.Release(mcb);
    return ok;
}

// --- Brumbo -----------------------------------------------------------------------------------

enum BrumboBone { BB_HIPS, BB_CHEST, BB_HEAD, BB_ARM_L, BB_ARM_R, BB_LEG_L, BB_LEG_R, BB_KNEE_L, BB_KNEE_R, BRUMBO_BONE_NUM };
// The order of this list must match BrumboBone. Each parent comes before its children, and each
// position is the offset from the parent's joint.
const std::vector<BoneSpec> kBrumboBones = {
    {"hips", -1, {0, 0.9f, 0}},          {"chest", BB_HIPS, {0, 0.3f, 0}},     {"head", BB_CHEST, {0, 0.42f, 0}},
    {"arml", BB_CHEST, {0.3f, 0.3f, 0}}, {"armr", BB_CHEST, {-0.3f, 0.3f, 0}}, {"legl", BB_HIPS, {0.13f, -0.05f, 0}},
    {"legr", BB_HIPS, {-0.13f, -0.05f, 0}}, {"kneel", BB_LEG_L, {0, -0.42f, 0}}, {"kneer", BB_LEG_R, {0, -0.42f, 0}},
};
// Multiplying z offsets by FRONT puts them on the side he faces. In rotations it fixes the sign,
// so for example a bow tips him toward -z.
constexpr float FRONT = -1.0f;  // he faces -z, as the people do

constexpr std::uint32_t SKIN = 0xFFD8A070, VEST = 0xFF7A4A24, TROUSERS = 0xFF2C4A8A, BOOTS = 0xFF3A2A1A,
                        HAIR = 0xFF181010, BELT = 0xFF4A3020;

// Each BeginPart opens a new material, and the shapes that follow belong to it until the next one
// opens. That is why the leg capsules fall under the trousers and the head, arms and neck fall
// under the skin.
bool WriteBrumboModel(const std::filesystem::path& dir, MCB& mcb) {
    const Vector3 hips = ModelPosition(kBrumboBones, BB_HIPS), chest = ModelPosition(kBrumboBones, BB_CHEST);
    const Vector3 head = ModelPosition(kBrumboBones, BB_HEAD);
    ModelBuilder model;
    model.BeginPart("vest", VEST);
    model.AddBox(chest + Vector3{0, 0.08f, 0}, {0.56f, 0.5f, 0.34f}, BB_CHEST);
    model.BeginPart("belt", BELT);
    model.AddBox(hips + Vector3{0, 0.12f, 0}, {0.5f, 0.1f, 0.32f}, BB_HIPS);
    model.BeginPart("trousers", TROUSERS);
    model.AddBox(hips + Vector3{0, 0.0f, 0}, {0.46f, 0.2f, 0.3f}, BB_HIPS);
    for (int leg : {BB_LEG_L, BB_LEG_R}) {
        // leg + 2 is the knee bone of the same side: BB_LEG_L (5) gives BB_KNEE_L (7), and
        // BB_LEG_R (6) gives BB_KNEE_R (8). Reordering the enum would break this.
        const Vector3 hip = ModelPosition(kBrumboBones, leg), knee = ModelPosition(kBrumboBones, leg + 2);
        model.AddCapsule(hip, knee, 0.1f, leg, 8, 2);
        // The shin runs 0.36 below the knee joint and is bound to the knee bone, so it follows the
        // knee's bend.
        model.AddCapsule(knee, knee + Vector3{0, -0.36f, 0}, 0.085f, leg + 2, 8, 2);
    }
    model.BeginPart("boots", BOOTS);
    for (int knee : {BB_KNEE_L, BB_KNEE_R})
        model.AddBox(ModelPosition(kBrumboBones, knee) + Vector3{0, -0.42f, 0.05f * FRONT}, {0.14f, 0.1f, 0.26f}, knee);
    model.BeginPart("skin", SKIN);
    model.AddSphere(head + Vector3{0, 0.1f, 0}, 0.17f, BB_HEAD, 14, 10);
    for (int arm : {BB_ARM_L, BB_ARM_R}) {
        const Vector3 shoulder = ModelPosition(kBrumboBones, arm);
        // The hand end is moved 0.04 outward on the arm's own side (+x for the left arm, -x for
        // the right) so the arms hang slightly apart from the body.
        model.AddCapsule(shoulder, shoulder + Vector3{0.04f * (arm == BB_ARM_L ? 1.0f : -1.0f), -0.55f, 0}, 0.075f, arm, 8, 2);
    }
    model.AddSphere(chest + Vector3{0, 0.36f, 0}, 0.08f, BB_CHEST, 8, 4);  // the neck
    model.BeginPart("moustache", HAIR);
    model.AddBox(head + Vector3{0, 0.05f, 0.16f * FRONT}, {0.16f, 0.035f, 0.04f}, BB_HEAD);
    for (float side : {-1.0f, 1.0f}) model.AddSphere(head + Vector3{0.06f * side, 0.14f, 0.155f * FRONT}, 0.022f, BB_HEAD, 6, 4);
    // The model files share the base name "brumbo_土下座" with the bow motion.
    return WriteModelFiles((dir / "brumbo_土下座").string(), model, kBrumboBones, mcb);
}

// Turns frame f of a len-frame motion into a phase; for example, f = len / 4 gives π/2.
float Cycle(float f, float len) { return 2.0f * kPi * f / len; }

// Running: long strides, arms swinging against the legs, leaning into it.
void Run(float f, float len, Pose& p) {
    const float s = std::sin(Cycle(f, len));
    p.rotation[BB_LEG_L].x = 0.8f * s;
    p.rotation[BB_LEG_R].x = -0.8f * s;
    // Each knee bends only while its leg swings back: at s = -1 the left knee takes -0.6 and the
    // right knee 0.
    p.rotation[BB_KNEE_L].x = -0.6f * std::fmax(0.0f, -s);
    p.rotation[BB_KNEE_R].x = -0.6f * std::fmax(0.0f, s);
    p.rotation[BB_ARM_L].x = -0.7f * s;
    p.rotation[BB_ARM_R].x = 0.7f * s;
    p.rotation[BB_CHEST].x = -0.25f * FRONT;
    // |cos| makes the body bounce twice a cycle: it is 0.05 high at f = 0 and at len / 2, and 0 at
    // len / 4.
    p.rootOffset.y = 0.05f * std::fabs(std::cos(Cycle(f, len)));
}

void Walk(float f, float len, Pose& p) {
    // This is the run at half the swing, with no knee bend, no lean and a bounce of 0.02.
    const float s = std::sin(Cycle(f, len));
    p.rotation[BB_LEG_L].x = 0.4f * s;
    p.rotation[BB_LEG_R].x = -0.4f * s;
    p.rotation[BB_ARM_L].x = -0.35f * s;
    p.rotation[BB_ARM_R].x = 0.35f * s;
    p.rootOffset.y = 0.02f * std::fabs(std::cos(Cycle(f, len)));
}

// The deep kneeling bow: knees on the ground, body folded forward over them, hands flat before his
// head, bobbing down and up.
void Bow(float f, float len, Pose& p) {
    // bob rises from 0 at f = 0 to 1 at len / 2 and falls back to 0 at len, so the chest folds
    // between 1.1 and 1.45.
    const float bob = 0.5f - 0.5f * std::cos(Cycle(f, len));
    p.rootOffset.y = -0.62f;
    p.rotation[BB_LEG_L].x = p.rotation[BB_LEG_R].x = 1.4f * FRONT;
    p.rotation[BB_KNEE_L].x = p.rotation[BB_KNEE_R].x = 2.6f * FRONT;
    p.rotation[BB_CHEST].x = -(1.1f + 0.35f * bob) * FRONT;
    p.rotation[BB_HEAD].x = -0.3f * FRONT;
    p.rotation[BB_ARM_L].x = p.rotation[BB_ARM_R].x = -1.4f * FRONT;
}

// Knocked back: thrown onto his back and up again by the end.
void Down(float f, float len, Pose& p) {
    // Half a sine wave: 0 at the start, 1 at len / 2 and 0 again at the end, so he stands back up
    // by the last frame. At the middle the hips are at -1.3 and the root is 0.55 lower.
    const float t = std::sin(kPi * f / len);
    p.rotation[BB_HIPS].x = 1.3f * t * FRONT;
    p.rootOffset.y = -0.55f * t;
    p.rotation[BB_ARM_L].z = 1.0f * t;
    p.rotation[BB_ARM_R].z = -1.0f * t;
    p.rotation[BB_LEG_L].x = p.rotation[BB_LEG_R].x = -0.6f * t * FRONT;
}

bool WriteBrumbo(const std::filesystem::path& folder, MCB& mcb) {
    const std::filesystem::path dir = folder / "chr" / "Brumbo";
    std::filesystem::create_directories(dir);
    // The frame counts are 24 for the run, 40 for the walk, 60 for the bow and 40 for the down.
    // The model is written first, and the first failure skips the rest.
    return WriteBrumboModel(dir, mcb) && WriteMotion((dir / "brumbo_走る.kgy").string(), kBrumboBones, 24, &Run, mcb) &&
           WriteMotion((dir / "brumbo_歩く.kgy").string(), kBrumboBones, 40, &Walk, mcb) &&
           WriteMotion((dir / "brumbo_土下座.kgy").string(), kBrumboBones, 60, &Bow, mcb) &&
           WriteMotion((dir / "brumbo_ダウン01.kgy").string(), kBrumboBones, 40, &Down, mcb);
}

// A thump under a grunt falling from 220 to 110 Hz.
bool WriteHitSound(const std::filesystem::path& folder) {
    constexpr float SECONDS = 0.35f;
    // 0.35 s of samples, for example 15435 at 44100 Hz.
    const int count = static_cast<int>(SECONDS * WAV_SAMPLE_RATE);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    // The seed is fixed, so every run writes the same noise.
    std::uint32_t random = 45u * 2654435761u + 1u;
    float low = 0.0f, phase = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        // A linear congruential step with the well-known 1664525 / 1013904223 constants. The next
        // line maps its top 24 bits to [-1, 1).
        random = random * 1664525u + 1013904223u;
        const float white = static_cast<float>(random >> 8) / 8388608.0f - 1.0f;
        // A one-pole low-pass that turns the white noise into the low thump.
        low += 0.05f * (white - low);
        // The phase advances by the current frequency, which slides from 220 Hz at t = 0 to 110 Hz
        // at t = 1.
        phase += 2.0f * kPi * (220.0f - 110.0f * t) / WAV_SAMPLE_RATE;
        const float voice = 0.5f * std::sin(phase) + 0.2f * std::sin(2.0f * phase) + 0.1f * std::sin(3.0f * phase);
        // The noise dies fast (its factor is exp(-14) at the end). The voice fades more slowly and
        // ramps in over the first 1/20 of the sound, about 17 ms.
        const float value = 3.0f * low * std::exp(-14.0f * t) + voice * std::exp(-3.0f * t) * std::fmin(1.0f, t * 20.0f);
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::fmax(-1.0f, std::fmin(1.0f, 0.8f * value * (1.0f - t))) * 32767.0f);
    }
    char name[32];
    // %02d pads with a zero, so the sound number 45 becomes "sound/se45.wav".
    std::snprintf(name, sizeof name, "sound/se%02d.wav", BRUMBO_HIT_SOUND);
    std::filesystem::create_directories(folder / "sound");
    return WriteWav16Mono((folder / name).string(), samples, WAV_SAMPLE_RATE);
}

}  // namespace

bool WriteEyesAndBrumbo(const std::filesystem::path& folder) {
    // The 2 MiB arena is static so it does not sit on the stack. It is aligned to MCB_UNIT_SIZE,
    // and Init is called again on every call.
    alignas(MCB_UNIT_SIZE) static std::byte memory[2u << 20];
    MCB mcb;
    mcb.Init(memory, memory + sizeof memory, 6, 6, 6, 6);
    return WriteBigEye(folder, mcb) && WriteBrumbo(folder, mcb) && WriteHitSound(folder);
}

/*
 * Builds the town's people and pig and writes them with the sheet their vertices sample.
 * MakePeopleSheet paints colour swatches along the top rows and two rows of face cells. Each body
 * type copies the hero's skeleton, scaled by its height and width, and BuildPerson adds that
 * type's parts onto it. Every part except the face is pinned to the centre of one swatch, while
 * the face is a quad showing face cell 0. WritePeopleModels writes the sheet, then each body
 * type's model with its idle and walk motions, then man0's wave, then the pig, and stops at the
 * first failure, passing one MCB through every write.
 */
#include "models_people.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "file_written.h"
#include "models_build.h"
#include "models_hero.h"
#include "models_skinned.h"
#include "pixel_font.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"
#include "xgy/xbone.h"
#include "xgy/xmaterial.h"
#include "xgy/xskin_attach.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Swatch n sits at column n % 16 and row n / 16, so the 24 swatches fill the first row and half of
// the second, ending at y 32.
constexpr int SWATCH = 16;        // swatches of 16 × 16 pixels along the top rows
// Eight cells of 32 pixels span the 256-pixel sheet, which matches PEOPLE_FACE_CELL (32 / 256 =
// 0.125).
constexpr int FACE_PIXELS = 32;   // a face cell: an eighth of the sheet
// The light-skin row comes first and the dark-skin row second, both well below the swatch rows.
constexpr int FACE_ROW_Y[2] = {128, 160};
constexpr int FACE_CELLS = 8;

// The colours the swatches hold, in swatch order.
enum Swatch {
    SKIN_LIGHT, SKIN_DARK, HAIR_BROWN, HAIR_BLACK, HAIR_GREY, HAIR_BLONDE, HAIR_RED, HAIR_WHITE,
    CLOTH_PINK, CLOTH_BLUE, CLOTH_WHITE, CLOTH_RAG, CLOTH_RED, CLOTH_YELLOW, CLOTH_GREEN, CLOTH_ORANGE,
    CLOTH_PURPLE, CLOTH_TEAL, LEGS_BROWN, LEGS_DARK, LEGS_GREY, PIG_PINK, PIG_SNOUT, PIG_DARK,
    SWATCH_NUM
};
// Listed in Swatch order. LEGS_BROWN has the same value as HAIR_BROWN.
constexpr std::uint32_t kSwatchColours[SWATCH_NUM] = {
    0xFFF0C8A0, 0xFF9A6440, 0xFF6B4A2B, 0xFF201818, 0xFF909090, 0xFFE8C860, 0xFFB04020, 0xFFF0F0F0,
    0xFFE07090, 0xFF4060C0, 0xFFF4F4F0, 0xFF8A7A5A, 0xFFC02828, 0xFFE8D030, 0xFF40A050, 0xFFE88830,
    0xFF7040A0, 0xFF209090, 0xFF6B4A2B, 0xFF303040, 0xFF707070, 0xFFF0A8B8, 0xFFD07888, 0xFF603040,
};

// A body type: its file names, shape and colours.
struct BodyType {
    const char* folder;     // under "chr/"
    const char* base;       // the model files' base name
    const char* idle;       // motion file names
    const char* walk;
    // 0 places the face before clothes, 1 before skin, 2 before legs. Any other value builds no
    // face part.
    int faceMaterial;       // the face's place among the materials
    // height scales bone y and some box heights; width scales bone x, box widths and limb radii.
    float height, width;    // of the hero's figure
    int top, bottom, skin, hair;  // swatches
    bool skirt, beard;
};
// Entry 10 (man0) also supplies the bones for the waving motion, so WritePeopleModels depends on
// its position in this array.
const BodyType kBodyTypes[11] = {
    {"lady", "lady_000", "lady_000", "lady_001", 1, 0.95f, 0.9f, CLOTH_PINK, CLOTH_PINK, SKIN_LIGHT, HAIR_BROWN, true, false},
    {"storekeeper", "storekeeper000", "storekeeper000", "storekeeper001", 1, 1.0f, 1.15f, CLOTH_WHITE, LEGS_DARK, SKIN_LIGHT, HAIR_BLACK, false, false},
    {"beggar", "beggar000", "beggar000", "beggar001", 0, 0.9f, 0.85f, CLOTH_RAG, LEGS_GREY, SKIN_LIGHT, HAIR_GREY, false, true},
    {"wrestler", "wrestler000", "wrestler000", "wrestler001", 0, 1.15f, 1.5f, CLOTH_RED, LEGS_DARK, SKIN_DARK, HAIR_BLACK, false, false},
    {"child0", "child0_000", "child0_000", "child0_001", 0, 0.65f, 0.8f, CLOTH_YELLOW, CLOTH_BLUE, SKIN_LIGHT, HAIR_BLONDE, false, false},
    {"lady1", "lady1_001", "lady1_000", "lady1_001", 2, 1.0f, 0.85f, CLOTH_GREEN, CLOTH_GREEN, SKIN_LIGHT, HAIR_BLONDE, true, false},
    {"debu", "debu_000", "debu_000", "debu_001", 1, 1.0f, 1.6f, CLOTH_ORANGE, LEGS_BROWN, SKIN_LIGHT, HAIR_BROWN, false, false},
    {"hakase", "hakase_000", "hakase_000", "hakase_001", 0, 1.0f, 1.0f, CLOTH_WHITE, LEGS_GREY, SKIN_LIGHT, HAIR_WHITE, true, false},
    {"sennin", "sennin_000", "sennin_000", "sennin_001", 1, 0.9f, 0.9f, CLOTH_PURPLE, CLOTH_PURPLE, SKIN_LIGHT, HAIR_WHITE, true, true},
    {"lady2", "lady2_000", "lady2_000", "lady2_001", 0, 0.95f, 0.9f, CLOTH_BLUE, CLOTH_BLUE, SKIN_DARK, HAIR_RED, true, false},
    {"man0", "man0_001", "man0_000", "man0_001", 2, 1.05f, 1.0f, CLOTH_TEAL, LEGS_DARK, SKIN_LIGHT, HAIR_BROWN, false, false},
};

// Returns the swatch centre in UV. For example, n = 18 gives column 2 and row 1, so pixel (40,
// 24), which is (0.15625, 0.09375).
Vector2 SwatchUv(int n) {
    const float size = static_cast<float>(PEOPLE_SHEET_SIZE);
    return {(static_cast<float>((n % 16) * SWATCH) + SWATCH / 2.0f) / size,
            (static_cast<float>((n / 16) * SWATCH) + SWATCH / 2.0f) / size};
}
// Called after a part's shapes have been added, so the pin applies to that part.
void Pin(ModelBuilder& model, int swatch) {
    const Vector2 uv = SwatchUv(swatch);
    model.PinPartUv(uv.x, uv.y);
}

// A face cell: eyes by the cell (open, half, shut, then looks), a mouth.
void DrawFace(Picture& sheet, int x0, int y0, int cell, std::uint32_t skin) {
    // The eyes start at x 6 and x 18 within the cell and are 8 pixels wide, so they stay apart.
    // Cell 4's wider whites grow by one pixel on each side.
    constexpr std::uint32_t DARK = 0xFF302018, WHITE = 0xFFFFFFFF, LIP = 0xFFA04040;
    sheet.Fill(x0, y0, FACE_PIXELS, FACE_PIXELS, skin);
    for (int side = 0; side < 2; ++side) {
        const int ex = x0 + (side == 0 ? 6 : 18), ey = y0 + 11;
        switch (cell) {
            case 0: sheet.Fill(ex, ey, 8, 6, WHITE), sheet.Fill(ex + 3, ey + 1, 3, 5, DARK); break;
            case 1: sheet.Fill(ex, ey + 3, 8, 3, WHITE), sheet.Fill(ex, ey + 2, 8, 2, DARK); break;
            case 2: sheet.Fill(ex, ey + 4, 8, 2, DARK); break;
            case 3: sheet.Fill(ex, ey + 2, 8, 2, DARK), sheet.Fill(ex + 1, ey + 1, 6, 1, DARK); break;  // smiling eyes
            case 4: sheet.Fill(ex - 1, ey - 1, 10, 8, WHITE), sheet.Fill(ex + 3, ey + 2, 2, 2, DARK); break;  // wide
            // Cells 5 to 7: the pupil sits 4 pixels in for odd cells and 2 for cell 6, so cells 5
            // and 7 differ only in the mouth.
            default: sheet.Fill(ex, ey + 1, 8, 5, WHITE), sheet.Fill(ex + 2 + (cell % 2) * 2, ey + 2, 3, 4, DARK); break;
        }
    }
    const int mx = x0 + 10, my = y0 + 23;
    // In the smile, columns 3 to 8 sit 2 pixels lower than the ends. Cell 4 gets an open dark
    // mouth, and every other cell a flat lip line.
    if (cell == 3 || cell == 5)
        for (int i = 0; i < 12; ++i) sheet.Fill(mx + i, my + (i > 2 && i < 9 ? 2 : 0), 1, 2, LIP);
    else if (cell == 4)
        sheet.Fill(mx + 3, my - 1, 6, 5, DARK);
    else
        sheet.Fill(mx + 2, my, 8, 2, LIP);
}

Picture MakePeopleSheet() {
    // Starts all white, so pixels outside the swatches and face cells stay white.
    Picture sheet(PEOPLE_SHEET_SIZE, PEOPLE_SHEET_SIZE, 0xFFFFFFFF);
    for (int n = 0; n < SWATCH_NUM; ++n) sheet.Fill((n % 16) * SWATCH, (n / 16) * SWATCH, SWATCH, SWATCH, kSwatchColours[n]);
    // Both rows draw the same eight cells and differ only in skin colour.
    for (int row = 0; row < 2; ++row)
        for (int cell = 0; cell < FACE_CELLS; ++cell)
            DrawFace(sheet, cell * FACE_PIXELS, FACE_ROW_Y[row], cell, kSwatchColours[row == 0 ? SKIN_LIGHT : SKIN_DARK]);
    return sheet;
}

// The hero's figure scaled: heights by `height`, sideways by `width`.
std::vector<BoneSpec> PersonBones(const BodyType& type) {
    // Each hero bone is copied with x scaled by width and y by height, and z left unchanged. For
    // example, the wrestler's width of 1.5 turns x 0.1 into 0.15.
    std::vector<BoneSpec> bones;
    for (const HeroBoneInfo& b : kHeroBones)
        bones.push_back({b.name, b.parent, {b.position.x * type.width, b.position.y * type.height, b.position.z}});
    return bones;
}

// --- the townspeople -------------------------------------------------------------------------

float Cycle(float frame, float length) { return 2.0f * kPi * frame / length; }

void ArmsDown(Pose& p) {
    p.rotation[BONE_LEFT_UPPER_ARM].z = 0.15f;
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -0.15f;
    p.rotation[BONE_LEFT_FOREARM].x = 0.1f;
    p.rotation[BONE_RIGHT_FOREARM].x = 0.1f;
}

void Idle(float f, float len, Pose& p) {
    ArmsDown(p);
    const float breath = std::sin(Cycle(f, len));
    p.rotation[BONE_CHEST].x = 0.04f * breath;
    p.rotation[BONE_HEAD].y = 0.2f * std::sin(Cycle(f, len) * 0.5f);
    // The body dips between 0 and 0.012 as the breath goes from -1 to 1, and never rises above its
    // rest height.
    p.rootOffset.y = -0.006f * (breath + 1.0f);
}

void Walk(float f, float len, Pose& p) {
    ArmsDown(p);
    const float s = std::sin(Cycle(f, len));
    p.rotation[BONE_LEFT_THIGH].x = 0.4f * s;
    p.rotation[BONE_RIGHT_THIGH].x = -0.4f * s;
    // Each knee bends only during its own half of the cycle (left while cos < 0, right while cos >
    // 0), by at most 0.6.
    p.rotation[BONE_LEFT_SHIN].x = -0.6f * std::fmax(0.0f, -std::cos(Cycle(f, len)));
    p.rotation[BONE_RIGHT_SHIN].x = -0.6f * std::fmax(0.0f, std::cos(Cycle(f, len)));
    p.rotation[BONE_LEFT_UPPER_ARM].x = -0.3f * s;
    p.rotation[BONE_RIGHT_UPPER_ARM].x = 0.3f * s;
    // The dip peaks at 0.015 twice per cycle, wherever cos is ±1.
    p.rootOffset.y = -0.015f * std::fabs(std::cos(Cycle(f, len)));
}

// The right arm raised and waving.
void Wave(float f, float len, Pose& p) {
    // Starts from Idle, then overrides the right arm. The forearm's sine runs three times per
    // cycle, so over the 60-frame wave it swings every 20 frames.
    Idle(f, len, p);
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -2.6f;
    p.rotation[BONE_RIGHT_FOREARM].z = -0.5f + 0.45f * std::sin(Cycle(f, len) * 3.0f);
}

void AddLimb(ModelBuilder& model, const std::vector<BoneSpec>& bones, int bone, int child, float radius) {
    model.AddCapsule(ModelPosition(bones, bone), ModelPosition(bones, child), radius, bone, 8, 2);
}

// The parts in order, the face at its body type's place.
void BuildPerson(ModelBuilder& model, const BodyType& t, const std::vector<BoneSpec>& bones) {
    const Vector3 hips = ModelPosition(bones, BONE_HIPS), chest = ModelPosition(bones, BONE_CHEST);
    const Vector3 head = ModelPosition(bones, BONE_HEAD);
    const float w = t.width;
    // Light skin gives v 128 / 256 = 0.5 and dark skin 160 / 256 = 0.625. Since u spans 0 to
    // 0.125, the quad always shows cell 0.
    const float faceV = (t.skin == SKIN_DARK ? FACE_ROW_Y[1] : FACE_ROW_Y[0]) / static_cast<float>(PEOPLE_SHEET_SIZE);
    const auto face = [&] {
        model.BeginPart("face", 0xFFFFFFFF);
        // The head sphere is centred 0.07 above the head bone with radius 0.1, so its front is at
        // z -0.1. The quad at z -0.112 sits just in front of it.
        model.AddFrontQuad(head + Vector3{0, 0.075f, -0.112f}, 0.13f, 0.13f, 0.0f, faceV, PEOPLE_FACE_CELL,
                           faceV + PEOPLE_FACE_CELL, BONE_HEAD);
    };
    const auto clothes = [&] {
        model.BeginPart("clothes", kSwatchColours[t.top]);
        model.AddBox(hips + Vector3{0, 0.03f, 0}, {0.2f * w, 0.12f, 0.13f * w}, BONE_HIPS);
        model.AddBox(chest + Vector3{0, 0.03f, 0}, {0.24f * w, 0.2f * t.height, 0.15f * w}, BONE_CHEST);
        // The skirt box hangs below the hips and scales with height as well as width.
        if (t.skirt) model.AddBox(hips + Vector3{0, -0.12f * t.height, 0}, {0.26f * w, 0.26f * t.height, 0.2f * w}, BONE_HIPS);
        Pin(model, t.top);
    };
    const auto skin = [&] {
        model.BeginPart("skin", kSwatchColours[t.skin]);
        AddLimb(model, bones, BONE_NECK, BONE_HEAD, 0.035f);
        AddLimb(model, bones, BONE_LEFT_UPPER_ARM, BONE_LEFT_FOREARM, 0.04f * w);
        AddLimb(model, bones, BONE_LEFT_FOREARM, BONE_LEFT_HAND, 0.035f * w);
        AddLimb(model, bones, BONE_RIGHT_UPPER_ARM, BONE_RIGHT_FOREARM, 0.04f * w);
        AddLimb(model, bones, BONE_RIGHT_FOREARM, BONE_RIGHT_HAND, 0.035f * w);
        model.AddSphere(head + Vector3{0, 0.07f, 0}, 0.1f, BONE_HEAD, 12, 8);
        Pin(model, t.skin);
    };
    const auto legs = [&] {
        model.BeginPart("legs", kSwatchColours[t.bottom]);
        AddLimb(model, bones, BONE_LEFT_THIGH, BONE_LEFT_SHIN, 0.05f * w);
        AddLimb(model, bones, BONE_LEFT_SHIN, BONE_LEFT_FOOT, 0.045f * w);
        AddLimb(model, bones, BONE_RIGHT_THIGH, BONE_RIGHT_SHIN, 0.05f * w);
        AddLimb(model, bones, BONE_RIGHT_SHIN, BONE_RIGHT_FOOT, 0.045f * w);
        for (int foot : {BONE_LEFT_FOOT, BONE_RIGHT_FOOT})
            model.AddBox(ModelPosition(bones, foot) + Vector3{0, -0.01f, -0.03f}, {0.08f, 0.06f, 0.14f}, foot);
        Pin(model, t.bottom);
    };
    const auto hair = [&] {
        model.BeginPart("hair", kSwatchColours[t.hair]);
        model.AddBox(head + Vector3{0, 0.17f, 0.01f}, {0.22f, 0.06f, 0.22f}, BONE_HEAD);
        model.AddBox(head + Vector3{0, 0.08f, 0.1f}, {0.22f, 0.18f, 0.04f}, BONE_HEAD);
        if (t.beard) model.AddBox(head + Vector3{0, -0.02f, -0.1f}, {0.12f, 0.08f, 0.04f}, BONE_HEAD);
        Pin(model, t.hair);
    };
    // Parts get their places in the order BeginPart is called. For example, faceMaterial 1 gives
    // clothes, face, skin, legs, hair, putting the face second.
    if (t.faceMaterial == 0) face();
    clothes();
    if (t.faceMaterial == 1) face();
    skin();
    if (t.faceMaterial == 2) face();
    legs();
    hair();
}

// Each type goes into chr/<folder>, with a 90-frame idle and a 40-frame walk. The && chain stops
// at the first write that fails.
bool WriteBodyType(const std::filesystem::path& folder, const BodyType& t, MCB& mcb) {
    const std::filesystem::path dir = folder / "chr" / t.folder;
    std::filesystem::create_directories(dir);
    const std::vector<BoneSpec> bones = PersonBones(t);
    ModelBuilder model;
    BuildPerson(model, t, bones);
    // Builds a motion's path as <dir>/<name>.kgy.
    const auto motion = [&](const char* name) { return (dir / (std::string(name) + ".kgy")).string(); };
    return WriteModelFiles((dir / t.base).string(), model, bones, mcb) && WriteMotion(motion(t.idle), bones, 90, &Idle, mcb) &&
           WriteMotion(motion(t.walk), bones, 40, &Walk, mcb);
}

// --- the pig ---------------------------------------------------------------------------------

enum PigBone { PIG_BODY, PIG_HEAD, PIG_LEG_FL, PIG_LEG_FR, PIG_LEG_BL, PIG_LEG_BR, PIG_BONE_NUM };
// The body is the root, 0.28 above the origin, with the head toward -z and the legs ±0.09 sideways
// and ±0.14 front and back.
const std::vector<BoneSpec> kPigBones = {
    {"body", -1, {0, 0.28f, 0}},         {"head", PIG_BODY, {0, 0.05f, -0.24f}},
    {"legfl", PIG_BODY, {0.09f, -0.08f, -0.14f}}, {"legfr", PIG_BODY, {-0.09f, -0.08f, -0.14f}},
    {"legbl", PIG_BODY, {0.09f, -0.08f, 0.14f}},  {"legbr", PIG_BODY, {-0.09f, -0.08f, 0.14f}},
};

// Diagonal pairs swing together (FL with BR, FR with BL), as in a trot. The head nods twice per
// cycle, and the body rises by up to 0.01 twice per cycle.
void Trot(float f, float len, Pose& p) {
    const float s = 0.5f * std::sin(Cycle(f, len));
    p.rotation[PIG_LEG_FL].x = s;
    p.rotation[PIG_LEG_BR].x = s;
    p.rotation[PIG_LEG_FR].x = -s;
    p.rotation[PIG_LEG_BL].x = -s;
    p.rotation[PIG_HEAD].x = 0.1f * std::sin(Cycle(f, len) * 2.0f);
    p.rootOffset.y = 0.01f * std::fabs(std::sin(Cycle(f, len)));
}

bool WritePig(const std::filesystem::path& folder, MCB& mcb) {
    const std::filesystem::path dir = folder / "chr" / "buta";
    std::filesystem::create_directories(dir);
    const Vector3 body = ModelPosition(kPigBones, PIG_BODY), head = ModelPosition(kPigBones, PIG_HEAD);
    ModelBuilder model;
    model.BeginPart("body", kSwatchColours[PIG_PINK]);
    model.AddBox(body, {0.26f, 0.22f, 0.42f}, PIG_BODY);
    model.AddBox(head, {0.18f, 0.17f, 0.15f}, PIG_HEAD);
    // One small box on each side of the head's top: the ears.
    for (float side : {-1.0f, 1.0f}) model.AddBox(head + Vector3{0.07f * side, 0.1f, 0.02f}, {0.05f, 0.06f, 0.02f}, PIG_HEAD);
    for (int leg = PIG_LEG_FL; leg <= PIG_LEG_BR; ++leg)
        model.AddBox(ModelPosition(kPigBones, leg) + Vector3{0, -0.07f, 0}, {0.06f, 0.14f, 0.06f}, leg);
    Pin(model, PIG_PINK);
    model.BeginPart("snout", kSwatchColours[PIG_SNOUT]);
    model.AddBox(head + Vector3{0, -0.02f, -0.09f}, {0.09f, 0.07f, 0.04f}, PIG_HEAD);
    // This snout-coloured box sits at the body's back end (+z, since the head faces -z).
    model.AddBox(body + Vector3{0, 0.06f, 0.22f}, {0.03f, 0.03f, 0.05f}, PIG_BODY);
    Pin(model, PIG_SNOUT);
    model.BeginPart("eyes", kSwatchColours[PIG_DARK]);
    for (float side : {-1.0f, 1.0f}) model.AddBox(head + Vector3{0.05f * side, 0.03f, -0.076f}, {0.025f, 0.025f, 0.01f}, PIG_HEAD);
    Pin(model, PIG_DARK);
    return WriteModelFiles((dir / "buta00").string(), model, kPigBones, mcb) &&
           WriteMotion((dir / "buta00.kgy").string(), kPigBones, 30, &Trot, mcb);
}

}  // namespace

bool WritePeople(const std::filesystem::path& folder) {
    // A static 4 MiB buffer aligned to MCB_UNIT_SIZE; every call reuses the same memory.
    alignas(MCB_UNIT_SIZE) static std::byte memory[4u << 20];
    MCB mcb;
    mcb.Init(memory, memory + sizeof memory, 6, 6, 6, 6);
    return WritePeopleModels(folder, mcb);
}

bool WritePeopleModels(const std::filesystem::path& folder, MCB& mcb) {
    std::filesystem::create_directories(folder / "chr");
    // The sheet is written first. A failure anywhere returns false, and files already written stay
    // on disk.
    if (!WritePicture(folder / PEOPLE_SHEET_FILE, MakePeopleSheet())) return false;
    for (const BodyType& type : kBodyTypes)
        if (!WriteBodyType(folder, type, mcb)) return false;
    // Uses man0's scaled bones (kBodyTypes[10]) for the 60-frame wave, so the motion matches that
    // skeleton's proportions.
    const std::vector<BoneSpec> man = PersonBones(kBodyTypes[10]);
    if (!WriteMotion((folder / PEOPLE_WAVE_MOTION_FILE).string(), man, 60, &Wave, mcb)) return false;
    return WritePig(folder, mcb);
}

/*
 * Makes the hero Tobrin under chr/Tobrin: his texture sheet, his skinned model and his motions.
 * MakeHeroSheet paints four colour swatches and a grid of face cells. BuildHero adds one part per
 * material, and each part is pinned to its swatch, except the face quad, which keeps its face-cell
 * coordinates. WriteHeroModel writes the sheet first, then stores the mesh, materials, attachments
 * and bones from the caller's MCB, builds a motion tree from kHeroBones on the stack, and saves
 * five "Tobrin_wait" files. WriteHeroMotions bakes each entry of kHeroMotions into a key file with
 * a key every two frames. Everything allocated from the MCB is released before each function
 * returns.
 */
#include "models_hero.h"

#include <cstring>
#include <string>

#include "file_written.h"
#include "models_build.h"
#include "pixel_font.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"
#include "xgy/xbone.h"
#include "xgy/xmaterial.h"
#include "xgy/xskin_attach.h"

// The hero's left is +x: he faces -z in model space.
const HeroBoneInfo kHeroBones[HERO_BONE_COUNT] = {
    {"hips", -1, {0, 0.5f, 0}},
    {"chest", BONE_HIPS, {0, 0.2f, 0}},
    {"neck", BONE_CHEST, {0, 0.12f, 0}},
    {"head", BONE_NECK, {0, 0.06f, 0}},
    {"leftupperarm", BONE_CHEST, {0.13f, 0.08f, 0}},
    {"leftforearm", BONE_LEFT_UPPER_ARM, {0, -0.17f, 0}},
    {"lefthand", BONE_LEFT_FOREARM, {0, -0.15f, 0}},
    {"rightupperarm", BONE_CHEST, {-0.13f, 0.08f, 0}},
    {"rightforearm", BONE_RIGHT_UPPER_ARM, {0, -0.17f, 0}},
    {"RightHand", BONE_RIGHT_FOREARM, {0, -0.15f, 0}},
    {"leftthigh", BONE_HIPS, {0.07f, -0.03f, 0}},
    {"leftshin", BONE_LEFT_THIGH, {0, -0.22f, 0}},
    {"leftfoot", BONE_LEFT_SHIN, {0, -0.22f, 0}},
    {"rightthigh", BONE_HIPS, {-0.07f, -0.03f, 0}},
    {"rightshin", BONE_RIGHT_THIGH, {0, -0.22f, 0}},
    {"rightfoot", BONE_RIGHT_SHIN, {0, -0.22f, 0}},
};

namespace {

// The bone's rest position in model space (the rest rotations are all zero).
Vector3 ModelPosition(int bone) {
    // Adds up the offsets along the parent chain, which must end at -1. For example, the head is
    // at y = 0.06 + 0.12 + 0.2 + 0.5 = 0.88.
    Vector3 p;
    for (int b = bone; b >= 0; b = kHeroBones[b].parent) p = p + kHeroBones[b].position;
    return p;
}

// The body parts take their colour from the sheet: part n samples the middle of swatch n.
constexpr std::uint32_t kPartColours[4] = {0xFF2E8B3A, 0xFFF0C8A0, 0xFF6B4A2B, 0xFFC89632};
// The swatches are 16-pixel squares in the top row at x 192, 208, 224 and 240, and they are
// painted with kPartColours by MakeHeroSheet.
constexpr int SWATCH_X = 192, SWATCH_SIZE = 16;
// Pins the part currently open. That is why each call comes after that part's shapes and before
// the next BeginPart. The pixel position is an integer; for example, n = 2 gives x 232, y 8, which
// is then divided by the sheet size.
void PinToSwatch(ModelBuilder& model, int n) {
    const float size = static_cast<float>(HERO_SHEET_SIZE);
    model.PinPartUv((SWATCH_X + SWATCH_SIZE * n + SWATCH_SIZE / 2) / size, (SWATCH_SIZE / 2) / size);
}

// A limb capsule from a bone's joint to its child's joint.
void AddLimb(ModelBuilder& model, int bone, int child, float radius) {
    // The whole capsule is bound to `bone`, not to `child`, so it moves with the parent joint
    // only.
    model.AddCapsule(ModelPosition(bone), ModelPosition(child), radius, bone, 8, 2);
}

// The material numbers follow the order of the BeginPart calls, and the n passed to each
// PinToSwatch must match that part's swatch and colour.
void BuildHero(ModelBuilder& model) {
    const Vector3 hips = ModelPosition(BONE_HIPS), chest = ModelPosition(BONE_CHEST);
    const Vector3 head = ModelPosition(BONE_HEAD);

    model.BeginPart("tunic", 0xFF2E8B3A);  // material 0
    model.AddBox(hips + Vector3{0, 0.03f, 0}, {0.2f, 0.12f, 0.13f}, BONE_HIPS);
    model.AddBox(chest + Vector3{0, 0.03f, 0}, {0.24f, 0.2f, 0.14f}, BONE_CHEST);

    PinToSwatch(model, 0);
    model.BeginPart("skin", 0xFFF0C8A0);  // material 1: neck, arms and hands
    AddLimb(model, BONE_NECK, BONE_HEAD, 0.035f);
    AddLimb(model, BONE_LEFT_UPPER_ARM, BONE_LEFT_FOREARM, 0.04f);
    AddLimb(model, BONE_LEFT_FOREARM, BONE_LEFT_HAND, 0.035f);
    AddLimb(model, BONE_RIGHT_UPPER_ARM, BONE_RIGHT_FOREARM, 0.04f);
    AddLimb(model, BONE_RIGHT_FOREARM, BONE_RIGHT_HAND, 0.035f);
    model.AddBox(ModelPosition(BONE_LEFT_HAND) + Vector3{0, -0.03f, 0}, {0.05f, 0.07f, 0.05f}, BONE_LEFT_HAND);
    model.AddBox(ModelPosition(BONE_RIGHT_HAND) + Vector3{0, -0.03f, 0}, {0.05f, 0.07f, 0.05f}, BONE_RIGHT_HAND);

    PinToSwatch(model, 1);
    model.BeginPart("legs", 0xFF6B4A2B);  // material 2: trousers and boots
    AddLimb(model, BONE_LEFT_THIGH, BONE_LEFT_SHIN, 0.05f);
    AddLimb(model, BONE_LEFT_SHIN, BONE_LEFT_FOOT, 0.045f);
    AddLimb(model, BONE_RIGHT_THIGH, BONE_RIGHT_SHIN, 0.05f);
    AddLimb(model, BONE_RIGHT_SHIN, BONE_RIGHT_FOOT, 0.045f);
    // The feet boxes are moved 0.03 toward -z, which is forward.
    model.AddBox(ModelPosition(BONE_LEFT_FOOT) + Vector3{0, -0.01f, -0.03f}, {0.08f, 0.06f, 0.14f}, BONE_LEFT_FOOT);
    model.AddBox(ModelPosition(BONE_RIGHT_FOOT) + Vector3{0, -0.01f, -0.03f}, {0.08f, 0.06f, 0.14f}, BONE_RIGHT_FOOT);

    PinToSwatch(model, 2);
    model.BeginPart("hair", 0xFFC89632);  // material 3: the head
    model.AddSphere(head + Vector3{0, 0.09f, 0}, 0.11f, BONE_HEAD, 12, 8);

    PinToSwatch(model, 3);

    // Material 4: the face, a quad in front of the head whose texture coordinates the game
    // shifts for expressions and blinking.
    model.BeginPart("face", 0xFFFFFFFF);
    // The head sphere's front reaches z = -0.11, so the quad at -0.112 sits just in front of it.
    // Its texture coordinates cover exactly one face cell.
    model.AddFrontQuad(head + Vector3{0, 0.08f, -0.112f}, 0.14f, 0.12f, HERO_FACE_U, HERO_FACE_V,
                       HERO_FACE_U + HERO_FACE_SIZE, HERO_FACE_V + HERO_FACE_SIZE, BONE_HEAD);
}

// One face cell: skin, hair fringe, the eyes (open 0, half 1, shut 2 for the blink; by
// expression otherwise) and the mouth.
enum class Eyes { Open, Half, Shut, Wide, Angry, Sad };
enum class Mouth { Line, Open, Smile, Frown };
// Later fills paint over earlier ones, so the steps run skin, then the 8-pixel hair band, then the
// eyes, then the mouth. Each eye is 12 pixels wide, at x 10 and 26 of the cell, 18 pixels down.
void DrawFace(Picture& sheet, int x0, int y0, Eyes eyes, Mouth mouth) {
    const int cell = static_cast<int>(HERO_FACE_SIZE * HERO_SHEET_SIZE);  // 48
    constexpr std::uint32_t SKIN = 0xFFF0C8A0, HAIR = 0xFFC89632, DARK = 0xFF302018, WHITE = 0xFFFFFFFF, LIP = 0xFFA04040;
    sheet.Fill(x0, y0, cell, cell, SKIN);
    sheet.Fill(x0, y0, cell, 8, HAIR);
    for (int side = 0; side < 2; ++side) {
        const int ex = x0 + (side == 0 ? 10 : 26), ey = y0 + 18;
        switch (eyes) {
            case Eyes::Open: sheet.Fill(ex, ey, 12, 8, WHITE), sheet.Fill(ex + 4, ey + 1, 5, 7, DARK); break;
            case Eyes::Half: sheet.Fill(ex, ey + 3, 12, 5, WHITE), sheet.Fill(ex + 4, ey + 4, 5, 4, DARK), sheet.Fill(ex, ey + 2, 12, 2, DARK); break;
            case Eyes::Shut: sheet.Fill(ex, ey + 5, 12, 2, DARK); break;
            case Eyes::Wide: sheet.Fill(ex - 1, ey - 2, 14, 12, WHITE), sheet.Fill(ex + 4, ey + 2, 4, 4, DARK); break;
            case Eyes::Angry:
                sheet.Fill(ex, ey + 2, 12, 6, WHITE), sheet.Fill(ex + 4, ey + 3, 5, 5, DARK);
                // i / 4 steps 0 to 2 while 3 - i / 4 steps 3 to 1, so both brows are lower at
                // their inner ends. Sad mirrors this.
                for (int i = 0; i < 12; ++i) sheet.Put(ex + i, ey - 2 + (side == 0 ? i / 4 : 3 - i / 4), DARK);
                break;
            case Eyes::Sad:
                sheet.Fill(ex, ey + 1, 12, 7, WHITE), sheet.Fill(ex + 4, ey + 3, 5, 5, DARK);
                for (int i = 0; i < 12; ++i) sheet.Put(ex + i, ey - 2 + (side == 0 ? 3 - i / 4 : i / 4), DARK);
                break;
        }
    }
    const int mx = x0 + 17, my = y0 + 36;
    switch (mouth) {
        case Mouth::Line: sheet.Fill(mx, my, 14, 2, LIP); break;
        case Mouth::Open: sheet.Fill(mx + 3, my - 2, 8, 7, DARK); break;
        case Mouth::Smile:
            // Pixels 3 to 10 sit 2 lower than the ends, and since y grows downward the ends turn
            // up into a smile. Frown swaps them.
            for (int i = 0; i < 14; ++i) sheet.Fill(mx + i, my + (i > 2 && i < 11 ? 2 : 0), 1, 2, LIP);
            break;
        case Mouth::Frown:
            for (int i = 0; i < 14; ++i) sheet.Fill(mx + i, my + (i > 2 && i < 11 ? 0 : 2), 1, 2, LIP);
            break;
    }
}

Picture MakeHeroSheet() {
    // Anything not painted stays white.
    Picture sheet(HERO_SHEET_SIZE, HERO_SHEET_SIZE, 0xFFFFFFFF);
    for (int n = 0; n < 4; ++n) sheet.Fill(SWATCH_X + SWATCH_SIZE * n, 0, SWATCH_SIZE, SWATCH_SIZE, kPartColours[n]);
    const int cell = static_cast<int>(HERO_FACE_SIZE * HERO_SHEET_SIZE);
    const int x0 = static_cast<int>(HERO_FACE_U * HERO_SHEET_SIZE), y0 = static_cast<int>(HERO_FACE_V * HERO_SHEET_SIZE);
    // Row 0 holds the open face and the two blink frames, and row 1 holds the four expressions,
    // all at one-cell steps from the face's base texture coordinates.
    DrawFace(sheet, x0, y0, Eyes::Open, Mouth::Line);             // face 0
    DrawFace(sheet, x0 + cell, y0, Eyes::Half, Mouth::Line);      // blink frame 1
    DrawFace(sheet, x0 + 2 * cell, y0, Eyes::Shut, Mouth::Line);  // blink frame 2
    DrawFace(sheet, x0, y0 + cell, Eyes::Wide, Mouth::Open);      // face 1: surprise
    DrawFace(sheet, x0 + cell, y0 + cell, Eyes::Shut, Mouth::Smile);      // face 2: joy
    DrawFace(sheet, x0 + 2 * cell, y0 + cell, Eyes::Angry, Mouth::Frown);  // face 3: anger
    DrawFace(sheet, x0 + 3 * cell, y0 + cell, Eyes::Sad, Mouth::Frown);    // face 4: sorrow
    return sheet;
}

}  // namespace

bool WriteHeroModel(const std::filesystem::path& folder, MCB& mcb) {
    const std::filesystem::path dir = folder / "chr" / "Tobrin";
    std::filesystem::create_directories(dir);
    const auto file = [&](const char* extension) { return (dir / (std::string("Tobrin_wait.") + extension)).string(); };

    // The sheet is written before anything is allocated, so an early return here has nothing to
    // release.
    if (!WritePicture(folder / HERO_SHEET_FILE, MakeHeroSheet())) return false;
    ModelBuilder model;
    BuildHero(model);
    MeshFile mesh;
    MaterialSet materials;
    AttachSet attach;
    BoneDataSet bones;
    MotionTree tree;
    bool ok = model.StoreMesh(mesh, mcb) && model.StoreMaterials(materials, mcb) &&
              model.StoreAttachments(attach, mcb) && bones.Create(HERO_BONE_COUNT, mcb) == HERO_BONE_COUNT;

    // The hierarchy: each node lists its children in bone order.
    std::int32_t childStore[HERO_BONE_COUNT] = {};
    MotionTreeNode nodes[HERO_BONE_COUNT];
    int used = 0;
    // Each node's child list is the next run of childStore, filled in ascending bone order. For
    // example, the chest (1) gets neck 2, left upper arm 4 and right upper arm 7, so its count is
    // 3.
    for (int j = 0; j < HERO_BONE_COUNT; ++j) {
        nodes[j].pChildren = childStore + used;
        for (int c = 0; c < HERO_BONE_COUNT; ++c)
            if (kHeroBones[c].parent == j) childStore[used++] = c;
        nodes[j].nChildNum = static_cast<std::int32_t>(childStore + used - nodes[j].pChildren);
    }
    tree.pNodes = nodes;
    tree.nItemNum = HERO_BONE_COUNT;
    tree.nTopItem = BONE_HIPS;

    if (ok) {
        for (int i = 0; i < HERO_BONE_COUNT; ++i) {
            BoneData& b = *bones.Get(i);
            std::strncpy(b.name, kHeroBones[i].name, BONE_NAME_SZ - 1);
            b.position = kHeroBones[i].position;
        }
        // The files are saved in this order, and the first one that fails skips the rest.
        ok = Saved(SaveMeshFile(mesh, file("mgy").c_str()), file("mgy")) &&
             Saved(SaveBoneDataSet(bones, file("bgy").c_str()), file("bgy")) &&
             Saved(SaveMotionTree(tree, file("tgy").c_str()), file("tgy")) &&
             Saved(SaveMaterialSet(materials, file("matgy").c_str()), file("matgy")) &&
             Saved(SaveAttachFile(attach, file("avbgy").c_str()), file("avbgy"));
    }
    // Runs whether ok is true or not. The tree points at stack arrays, so it has nothing to
    // release.
    bones.Release(mcb);
    attach.Release(mcb);
    materials.Release(mcb);
    mesh.Release(mcb);
    return ok;
}

bool WriteHeroMotions(const std::filesystem::path& folder, MCB& mcb) {
    const std::filesystem::path dir = folder / "chr" / "Tobrin";
    std::filesystem::create_directories(dir);
    constexpr int kFramesPerKey = 2;
    for (const HeroMotion& motion : kHeroMotions) {
        // A key every two frames, plus one for frame 0, plus one more for an odd length. For
        // example, 41 frames give 20 + 1 + 1 = 22 keys at 0, 2, ..., 40, 41, and 40 frames give 21
        // keys.
        const int keyCount = motion.length / kFramesPerKey + 1 + (motion.length % kFramesPerKey != 0 ? 1 : 0);
        KeyFile keys;
        // A result of 1 means the key file was created. Each track then needs exactly keyCount
        // keys.
        bool ok = CreateKeyFile(keys, HERO_BONE_COUNT, motion.length, mcb) == 1;
        for (int b = 0; ok && b < HERO_BONE_COUNT; ++b) ok = keys.pTracks[b].Create(keyCount, mcb) == keyCount;
        for (int k = 0; ok && k < keyCount; ++k) {
            // The last key's frame is clamped to the length, so the motion always ends with a key
            // at exactly `length`.
            const int frame = k * kFramesPerKey < motion.length ? k * kFramesPerKey : motion.length;
            HeroPose pose;
            motion.pose(static_cast<float>(frame), static_cast<float>(motion.length), pose);
            for (int b = 0; b < HERO_BONE_COUNT; ++b) {
                MotionKey& key = *keys.pTracks[b].Get(k);
                key.time = static_cast<float>(frame);
                // Only the hips take the pose's offset. Every other bone keeps its rest offset and
                // moves by rotation alone.
                key.translation = kHeroBones[b].position + (b == BONE_HIPS ? pose.hipsOffset : Vector3{});
                key.rotation = pose.rotation[b];
                key.scale = {1, 1, 1};
            }
        }
        const std::string path = (dir / (std::string("Tobrin_") + motion.name + ".kgy")).string();
        ok = ok && Saved(SaveKeyFile(keys, path.c_str()), path);
        ReleaseKeyFile(keys, mcb);
        // The first failure stops the loop after its keys are released, and motions written before
        // it stay on disk.
        if (!ok) return false;
    }
    return true;
}

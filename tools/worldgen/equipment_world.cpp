#include "equipment_world.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "audio_wav.h"
#include "bomb_models.h"
#include "file_written.h"
#include "models_build.h"
#include "system/resource/bmp_writer.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"
#include "xgy/xmaterial.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_equipmentMemory[2u << 20];

// The sheet: 8 × 8 swatches of 8 × 8 texels; a part's vertices all sample its swatch's middle.
constexpr int SHEET_SIZE = 64, SWATCH = 8;
constexpr std::uint32_t kSwatches[] = {
    0xFFC8CCD4, 0xFF6A4A2A, 0xFFD4B048, 0xFFE8E8F0, 0xFF404048,  // steel, leather, gold, bright, dark
    0xFF3060B0, 0xFFB03030, 0xFF30A050, 0xFF8060C0, 0xFF60E0F0,  // blue, red, green, violet, cyan
    0xFF8A6A40, 0xFFF0E0C0, 0xFF202020,                          // wood, bone, black
};
enum Swatch { STEEL, LEATHER, GOLD, BRIGHT, DARK, BLUE, RED, GREEN, VIOLET, CYAN, WOOD, BONE, BLACK };

// A part of one swatch: its shapes, then every vertex pinned to the swatch's middle.
template <class Shapes>
void Part(ModelBuilder& b, const char* name, Swatch s, Shapes shapes) {
    b.BeginPart(name, kSwatches[s]);
    shapes();
    const float u = (static_cast<float>(s % (SHEET_SIZE / SWATCH)) + 0.5f) * SWATCH / SHEET_SIZE;
    const float v = (static_cast<float>(s / (SHEET_SIZE / SWATCH)) + 0.5f) * SWATCH / SHEET_SIZE;
    b.PinPartUv(u, v);
}

// A sword along +y: grip below the origin, guard at it, blade up to `length`.
ModelBuilder Sword(float length, Swatch blade, Swatch guard) {
    ModelBuilder b;
    Part(b, "grip", LEATHER, [&] { b.AddBox({0, -0.07f, 0}, {0.035f, 0.14f, 0.035f}, 0); });
    Part(b, "guard", guard, [&] { b.AddBox({0, 0, 0}, {0.18f, 0.03f, 0.045f}, 0); });
    Part(b, "blade", blade, [&] { b.AddBox({0, length * 0.5f, 0}, {0.05f, length, 0.015f}, 0); });
    return b;
}

// A shield centred on the origin facing -z, with a boss.
ModelBuilder Shield(Vector3 size, Swatch face, Swatch rim) {
    ModelBuilder b;
    Part(b, "face", face, [&] { b.AddBox({0, 0, 0}, size, 0); });
    Part(b, "rim", rim, [&] {
        b.AddBox({0, size.y * 0.5f, 0}, {size.x + 0.02f, 0.03f, size.z + 0.01f}, 0);
        b.AddBox({0, -size.y * 0.5f, 0}, {size.x + 0.02f, 0.03f, size.z + 0.01f}, 0);
        b.AddSphere({0, 0, -size.z * 0.5f}, 0.05f, 0, 8, 6);
    });
    return b;
}

// A face plate with two eye holes in front of the head.
ModelBuilder Mask(Swatch face, Swatch mark) {
    ModelBuilder b;
    Part(b, "plate", face, [&] { b.AddBox({0, 0, 0}, {0.2f, 0.22f, 0.04f}, 0); });
    Part(b, "eyes", BLACK, [&] {
        b.AddBox({-0.045f, 0.03f, -0.025f}, {0.05f, 0.03f, 0.01f}, 0);
        b.AddBox({0.045f, 0.03f, -0.025f}, {0.05f, 0.03f, 0.01f}, 0);
    });
    Part(b, "mark", mark, [&] { b.AddBox({0, -0.06f, -0.025f}, {0.1f, 0.02f, 0.01f}, 0); });
    return b;
}

std::vector<ModelBuilder> BuildItems() {
    return {
        Sword(0.45f, STEEL, DARK),  Sword(0.5f, BRIGHT, GOLD),  Sword(1.05f, STEEL, BLUE),
        Sword(0.25f, BONE, RED),    Sword(0.55f, CYAN, GOLD),
        Shield({0.34f, 0.42f, 0.04f}, BLUE, STEEL),   // mesh 5: shield 1
        Shield({0.30f, 0.36f, 0.04f}, WOOD, DARK),    // mesh 6: shield 0
        Shield({0.40f, 0.48f, 0.05f}, RED, GOLD),     // mesh 7: shield 3
        Shield({0.36f, 0.44f, 0.04f}, GREEN, STEEL),  // mesh 8: shield 2
        Shield({0.42f, 0.50f, 0.05f}, VIOLET, GOLD),  // mesh 9: shield 4
        Mask(DARK, VIOLET), Mask(BONE, RED), Mask(GOLD, BLUE), Mask(WOOD, GREEN), Mask(BRIGHT, CYAN),
    };
}

bool WriteMeshAndMaterials(const std::filesystem::path& folder, MCB& mcb) {
    const std::vector<ModelBuilder> items = BuildItems();
    MeshFile mesh, one;
    MaterialSet materials;
    bool ok = mesh.Create(EQUIPMENT_ITEM_NUM, mcb) == EQUIPMENT_ITEM_NUM;
    for (int i = 0; ok && i < EQUIPMENT_ITEM_NUM; ++i) {
        ok = items[i].StoreMesh(one, mcb) && CopyMeshItem(*mesh.Get(i), *one.Get(0), mcb) == 1;
        one.Release(mcb);
    }
    // The shields' overlays draw material 0 of a copy of mesh 5: the materials are that item's.
    ok = ok && items[5].StoreMaterials(materials, mcb);
    const std::string meshPath = (folder / EQUIPMENT_MESH).string(), materialPath = (folder / EQUIPMENT_MATERIALS).string();
    ok = ok && Saved(SaveMeshFile(mesh, meshPath.c_str()), meshPath) &&
         Saved(SaveMaterialSet(materials, materialPath.c_str()), materialPath);
    mesh.Release(mcb);
    materials.Release(mcb);
    return ok;
}

bool WriteSheet(const std::filesystem::path& folder) {
    std::vector<std::uint32_t> pixels(SHEET_SIZE * SHEET_SIZE, 0xFFFFFFFF);
    for (int y = 0; y < SHEET_SIZE; ++y)
        for (int x = 0; x < SHEET_SIZE; ++x) {
            const std::size_t s = static_cast<std::size_t>(y / SWATCH * (SHEET_SIZE / SWATCH) + x / SWATCH);
            if (s < std::size(kSwatches)) pixels[static_cast<std::size_t>(y * SHEET_SIZE + x)] = kSwatches[s];
        }
    DrawBombStrips(pixels, SHEET_SIZE);  // the bombs share the sheet (texture slot 14)
    const std::string path = (folder / EQUIPMENT_SHEET).string();
    return Written(WriteBmp24(path, SHEET_SIZE, SHEET_SIZE, pixels.data()), path);
}

// A swish of noise whose brightness sweeps from `from` to `to` Hz, or a ringing clang.
std::vector<std::int16_t> Swish(float seconds, float from, float to, float ring, std::uint32_t seed) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const int count = static_cast<int>(seconds * WAV_SAMPLE_RATE);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    float low = 0.0f;
    std::uint32_t random = seed * 747796405u + 2891336453u;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        random = random * 1664525u + 1013904223u;
        const float noise = static_cast<float>(random >> 8) / 8388608.0f - 1.0f;
        const float cutoff = from + (to - from) * t;
        low += std::fmin(1.0f, 2.0f * kPi * cutoff / WAV_SAMPLE_RATE) * (noise - low);
        const float tone = ring > 0.0f ? std::sin(2.0f * kPi * ring * static_cast<float>(i) / WAV_SAMPLE_RATE) : 0.0f;
        const float envelope = std::sin(kPi * std::fmin(1.0f, t * 4.0f) * 0.5f) * (1.0f - t);
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(20000.0f * envelope * (0.7f * low + 0.5f * tone));
    }
    return samples;
}

bool WriteSounds(const std::filesystem::path& folder) {
    const std::vector<std::int16_t> sounds[EQUIPMENT_SOUND_NUM] = {
        Swish(0.25f, 800, 3000, 0, 32),     // 32 a swish
        Swish(0.30f, 2000, 1500, 1760, 33), // 33 a clang
        Swish(0.22f, 600, 1400, 330, 34),   // 34 a short cry of a cut
        Swish(0.26f, 500, 1100, 262, 35),   // 35 a lower cry
    };
    for (int i = 0; i < EQUIPMENT_SOUND_NUM; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "sound/se%02d.wav", EQUIPMENT_SOUND_FIRST + i);
        if (!WriteWav16Mono((folder / name).string(), sounds[i], WAV_SAMPLE_RATE)) return false;
    }
    return true;
}

}  // namespace

bool WriteEquipment(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "common");
    std::filesystem::create_directories(folder / "sound");
    MCB mcb;
    mcb.Init(g_equipmentMemory, g_equipmentMemory + sizeof g_equipmentMemory, 5, 5, 5, 5);
    return WriteMeshAndMaterials(folder, mcb) && WriteSheet(folder) && WriteSounds(folder);
}

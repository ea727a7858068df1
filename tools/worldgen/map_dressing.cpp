#include "map_dressing.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "file_written.h"
#include "models_build.h"
#include "pixel_font.h"
#include "system/tools/geometry_vector.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

namespace {

constexpr int SHEET_SIZE = 256;
constexpr int STONE_ITEM = 0;
constexpr int BROOK_ITEM = 1;
constexpr int ITEM_NUM = 2;
// The white square's middle and the stripes' band, in texture coordinates.
constexpr float WHITE_U = 8.0f / SHEET_SIZE;
constexpr float WHITE_V = 136.0f / SHEET_SIZE;
constexpr float STRIPES_U0 = 128.0f / SHEET_SIZE;
constexpr float STRIPES_V0 = 4.0f / SHEET_SIZE;
constexpr float STRIPES_V1 = 60.0f / SHEET_SIZE;

alignas(MCB_UNIT_SIZE) std::byte g_memory[1u << 16];

struct Item : MeshItemLists {
    // A quad a, b, c, d wound clockwise seen from the side its normal points to.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, std::uint32_t colour, const float uv[8]) {
        const Vector3 n = Normalized(Cross3(b - a, c - a));
        const int i = Add(a, n, colour, uv[0], uv[1]), j = Add(b, n, colour, uv[2], uv[3]);
        const int k = Add(c, n, colour, uv[4], uv[5]), l = Add(d, n, colour, uv[6], uv[7]);
        for (int x : {i, j, k, i, k, l}) indices.push_back(static_cast<std::uint16_t>(x));
    }
};

// Four sides of a frustum from half-width w0 at y0 to w1 at y1, and its top when `top` is set.
void AddFrustum(Item& item, float y0, float w0, float y1, float w1, std::uint32_t colour, bool top) {
    const float white[8] = {WHITE_U, WHITE_V, WHITE_U, WHITE_V, WHITE_U, WHITE_V, WHITE_U, WHITE_V};
    const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
    for (int s = 0; s < 4; ++s) {
        const int t = (s + 1) % 4;
        const Vector3 a{sx[s] * w0, y0, sz[s] * w0}, b{sx[t] * w0, y0, sz[t] * w0};
        const Vector3 c{sx[t] * w1, y1, sz[t] * w1}, d{sx[s] * w1, y1, sz[s] * w1};
        item.Quad(a, d, c, b, colour, white);
    }
    if (top) item.Quad({-w1, y1, -w1}, {-w1, y1, w1}, {w1, y1, w1}, {w1, y1, -w1}, colour, white);
}

Item BuildStone() {
    Item stone;
    AddFrustum(stone, 0.0f, 0.3f, 1.1f, 0.24f, 0xFF9A968C, false);
    AddFrustum(stone, 1.1f, 0.24f, 1.35f, 0.22f, 0xFF3070E0, false);
    AddFrustum(stone, 1.35f, 0.22f, 1.6f, 0.12f, 0xFFB4B0A6, true);
    return stone;
}

// The strip lies at y 0, facing up; u runs 0 to 2.5 along its 10 (the stripes repeat), v across.
Item BuildBrook() {
    Item brook;
    constexpr int SEGMENTS = 10;
    for (int s = 0; s < SEGMENTS; ++s) {
        const float x0 = -5.0f + s, x1 = x0 + 1.0f;
        const float u0 = STRIPES_U0 + 0.25f * s, u1 = u0 + 0.25f;
        const float uv[8] = {u0, STRIPES_V0, u0, STRIPES_V1, u1, STRIPES_V1, u1, STRIPES_V0};
        brook.Quad({x0, 0.0f, -1.0f}, {x0, 0.0f, 1.0f}, {x1, 0.0f, 1.0f}, {x1, 0.0f, -1.0f}, 0xFFFFFFFF, uv);
    }
    return brook;
}

Picture BuildSheet() {
    Picture sheet(SHEET_SIZE, SHEET_SIZE, 0xFF000000);
    // The signboard: a wooden board with a dark frame and the words.
    sheet.Fill(0, 0, 128, 48, 0xFF4A3020);
    sheet.Fill(3, 3, 122, 42, 0xFFB08850);
    const char* words = "EAST FIELD";
    DrawPixelText(sheet, words, (128 - PixelTextWidth(words, 2)) / 2, 17, 2, 0xFF2A1A10);
    // Stripes: light and deep blue, 8 texels each, across u.
    for (int x = 128; x < SHEET_SIZE; ++x)
        sheet.Fill(x, 0, 1, 64, ((x / 8) % 2) == 0 ? 0xFF60A8F0 : 0xFF2050B0);
    sheet.Fill(0, 128, 16, 16, 0xFFFFFFFF);
    return sheet;
}

}  // namespace

bool WriteMapDressing(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "common");
    if (!WritePicture(folder / SCRIPT_SPRITE_PICTURE, BuildSheet())) return false;
    MCB mcb;
    mcb.Init(g_memory, g_memory + sizeof g_memory, 7, 7, 7, 7);
    const std::filesystem::path path = folder / SCRIPT_MESH_FILE;
    MeshFile mesh;
    bool ok = mesh.Create(ITEM_NUM, mcb) == ITEM_NUM;
    const Item stone = BuildStone(), brook = BuildBrook();
    ok = ok && StoreMeshItem(*mesh.Get(STONE_ITEM), stone.vertices, stone.indices, mcb) &&
         StoreMeshItem(*mesh.Get(BROOK_ITEM), brook.vertices, brook.indices, mcb);
    ok = ok && Saved(SaveMeshFile(mesh, path.string().c_str()), path);
    mesh.Release(mcb);
    return ok;
}

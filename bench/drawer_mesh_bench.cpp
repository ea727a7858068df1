// The mesh drawer's cost per draw of a mesh that does not change, plain and sphere-mapped, on the
// null device with its recording off (the drawer's and the device's own work, no rasterising):
// vertices per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "drawer.h"
#include "platform/null/null_backend.h"
#include "xgy/mesh.h"

namespace {

constexpr int kVertices = 2400;
constexpr int kFaces = 800;

MeshVertex gVertices[kVertices];
std::uint16_t gIndices[3 * kFaces];
MeshItem gItem{kVertices, gVertices, kFaces, gIndices};
MeshItem* FindItem(Handle, int) { return &gItem; }

void DrawStillMesh(benchmark::State& state, std::uint32_t attribute) {
    for (int i = 0; i < kVertices; ++i) {
        const float a = static_cast<float>(i) * 0.01f;
        gVertices[i].position = {a, 1.0f - a, 0.5f};
        gVertices[i].normal = {0.6f, 0.0f, i % 2 == 0 ? -0.8f : 0.8f};
        gVertices[i].color = 0xffffffff;
    }
    for (int i = 0; i < 3 * kFaces; ++i) gIndices[i] = static_cast<std::uint16_t>((i * 7) % kVertices);
    NullBackend backend;
    InstallPlatform(&backend.platform);
    backend.window.Open("Velmora 3D", 64, 48, false);
    backend.log.SetRecording(false);
    GraphicsEffect* effect = backend.graphics.CreateEffectFromFile(VM_SOURCE_ROOT "content/Quillmesh3.fx");
    SetDrawerLookups(FindItem, nullptr);
    WorldDrawer drawer;
    drawer.Begin(&backend.graphics, effect, nullptr, Matrix4::Identity(), Matrix4::Identity());
    MeshDrawRec rec;
    rec.attribute = attribute;
    for (auto _ : state) drawer.DrawMesh(&rec);
    drawer.End();
    SetDrawerLookups(nullptr, nullptr);
    backend.window.Close();
    InstallPlatform(nullptr);
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_DrawStillMesh(benchmark::State& state) { DrawStillMesh(state, 0); }
BENCHMARK(BM_DrawStillMesh);

void BM_DrawStillSphereMappedMesh(benchmark::State& state) { DrawStillMesh(state, ATR_SPHERE_MAP); }
BENCHMARK(BM_DrawStillSphereMappedMesh);

}  // namespace

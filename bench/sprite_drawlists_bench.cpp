// Sprite slots and draw lists: the life of a sprite and the walk of the render passes, per sprite.
#include <benchmark/benchmark.h>

#include "support/task_system_start.h"

#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_drawlists.h"

namespace {

// Counts the calls; a stand-in for a real drawer's dispatch.
class CountingDrawer : public SpriteDrawer {
public:
    void DrawScrollMesh(const ScrollMeshDrawRec*) override { ++calls; }
    void DrawUnused(const void*) override { ++calls; }
    void DrawMeshParts(const MeshPartDrawRec*) override { ++calls; }
    void DrawMesh(const MeshDrawRec*) override { ++calls; }
    void DrawBillboard(const BillboardDrawRec*) override { ++calls; }
    void DrawLine(const LineDrawRec*) override { ++calls; }
    void Draw2D(const Sprite2DDrawRec*) override { ++calls; }
    void DrawText(const TextDrawRec*) override { ++calls; }
    long calls = 0;
};

// NewSprite, LinkSprite, UnlinkSprite and FreeSprite of every PG slot.
void BM_SpriteLifeInPG(benchmark::State& state) {
    StartTaskSystem();
    MeshSprite* sprites[PG::SPRITE_NUM];
    for (auto _ : state) {
        for (int i = 0; i < PG::SPRITE_NUM; ++i) {
            sprites[i] = PG::NewSprite<MeshSprite>();
            PG::LinkSprite(sprites[i], 5 + i % 28, i % 3);
        }
        for (MeshSprite* sprite : sprites) {
            PG::UnlinkSprite(sprite);
            PG::FreeSprite(sprite);
        }
    }
    state.SetItemsProcessed(state.iterations() * PG::SPRITE_NUM);
}
BENCHMARK(BM_SpriteLifeInPG);

// The walk of every render pass (priorities 32 down to 1) with the PG and P1 slots all linked.
void BM_DrawAllPasses(benchmark::State& state) {
    StartTaskSystem();
    for (int i = 0; i < PG::SPRITE_NUM; ++i) PG::LinkSprite(PG::NewSprite<MeshSprite>(), 5 + i % 28, i % 3);
    for (int i = 0; i < P1::SPRITE_NUM; ++i) P1::LinkSprite(P1::NewSprite<Sprite2D>(), 2 + i % 3, 0);
    CountingDrawer drawer;
    for (auto _ : state) DrawSpritePriorities(32, 1, drawer, true);
    benchmark::DoNotOptimize(drawer.calls);
    state.SetItemsProcessed(state.iterations() * (PG::SPRITE_NUM + P1::SPRITE_NUM));
}
BENCHMARK(BM_DrawAllPasses);

}  // namespace

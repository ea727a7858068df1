// The walk of every pool's draw lists that the render passes make.
#include "typesafeprocess/p_system/sprite_drawlists.h"

#include <gtest/gtest.h>

#include "recording_drawer.h"
#include "task_system_fixture.h"

namespace {

// Linked makes a sprite of Kind in pool P, labels it for the trace, and links it at the given
// priority and sub-layer.
class DrawLists : public TaskSystemTest {
protected:
    template <class P, class Kind>
    Kind* Linked(const char* label, int priority, int subLayer) {
        Kind* sprite = drawer.Name(P::template NewSprite<Kind>(), label);
        P::LinkSprite(sprite, priority, subLayer);
        return sprite;
    }

    RecordingDrawer drawer;
};

// The walk runs from the first priority down to the second, both included. Within a priority,
// lower sub-layers come first; within a sub-layer, the pools go PSys, P0, P1, PG. So at 22,
// p1_22s1 (sub-layer 1) precedes pg22s2 (sub-layer 2).
TEST_F(DrawLists, PrioritiesDescendThenSubLayersThenPoolsInTheirOrder) {
    Linked<PG, MeshSprite>("pg20", 20, 0);
    Linked<P1, MeshSprite>("p1_20", 20, 0);
    Linked<PSys, Sprite2D>("sys20s1", 20, 1);
    Linked<P0, Sprite2D>("p0_20", 20, 0);
    Linked<PSys, Sprite2D>("sys20", 20, 0);
    Linked<PG, BillboardSprite>("pg22s2", 22, 2);
    Linked<P1, BillboardSprite>("p1_22s1", 22, 1);
    Linked<PG, LineSprite>("pg17", 17, 0);
    Linked<P0, TextSprite>("p0_1", 1, 0);
    Linked<PSys, TextSprite>("sys1s2", 1, 2);
    Linked<PG, ScrollMeshSprite>("pg14", 14, 0);

    // The range 32 to 17 reaches 22, 20 and 17; priorities 14 and 1 are left for the later calls.
    DrawSpritePriorities(32, 17, drawer, true);
    EXPECT_EQ("Billboard:p1_22s1 Billboard:pg22s2 "
              "2D:sys20 2D:p0_20 Mesh:p1_20 Mesh:pg20 2D:sys20s1 "
              "Line:pg17",
              drawer.Take());
    DrawSpritePriorities(16, 2, drawer, true);
    EXPECT_EQ("ScrollMesh:pg14", drawer.Take());
    // A range of one priority; sub-layer 0 (p0_1) comes before sub-layer 2 (sys1s2).
    DrawSpritePriorities(1, 1, drawer, true);
    EXPECT_EQ("Text:p0_1 Text:sys1s2", drawer.Take());
}

TEST_F(DrawLists, GameDrawingOffHidesOnlyTheGamePools) {
    Linked<PSys, Sprite2D>("sys", 10, 0);
    Linked<P0, Sprite2D>("p0", 10, 0);
    Linked<P1, Sprite2D>("p1", 10, 0);
    Linked<PG, Sprite2D>("pg", 10, 0);
    Linked<PG, MeshPartSprite>("pgs1", 10, 1);
    // With the last argument false, PG's sprites are skipped while PSys, P0 and P1 are still
    // drawn.
    DrawSpritePriorities(13, 5, drawer, false);
    EXPECT_EQ("2D:sys 2D:p0 2D:p1", drawer.Take());
    DrawSpritePriorities(13, 5, drawer, true);
    EXPECT_EQ("2D:sys 2D:p0 2D:p1 2D:pg MeshParts:pgs1", drawer.Take());
}

TEST_F(DrawLists, PrioritiesAboveThirtyTwoAndZeroStayInTheirListsUndrawn) {
    // SPRPRIO_P00_20 is priority 33 (see the name table test), outside the 32..1 walk.
    Linked<PG, MeshSprite>("p33", SPRPRIO_P00_20, 0);
    Linked<PG, MeshSprite>("p34", 34, 0);
    Linked<P0, Sprite2D>("p0", 0, 0);
    DrawSpritePriorities(32, 1, drawer, true);
    EXPECT_EQ("", drawer.Take());
    // Drawing each priority directly shows that the sprites stayed linked.
    PG::DrawSprites(SPRPRIO_P00_20, drawer, 0);
    PG::DrawSprites(34, drawer, 0);
    P0::DrawSprites(0, drawer, 0);
    EXPECT_EQ("Mesh:p33 Mesh:p34 2D:p0", drawer.Take());
}

}  // namespace

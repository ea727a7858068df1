// The sprite part of the pools: slots, ids, linking, freeing, the draw pass of one list and its
// guard, and the priority move of a mesh sprite.
#include "typesafeprocess/p_system/spritepool.h"

#include <gtest/gtest.h>

#include <vector>

#include "recording_drawer.h"
#include "support/stop_matchers.h"
#include "task_system_fixture.h"
#include "typesafeprocess/p_system/spriteholder.h"

namespace {

// Which pool makes which kind, and which pools link and draw at all.
template <class P, class Kind> concept CanMake = requires { P::template NewSprite<Kind>(); };
// CanLink needs LinkSprite, UnlinkSprite and FreeSprite all to compile for P. A
// requires-expression is never evaluated, so the arguments only need to be well-formed.
template <class P> concept CanLink = requires(Sprite* s) { P::LinkSprite(s, 1, 0); P::UnlinkSprite(s); P::FreeSprite(s); };
// Only checks that DrawSprites(priority, drawer, sub-layer) compiles; nothing is drawn at compile
// time.
template <class P> concept CanDraw = requires(SpriteDrawer& d) { P::DrawSprites(1, d, 0); };

// Checks one sprite kind against every pool at once. Each flag says whether that pool must offer
// NewSprite for Kind, and PF must offer it for no kind.
template <class Kind>
constexpr bool MadeBy(bool sys, bool p0, bool p1, bool p2, bool pg) {
    // Comparing each CanMake with its flag fails on an unexpected kind just as on a missing one.
    return CanMake<PSys, Kind> == sys && CanMake<P0, Kind> == p0 && CanMake<P1, Kind> == p1 &&
           CanMake<P2, Kind> == p2 && CanMake<PG, Kind> == pg && !CanMake<PF, Kind>;
}
// Flags in the order PSys, P0, P1, P2, PG: scroll mesh sprites come from PG alone.
static_assert(MadeBy<ScrollMeshSprite>(false, false, false, false, true));
static_assert(MadeBy<MeshPartSprite>(false, false, false, false, true));
// Mesh sprites come from P1 and PG.
static_assert(MadeBy<MeshSprite>(false, false, true, false, true));
static_assert(MadeBy<BillboardSprite>(false, false, true, false, true));
static_assert(MadeBy<LineSprite>(false, false, false, false, true));
// 2D sprites come from every pool except P2 and PF.
static_assert(MadeBy<Sprite2D>(true, true, true, false, true));
static_assert(MadeBy<TextSprite>(true, true, true, false, true));
// P2 can draw but can neither link nor free, PF can do none of the three, and the other four pools
// can do all of them.
static_assert(CanLink<PSys> && CanLink<P0> && CanLink<P1> && !CanLink<P2> && CanLink<PG> && !CanLink<PF>);
static_assert(CanDraw<PSys> && CanDraw<P0> && CanDraw<P1> && CanDraw<P2> && CanDraw<PG> && !CanDraw<PF>);

using SpritePools = TaskSystemTest;

// Takes every slot of the pool, one more (reported, null), frees one and takes it again.
template <class P>
void ExpectExhaustionAndReuse() {
    // The trace shows the pool's slot count, so a failure tells which of the four pools broke.
    SCOPED_TRACE(P::GetSpriteMax());
    std::vector<Sprite2D*> sprites;
    // Fills the pool from empty. Ids start at 1 and rise by one per sprite.
    for (int i = 0; i < P::GetSpriteMax(); ++i) {
        Sprite2D* sprite = P::template NewSprite<Sprite2D>();
        ASSERT_NE(nullptr, sprite);
        EXPECT_EQ(i + 1, sprite->GetId());
        if (i > 0) {
            // Pointer arithmetic on SpriteSlot: consecutive sprites take adjacent slots.
            EXPECT_EQ(sprites.back()->GetSlot() + 1, sprite->GetSlot()) << "slots go out in order";
        }
        sprites.push_back(sprite);
    }
    {
        // The capture collects the reports raised while it lives. A full pool must raise exactly
        // one, and it must not be a stop.
        ReportCapture capture;
        // A TextSprite is asked for, not a Sprite2D, so exhaustion is shown to cover every kind of
        // the pool.
        EXPECT_EQ(nullptr, P::template NewSprite<TextSprite>());
        ASSERT_EQ(1u, capture.Count());
        EXPECT_EQ("!\"スプライトプールが空！\"", capture.records()[0].expr);
        EXPECT_FALSE(capture.records()[0].stop);
    }
    // The slots are read before freeing because FreeSprite clears a sprite's slot pointer.
    SpriteSlot* third = sprites[2]->GetSlot();
    SpriteSlot* fifth = sprites[4]->GetSlot();
    // Freed in the order fifth, then third. The last-freed-first order then gives slot three to
    // the next sprite and slot five to the one after.
    P::FreeSprite(sprites[4]);
    P::FreeSprite(sprites[2]);
    TextSprite* again = P::template NewSprite<TextSprite>();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(third, again->GetSlot()) << "the slot freed last comes out first";
    EXPECT_EQ(fifth, P::template NewSprite<TextSprite>()->GetSlot());
    // With a maximum of N, the first N sprites took ids 1 to N and the failed request used none,
    // so the next success gets N + 1.
    EXPECT_EQ(P::GetSpriteMax() + 1, again->GetId()) << "ids keep counting over frees, not over failures";
}

// P2 is left out because it offers no NewSprite for these kinds and cannot free.
TEST_F(SpritePools, EveryPoolGivesItsSlotsThenReportsAndReusesTheFreedSlotFirst) {
    ExpectExhaustionAndReuse<PSys>();
    ExpectExhaustionAndReuse<P0>();
    ExpectExhaustionAndReuse<P1>();
    ExpectExhaustionAndReuse<PG>();
}

TEST_F(SpritePools, FreeCountsFollowNewAndFree) {
    // PG holds 1024 slots, all free after the fixture starts the system.
    EXPECT_EQ(1024, PG::GetSpriteFreeCount());
    MeshSprite* a = PG::NewSprite<MeshSprite>();
    PG::NewSprite<LineSprite>();
    EXPECT_EQ(1022, PG::GetSpriteFreeCount());
    PG::FreeSprite(a);
    // The sprite object is still read after the free; only its slot link is cleared.
    EXPECT_EQ(nullptr, a->GetSlot());
    EXPECT_EQ(1023, PG::GetSpriteFreeCount());
    // Freeing null changes no count.
    PG::FreeSprite(nullptr);
    EXPECT_EQ(1023, PG::GetSpriteFreeCount());
}

TEST_F(SpritePools, FreeingASpriteTwiceIsReportedAndChangesNothing) {
    Sprite2D* a = P1::NewSprite<Sprite2D>();
    P1::FreeSprite(a);
    ReportCapture capture;
    P1::FreeSprite(a);
    EXPECT_EQ(1u, capture.Count());
    // All 256 slots of P1 are free again, so the second free did not put the slot back a second
    // time.
    EXPECT_EQ(256, P1::GetSpriteFreeCount());
}

TEST_F(SpritePools, AResetDropsEverySpriteAndStartsIdsAndSlotsAgain) {
    // RecordingDrawer writes "Kind:name" for each drawn sprite that was named through Name.
    RecordingDrawer drawer;
    MeshSprite* first = PG::NewSprite<MeshSprite>();
    SpriteSlot* slot0 = first->GetSlot();
    // Name returns the sprite it tags, so the call can go straight into LinkSprite.
    PG::LinkSprite(drawer.Name(PG::NewSprite<MeshSprite>(), "b"), 20, 1);
    // Initialize drops the linked sprite too, without any FreeSprite call.
    PG::Initialize();
    EXPECT_EQ(1024, PG::GetSpriteFreeCount());
    PG::DrawSprites(20, drawer, 1);
    // The list at priority 20, sub-layer 1 is empty after the reset.
    EXPECT_EQ("", drawer.Take());
    MeshSprite* again = PG::NewSprite<MeshSprite>();
    // Ids restart at 1 and the first slot comes out again, as on a fresh pool.
    EXPECT_EQ(1, again->GetId());
    EXPECT_EQ(slot0, again->GetSlot());
}

TEST_F(SpritePools, ListsKeepLinkOrderAndARelinkGoesToTheEnd) {
    RecordingDrawer drawer;
    MeshSprite* a = drawer.Name(PG::NewSprite<MeshSprite>(), "a");
    MeshSprite* b = drawer.Name(PG::NewSprite<MeshSprite>(), "b");
    MeshSprite* c = drawer.Name(PG::NewSprite<MeshSprite>(), "c");
    // a and b go to sub-layer 0 and c to sub-layer 1 of the same priority; each sub-layer keeps a
    // list of its own.
    PG::LinkSprite(a, 22, 0);
    PG::LinkSprite(b, 22, 0);
    PG::LinkSprite(c, 22, 1);
    // Drawing sub-layer 0 shows only a and b, in the order they were linked.
    PG::DrawSprites(22, drawer, 0);
    EXPECT_EQ("Mesh:a Mesh:b", drawer.Take());
    PG::UnlinkSprite(a);
    // A relink appends, so a now comes after b.
    PG::LinkSprite(a, 22, 0);
    PG::DrawSprites(22, drawer, 0);
    EXPECT_EQ("Mesh:b Mesh:a", drawer.Take());
    // UnlinkSprite takes no priority or sub-layer; the sprite's own last link tells which list it
    // leaves.
    PG::UnlinkSprite(c);  // from the sub-layer of its last link
    PG::UnlinkSprite(c);  // unlinked already: nothing happens
    // c shows neither in sub-layer 1 of priority 22 nor at a neighbouring priority; the empty
    // trace covers both draws.
    PG::DrawSprites(22, drawer, 1);
    PG::DrawSprites(21, drawer, 0);
    EXPECT_EQ("", drawer.Take());
}

TEST_F(SpritePools, PriorityOutsideTheListsLinksNothingButKeepsTheSubLayer) {
    RecordingDrawer drawer;
    // 35 and 40 lie above the lists and -1 below them, while 34 still links (see below).
    for (int priority : {35, 40, -1}) {
        SCOPED_TRACE(priority);
        Sprite2D* s = drawer.Name(P0::NewSprite<Sprite2D>(), "s");
        ReportCapture capture;
        // An out-of-range priority raises no report; the capture stays empty through link and
        // unlink.
        P0::LinkSprite(s, priority, 2);
        EXPECT_FALSE(s->IsLinked());
        // The sub-layer is stored even though nothing was linked.
        EXPECT_EQ(2, s->GetSubLayer());
        P0::UnlinkSprite(s);
        EXPECT_EQ(0u, capture.Count());
        // Every priority list is drawn to show that the sprite is in none of them.
        for (int p = 0; p < SPRITE_PRIORITY_NUM; ++p) P0::DrawSprites(p, drawer, 2);
        EXPECT_EQ("", drawer.Take());
        P0::LinkSprite(s, 34, 2);
        P0::DrawSprites(34, drawer, 2);
        EXPECT_EQ("2D:s", drawer.Take()) << "the sprite links normally afterwards";
        // Freed so that each round starts with a new sprite.
        P0::FreeSprite(s);
    }
}

TEST_F(SpritePools, ASubLayerOutsideZeroToTwoIsReportedAndNeitherLinksNorDraws) {
    RecordingDrawer drawer;
    TextSprite* s = drawer.Name(P1::NewSprite<TextSprite>(), "s");
    // The only valid link in this test, with sub-layer 1. Each failed link later must leave that
    // sub-layer in place.
    P1::LinkSprite(s, 1, 1);
    for (int subLayer : {3, -1}) {
        ReportCapture capture;
        // Unlinks first, so IsLinked below reflects only the bad link.
        P1::UnlinkSprite(s);
        P1::LinkSprite(s, 1, subLayer);
        EXPECT_FALSE(s->IsLinked());
        EXPECT_EQ(1, s->GetSubLayer()) << "the sub-layer of the last real link stays";
        // Linked again properly, so the draw with the bad sub-layer has a sprite it could wrongly
        // show.
        P1::LinkSprite(s, 1, 1);
        P1::DrawSprites(1, drawer, subLayer);
        // A new capture is opened each round, so only this round's reports are counted.
        EXPECT_EQ(2u, capture.Count()) << "one report for the link, one for the draw";
        // Neither report is a stop, which lets the loop go on to its second round.
        for (const ReportRecord& record : capture.records()) EXPECT_FALSE(record.stop);
        EXPECT_EQ("", drawer.Take());
    }
}

// Freeing a linked sprite takes it out of its list first, so the list never points into a slot
// that a new sprite has taken.
TEST_F(SpritePools, FreeingALinkedSpriteUnlinksItFirst) {
    RecordingDrawer drawer;
    MeshSprite* a = drawer.Name(PG::NewSprite<MeshSprite>(), "a");
    MeshSprite* b = drawer.Name(PG::NewSprite<MeshSprite>(), "b");
    // a and b share the list of priority 5, sub-layer 0, with a first.
    PG::LinkSprite(a, 5, 0);
    PG::LinkSprite(b, 5, 0);
    PG::FreeSprite(a);
    PG::DrawSprites(5, drawer, 0);
    EXPECT_EQ("Mesh:b", drawer.Take());
    // A LineSprite is asked for: slots hold any kind, so a MeshSprite's freed slot serves a
    // different kind.
    LineSprite* c = drawer.Name(PG::NewSprite<LineSprite>(), "c");
    // Compared as void* because the two pointers have different types; an equal address proves the
    // slot was reused.
    ASSERT_EQ(static_cast<void*>(c), static_cast<void*>(a)) << "the freed slot is reused";
    PG::DrawSprites(5, drawer, 0);
    // The new sprite in a's old slot is not in the list until it is linked.
    EXPECT_EQ("Mesh:b", drawer.Take());
    PG::LinkSprite(c, 5, 0);
    PG::DrawSprites(5, drawer, 0);
    // Once linked, c is appended after b.
    EXPECT_EQ("Mesh:b Line:c", drawer.Take());
}

TEST_F(SpritePools, ChangingTheDrawnTableDuringItsDrawStopsAndOtherTablesStayOpen) {
    RecordingDrawer drawer;
    MeshSprite* a = drawer.Name(PG::NewSprite<MeshSprite>(), "a");
    MeshSprite* late = drawer.Name(PG::NewSprite<MeshSprite>(), "late");
    // Only a is linked at priority 20, sub-layer 0, so each draw below calls onDraw once.
    PG::LinkSprite(a, 20, 0);

    // onDraw runs inside the draw. Priority 21, sub-layer 0 is a different list, but it lies in
    // the same table as the list being drawn, and the guard covers the whole table.
    drawer.onDraw = [&] { PG::LinkSprite(late, 21, 0); };
    // The expected stop text is the guard's check that no walk is open on the table.
    EXPECT_STOP(PG::DrawSprites(20, drawer, 0), "0==m_atomicCount");
    drawer.onDraw = [&] { PG::UnlinkSprite(a); };
    EXPECT_STOP(PG::DrawSprites(20, drawer, 0), "0==m_atomicCount");
    // Even a priority that names no list stops here, so the guard is met before anything could be
    // linked.
    drawer.onDraw = [&] { PG::LinkSprite(late, 99, 0); };
    EXPECT_STOP(PG::DrawSprites(20, drawer, 0), "0==m_atomicCount");
    // Freeing a drawn sprite stops as well, since a free unlinks first.
    drawer.onDraw = [&] { PG::FreeSprite(a); };
    EXPECT_STOP(PG::DrawSprites(20, drawer, 0), "0==m_atomicCount");

    // Sub-layer 1 is another table, so this link goes through during the draw.
    drawer.onDraw = [&] { PG::LinkSprite(late, 20, 1); };
    PG::DrawSprites(20, drawer, 0);
    drawer.onDraw = nullptr;
    // Drops the trace of the sub-layer 0 draw just made.
    drawer.Take();
    PG::DrawSprites(20, drawer, 1);
    EXPECT_EQ("Mesh:late", drawer.Take()) << "another sub-layer's table may change";
    // This unlink and relink must succeed, so each of the four stops above must have brought the
    // walk count back to zero.
    PG::UnlinkSprite(a);  // the stopped draws left the table unguarded
    PG::LinkSprite(a, 20, 0);
    PG::DrawSprites(20, drawer, 0);
    EXPECT_EQ("Mesh:a", drawer.Take());
}

TEST_F(SpritePools, SetPriorityMovesAMeshSpriteToSubLayerZero) {
    RecordingDrawer drawer;
    MeshSprite* s = drawer.Name(PG::NewSprite<MeshSprite>(), "s");
    MeshSprite* t = drawer.Name(PG::NewSprite<MeshSprite>(), "t");
    // t is linked first at SPRPRIO_P00_BG00, so the place of s after the move can be checked.
    PG::LinkSprite(t, SPRPRIO_P00_BG00, 0);
    PG::LinkSprite(s, 5, 2);
    // Moves s from priority 5, sub-layer 2 to the given priority, and to sub-layer 0 whatever its
    // old sub-layer was.
    SpriteHolder::SetPriority(s, SPRPRIO_P00_BG00);
    EXPECT_EQ(0, s->GetSubLayer());
    // The old list is left empty.
    PG::DrawSprites(5, drawer, 2);
    EXPECT_EQ("", drawer.Take());
    PG::DrawSprites(SPRPRIO_P00_BG00, drawer, 0);
    // The moved sprite is appended behind t.
    EXPECT_EQ("Mesh:t Mesh:s", drawer.Take());
    // u goes through SetPriority without ever having been linked, and it lands behind s.
    SpriteHolder::SetPriority(drawer.Name(PG::NewSprite<MeshSprite>(), "u"), SPRPRIO_P00_BG00);
    PG::DrawSprites(SPRPRIO_P00_BG00, drawer, 0);
    EXPECT_EQ("Mesh:t Mesh:s Mesh:u", drawer.Take()) << "an unlinked sprite is simply linked";
}

}  // namespace

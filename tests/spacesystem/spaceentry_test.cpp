/*
 * Tests the entries that tie an owner task's sphere to a space: strict sphere overlap and point
 * containment, the per-frame hit-bit latch, and how Attach, SetCategory, MoveToSpace and Detach
 * keep a space's per-category lists. Lists are read through SpaceEntryTable::Iterator, and each
 * Begin is closed with End before the lists change, because a change while a walk is open stops.
 */
#include "spacesystem/spaceentry.h"

#include <gtest/gtest.h>

#include "space_fixture.h"
#include "support/stop_matchers.h"

namespace {

using SpaceEntries = SpaceSystemTest;

TEST(SpaceEntryOverlap, TouchingSpheresDoNotOverlap) {
    struct Case {
        float distance;
        bool overlaps;
    } cases[] = {{2.0f, false}, {1.999f, true}, {0.0f, true}, {2.001f, false}};
    for (const Case& c : cases) {
        SpaceEntry a, b;
        a.sphere.Set(0.0f, 0.0f, 0.0f, 1.0f);
        b.sphere.Set(0.0f, c.distance, 0.0f, 1.0f);
        EXPECT_EQ(c.overlaps, a.Overlaps(b)) << c.distance;
        // Both orders are checked, so the overlap test must be symmetric.
        EXPECT_EQ(c.overlaps, b.Overlaps(a)) << c.distance;
    }
    SpaceEntry e;
    e.sphere.Set(1.0f, 1.0f, 1.0f, 0.5f);
    // The point 1.4 lies 0.4 from the centre, inside the 0.5 radius; a point exactly at the radius
    // counts as outside.
    EXPECT_TRUE(e.ContainsPoint(1.4f, 1.0f, 1.0f));
    EXPECT_FALSE(e.ContainsPoint(1.5f, 1.0f, 1.0f));  // on the surface
}

TEST(HitBitsLatch, TriggerHoldsOnlyTheBitsThatCameOn) {
    HitBits bits;
    bits.BeginFrame();
    bits.Add(0x5);
    bits.Update();
    EXPECT_EQ(0x5u, bits.trigger);
    bits.BeginFrame();
    bits.Add(0x6);
    bits.Update();
    EXPECT_EQ(0x5u, bits.previous);
    EXPECT_EQ(0x6u, bits.current);
    // The trigger holds the bits in current but not in previous: 0x6 with 0x5 removed leaves 0x2.
    EXPECT_EQ(0x2u, bits.trigger);
    EXPECT_EQ(0x2u, bits.IsNew(0xF));
    // IsNew masks the trigger and IsOn masks current, returning bits rather than a bool: 0x6
    // masked by 0x4 gives 0x4.
    EXPECT_EQ(0x4u, bits.IsOn(0x4));
}

TEST_F(SpaceEntries, AttachLinksIntoTheCategoryListAndDetachUnlinks) {
    Space* root = spaces.GetRoot();
    SpaceEntry& entry = AddEntry(root, 3, {1.0f, 2.0f, 3.0f}, 0.5f);
    EXPECT_EQ(root, entry.pSpace);
    EXPECT_EQ(3, entry.nCategory);
    SpaceEntryTable::Iterator it;
    EXPECT_EQ(&entry, it.Begin(root->lists, 3));
    it.End();

    entry.SetCategory(5);
    // SetCategory moves the entry from list 3 to list 5.
    EXPECT_EQ(nullptr, it.Begin(root->lists, 3));
    it.End();
    EXPECT_EQ(&entry, it.Begin(root->lists, 5));
    it.End();

    entry.Detach();
    EXPECT_EQ(nullptr, entry.pSpace);
    EXPECT_TRUE(entry.hOwner.IsNull());
    EXPECT_EQ(nullptr, it.Begin(root->lists, 5));
    it.End();
}

TEST_F(SpaceEntries, ACategoryOutsideTheListsIsRefused) {
    Owner& owner = MakeOwner("o");
    SpaceEntry entry;
    // Category 14 is refused with 0 and the entry joins no list, while 13 is accepted with 1.
    EXPECT_EQ(0, entry.Attach(spaces.GetRoot(), 14, owner.hTask, 0, 0, 0, 1));
    for (int n = 0; n < SPACE_CATEGORY_NUM; ++n) {
        SpaceEntryTable::Iterator it;
        EXPECT_EQ(nullptr, it.Begin(spaces.GetRoot()->lists, n));
        it.End();
    }
    entry.Detach();  // it was never in a list: nothing to unlink
    EXPECT_EQ(1, entry.Attach(spaces.GetRoot(), 13, owner.hTask, 0, 0, 0, 1));
    entry.Detach();
}

TEST_F(SpaceEntries, MisuseStops) {
    Owner& owner = MakeOwner("o");
    SpaceEntry entry;
    EXPECT_STOP(entry.Detach(), "pSpace");
    EXPECT_STOP(entry.SetCategory(1), "pSpace");
    EXPECT_STOP(entry.MoveToSpace(spaces.GetRoot()), "pSpace");
    Owner& gone = MakeOwner("gone");
    PG::KillTask(gone.hTask);
    // A killed owner's handle and a null handle both fail the owner check.
    EXPECT_STOP(entry.Attach(spaces.GetRoot(), 0, gone.hTask, 0, 0, 0, 1), "PG::EnableTaskHandle(h)");
    EXPECT_STOP(entry.Attach(spaces.GetRoot(), 0, Handle(), 0, 0, 0, 1), "PG::EnableTaskHandle(h)");
    entry.Attach(spaces.GetRoot(), 0, owner.hTask, 0, 0, 0, 1);
    // An attached entry must be detached before it is attached again.
    EXPECT_STOP(entry.Attach(spaces.GetRoot(), 0, owner.hTask, 0, 0, 0, 1), "NULL==pSpace");
    entry.Detach();
}

TEST_F(SpaceEntries, ChangesDuringAWalkOfTheListsStop) {
    SpaceEntry& entry = AddEntry(spaces.GetRoot(), 1, {}, 1.0f);
    SpaceEntryTable::Iterator it;
    it.Begin(spaces.GetRoot()->lists, 1);
    // The open walk from Begin keeps the count above zero until End.
    EXPECT_STOP(entry.SetCategory(2), "0==m_atomicCount");
    it.End();
}

TEST_F(SpaceEntries, MoveToSpaceKeepsTheCategory) {
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "A");
    Space* front = spaces.FindSpace("A_F");
    SpaceEntry& entry = AddEntry(spaces.GetRoot(), 9, {}, 1.0f);
    // The entry leaves the root's category-9 list and joins the front child's category-9 list.
    entry.MoveToSpace(front);
    EXPECT_EQ(front, entry.pSpace);
    SpaceEntryTable::Iterator it;
    EXPECT_EQ(&entry, it.Begin(front->lists, 9));
    it.End();
    EXPECT_EQ(nullptr, it.Begin(spaces.GetRoot()->lists, 9));
    it.End();
}

}  // namespace

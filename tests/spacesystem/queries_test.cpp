// Queries that ask the owners of entries, and the messages the space system sends them.
#include <gtest/gtest.h>

#include <vector>

#include "space_fixture.h"

namespace {

using SpaceQueries = SpaceSystemTest;

// An owner answer that accepts every probe whatever the point, so an entry whose owner uses it
// answers as soon as it is asked.
int Always(const HitTestParam&) { return 1; }

TEST_F(SpaceQueries, TheFrontChildIsAskedBeforeTheBackAndSectorsBeforeTheTree) {
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "A");
    Space* root = spaces.GetRoot();
    SpaceEntry& back = AddEntry(root->pSpaceBack_, 2, {-50, 0, 0}, 1.0f, "back");
    SpaceEntry& front = AddEntry(root->pSpaceFront_, 2, {50, 0, 0}, 1.0f, "front");
    OwnerOf(back).hitTest = Always;
    OwnerOf(front).hitTest = Always;
    // Every space is asked, not only the one that contains the point.
    EXPECT_EQ(&front, spaces.FindAnsweringEntry(-50, 0, 0, 2, 1));
    EXPECT_TRUE(OwnerOf(back).probes.empty());  // the first answer ends the search

    Sector* sector = spaces.CreateSector({100, 100, 100}, {101, 101, 101}, "Far");
    SpaceEntry& inSector = AddEntry(&sector->space, 2, {100, 100, 100}, 1.0f, "sector");
    OwnerOf(inSector).hitTest = Always;
    // Although the point is far from the sector box, the sector's entry answers first, because
    // sectors are asked before the tree.
    EXPECT_EQ(&inSector, spaces.FindAnsweringEntry(0, 0, 0, 2, 1));
}

TEST_F(SpaceQueries, OwnersGetTheProbeAndOnlyTheCategoryIsAsked) {
    SpaceEntry& pot = AddEntry(spaces.GetRoot(), 2, {0, 0, 0}, 1.0f, "pot");
    SpaceEntry& hole = AddEntry(spaces.GetRoot(), 6, {0, 0, 0}, 1.0f, "hole");
    OwnerOf(pot).hitTest = [](const HitTestParam& p) { return p.x > 1.0f ? 1 : 0; };
    OwnerOf(hole).hitTest = Always;
    // The arguments are the point, then the category, then the code; at x 0.5 the pot's owner
    // answers 0, and the hole is never asked because it is category 6.
    EXPECT_EQ(nullptr, spaces.FindAnsweringEntry(0.5f, 2, 3, 2, 1));
    EXPECT_EQ(&pot, spaces.FindAnsweringEntry(1.5f, 2, 3, 2, 1));
    // One probe is recorded per query, and only the category-2 pot receives them.
    ASSERT_EQ(2u, OwnerOf(pot).probes.size());
    const HitTestParam probe = OwnerOf(pot).probes.back();
    // The probe's code is the last argument of FindAnsweringEntry.
    EXPECT_EQ(1, probe.code);
    EXPECT_EQ(1.5f, probe.x);
    EXPECT_EQ(2.0f, probe.y);
    EXPECT_EQ(3.0f, probe.z);
    EXPECT_TRUE(OwnerOf(hole).probes.empty());
    EXPECT_EQ(&hole, spaces.FindAnsweringEntry(0, 0, 0, 6, 0));
    // Asking for category 6 with code 0 reaches the hole, and its probe carries that 0.
    EXPECT_EQ(0, OwnerOf(hole).probes.back().code);
}

TEST_F(SpaceQueries, CollectedItemsMayDetachThemselvesWhenTheMessageComes) {
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "A");
    Space* root = spaces.GetRoot();
    SpaceEntry& heart = AddEntry(root->pSpaceFront_, 8, {1, 0, 0}, 1.5f, "heart");
    SpaceEntry& gold = AddEntry(root->pSpaceBack_, 8, {-1, 0, 0}, 1.5f, "gold");
    SpaceEntry& far = AddEntry(root->pSpaceBack_, 8, {-9, 0, 0}, 1.0f, "far");
    Sector* sector = spaces.CreateSector({-10, -10, -10}, {10, 10, 10}, "S");
    SpaceEntry& inSector = AddEntry(&sector->space, 8, {0, 0, 0}, 1.0f, "sector");
    // Each owner answers by whether its sphere contains the probe point, and detaches its own
    // entry when the collect message arrives.
    for (SpaceEntry* item : {&heart, &gold, &far, &inSector}) {
        Owner& owner = OwnerOf(*item);
        owner.hitTest = [item](const HitTestParam& p) { return item->ContainsPoint(p.x, p.y, p.z) ? 1 : 0; };
        owner.onCollect = [item](Handle) { item->Detach(); };  // picking up removes the entry
    }
    Owner& heartOwner = OwnerOf(heart);
    Owner& goldOwner = OwnerOf(gold);
    Owner& player = MakeOwner("player");

    // At the origin, heart (centre 1, radius 1.5) and gold (centre -1, radius 1.5) contain the
    // point, while far (centre -9, radius 1) does not; the call returns 0.
    EXPECT_EQ(0, spaces.SendToEntriesAtPoint(0, 0, 0, player.hTask));
    EXPECT_EQ((std::vector<Handle>{player.hTask}), heartOwner.collectedBy);
    EXPECT_EQ((std::vector<Handle>{player.hTask}), goldOwner.collectedBy);
    EXPECT_TRUE(OwnerOf(far).collectedBy.empty());
    EXPECT_TRUE(OwnerOf(inSector).probes.empty());  // sectors are not visited
    // The probes sent while collecting use code 0.
    EXPECT_EQ(0, heartOwner.probes.back().code);
    // A null pSpace shows that each owner's Detach ran during the send.
    EXPECT_EQ(nullptr, heart.pSpace);
    EXPECT_EQ(nullptr, gold.pSpace);
    EXPECT_NE(nullptr, far.pSpace);

    // Only far is left in the tree, and it does not contain the origin, so heart's collect list
    // stays at one.
    spaces.SendToEntriesAtPoint(0, 0, 0, player.hTask);  // nothing left to collect there
    EXPECT_EQ(1u, heartOwner.collectedBy.size());
}

TEST_F(SpaceQueries, TheCategoryMessageReachesCategorySixInTheTreeOnly) {
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "A");
    SpaceEntry& holeF = AddEntry(spaces.GetRoot()->pSpaceFront_, 6, {}, 1.0f);
    SpaceEntry& holeB = AddEntry(spaces.GetRoot()->pSpaceBack_, 6, {}, 1.0f);
    SpaceEntry& door = AddEntry(spaces.GetRoot(), 4, {}, 1.0f);
    Sector* sector = spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "S");
    SpaceEntry& holeS = AddEntry(&sector->space, 6, {}, 1.0f);
    // Each call's argument reaches only category-6 entries in the tree, recorded in call order;
    // the door and the sector's hole get nothing.
    spaces.SendToCategoryEntries(0);
    spaces.SendToCategoryEntries(1);
    EXPECT_EQ((std::vector<int>{0, 1}), OwnerOf(holeF).visibility);
    EXPECT_EQ((std::vector<int>{0, 1}), OwnerOf(holeB).visibility);
    EXPECT_TRUE(OwnerOf(door).visibility.empty());
    EXPECT_TRUE(OwnerOf(holeS).visibility.empty());
}

}  // namespace

/*
 * Exercises sectors, boxes kept in a singly linked list from the space system's sector head, each
 * holding its own space and its own PG task. The tests cover point containment with the faces
 * counted as inside, the first-added sector winning where boxes overlap, name lookup that tries
 * sectors before tree spaces, the walk's return codes, a new sector's state and task, refusal of
 * an overlong name, and KillChain ending every task and freeing every sector along the chain.
 * FindSectorAt, FindSectorByName and WalkSectors all start from the head and follow next.
 */
#include "spacesystem/sectorsystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "space_fixture.h"
#include "support/stop_matchers.h"

namespace {

using Sectors = SpaceSystemTest;

TEST_F(Sectors, TheBoxIncludesItsFaces) {
    Sector* sector = spaces.CreateSector({0, 0, 0}, {10, 5, 10}, "Box");
    ASSERT_NE(nullptr, sector);
    struct Case {
        Vector3 p;
        bool inside;
    } cases[] = {
        {{5, 2, 5}, true},   {{0, 0, 0}, true},    {{10, 5, 10}, true},  {{10, 2.5f, 3}, true},
        {{10.001f, 2, 5}, false}, {{5, -0.001f, 5}, false}, {{5, 2, 10.5f}, false},
    };
    // Bounds are inclusive on every axis: both corners and a point on the x face count as inside,
    // while a thousandth past any face does not.
    for (const Case& c : cases) EXPECT_EQ(c.inside, sector->Contains(c.p.x, c.p.y, c.p.z)) << c.p.x << "," << c.p.y;
    // The far corner (10, 5, 10) is matched by the list search as well as by Contains.
    EXPECT_EQ(sector, FindSectorAt(spaces.GetSectorHead(), 10, 5, 10));
    EXPECT_EQ(&sector->space, spaces.FindSpaceAt(0, 0, 0));
    // A point outside every sector falls back to the tree; with no split made, that is the root.
    EXPECT_EQ(spaces.GetRoot(), spaces.FindSpaceAt(11, 0, 0));
}

TEST_F(Sectors, TheFirstAddedAnswersInAnOverlap) {
    Sector* first = spaces.CreateSector({0, 0, 0}, {10, 10, 10}, "First");
    Sector* second = spaces.CreateSector({5, 5, 5}, {20, 20, 20}, "Second");
    // A new sector is appended at the tail of the list, so the second follows the first.
    EXPECT_EQ(first->next, second);
    // The point (7, 7, 7) lies in both boxes, and the search runs from the head, so the
    // first-added sector answers.
    EXPECT_EQ(first, FindSectorAt(spaces.GetSectorHead(), 7, 7, 7));
    EXPECT_EQ(second, FindSectorAt(spaces.GetSectorHead(), 15, 7, 7));
    EXPECT_EQ(nullptr, FindSectorAt(spaces.GetSectorHead(), 30, 7, 7));
}

TEST_F(Sectors, NameSearchFindsASectorBeforeASpaceOfTheSameName) {
    // The split names its children from "Dup"; the back child is then found as "Dup_B", and the
    // sector takes the name "Dup_F".
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "Dup");
    Sector* sector = spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "Dup_F");
    // FindSpace tries sectors before the tree, so it returns the sector's own space.
    EXPECT_EQ(&sector->space, spaces.FindSpace("Dup_F"));
    EXPECT_EQ(sector, FindSectorByName(spaces.GetSectorHead(), "Dup_F"));
    EXPECT_EQ(spaces.GetRoot()->pSpaceBack_, spaces.FindSpace("Dup_B"));
    EXPECT_EQ(nullptr, FindSectorByName(spaces.GetSectorHead(), "Dup_B"));
}

TEST_F(Sectors, WalkAnswersZeroForAnEmptyListOrAStopAndOneWhenComplete) {
    std::vector<std::string> seen;
    auto record = [](Sector* sector, void* argument) {
        static_cast<std::vector<std::string>*>(argument)->push_back(sector->space.szName);
        return 1;
    };
    // On an empty list the walk never calls the callback and returns 0.
    EXPECT_EQ(0, WalkSectors(spaces.GetSectorHead(), record, &seen));
    spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "A");
    spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "B");
    // A callback returning 1 lets the walk go on; a complete walk returns 1, visiting A then B in
    // list order.
    EXPECT_EQ(1, WalkSectors(spaces.GetSectorHead(), record, &seen));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), seen);
    // A callback returning 0 stops the walk at the first sector, and the walk then returns 0.
    EXPECT_EQ(0, WalkSectors(spaces.GetSectorHead(), [](Sector*, void*) { return 0; }, nullptr));
}

TEST_F(Sectors, ANewSectorIsEmptyWithItsOwnTask) {
    // A name of 28 characters fits the name field exactly; the next test shows that 29 characters
    // is refused.
    Sector* sector = spaces.CreateSector({1, 2, 3}, {4, 5, 6}, std::string(28, 's').c_str());
    ASSERT_NE(nullptr, sector);
    EXPECT_EQ(std::string(28, 's'), sector->space.szName);
    EXPECT_EQ(0, sector->space.nHeightFieldSlot);
    EXPECT_EQ(0u, sector->space.dwFlags);
    EXPECT_EQ(nullptr, sector->next);
    EXPECT_EQ(6.0f, sector->vMax.z);
    // The new sector's task is live and answers a frame message with 0, while an unknown type such
    // as 55 gives -1 and a report.
    EXPECT_TRUE(PG::EnableTaskHandle(sector->hTask_));
    EXPECT_EQ(0, PG::SendTaskMessage(sector->hTask_, TASKMSG_FRAME, 0, Handle()));
    ReportCapture capture;
    EXPECT_EQ(-1, PG::SendTaskMessage(sector->hTask_, 55, 0, Handle()));
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
}

// Mended: a sector name longer than the name field is reported and the sector is not made.
TEST_F(Sectors, ANameLongerThanTheFieldIsRefused) {
    // The free-task count is taken first, so the test can show that a refused sector leaves no
    // task behind.
    const int freeTasks = PG::GetTaskFreeCount();
    ReportCapture capture;
    EXPECT_EQ(nullptr, spaces.CreateSector({0, 0, 0}, {1, 1, 1}, std::string(29, 's').c_str()));
    EXPECT_TRUE(capture.Has("strlen(szName)<=SPACE_NAME_SZ"));
    EXPECT_EQ(nullptr, spaces.GetSectorHead());
    EXPECT_EQ(freeTasks, PG::GetTaskFreeCount());
}

TEST_F(Sectors, KillingAChainEndsEveryTaskAndFreesTheSectors) {
    // Memory use and the free-task count are recorded before any sector exists; after killing the
    // chain from its head, both must return to these values for all three sectors.
    std::uint32_t usedBefore = 0, freeUnits = 0, used = 0;
    PG::GetMemoryUsage(&usedBefore, &freeUnits);
    const int freeTasks = PG::GetTaskFreeCount();
    Sector* a = spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "A");
    spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "B");
    spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "C");
    a->KillChain();
    EXPECT_EQ(freeTasks, PG::GetTaskFreeCount());
    PG::GetMemoryUsage(&used, &freeUnits);
    EXPECT_EQ(usedBefore, used);
}

TEST_F(Sectors, KillingAChainReportsATaskThatIsAlreadyGone) {
    Sector* a = spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "A");
    Sector* b = spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "B");
    Owner& gone = MakeOwner("gone");
    PG::KillTask(gone.hTask);
    const Handle hB = b->hTask_;
    // Pointing b at the killed owner's handle leaves b holding a task that is already gone.
    b->hTask_ = gone.hTask;  // b's task handle has gone stale
    ReportCapture capture;
    // KillChain reports the dead handle and nulls it; b's real task is never killed, because b no
    // longer refers to it.
    a->KillChain();
    EXPECT_TRUE(capture.Has("PG::EnableTaskHandle(hTask_)"));
    EXPECT_TRUE(b->hTask_.IsNull());
    EXPECT_TRUE(PG::EnableTaskHandle(hB));  // nothing was killed in its name
}

}  // namespace

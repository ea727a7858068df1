// The hit pass: category pairs, latches over frames, partner lists and push-out.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "space_fixture.h"

namespace {

using HitPass = SpaceSystemTest;

// Begin with 0 starts the walk at the table's first record, Next returns null past the last, and
// End closes the walk. The handles come back in table order.
std::vector<Handle> PartnersOf(SpaceEntry& entry) {
    std::vector<Handle> handles;
    PartnerTable::Iterator it;
    for (PartnerRecord* r = it.Begin(entry.partners, 0); r != nullptr; r = it.Next()) handles.push_back(r->hTask);
    it.End();
    return handles;
}

// The pairs the pass tests, (first, second), and those whose first entry collects partners.
const std::set<std::pair<int, int>> kPairs = {
    {0, 1},  {0, 2},  {0, 3},  {0, 4},  {0, 5},  {0, 7},  {0, 6},  {7, 12}, {7, 4},  {7, 2},  {7, 3},  {1, 5},
    {10, 0}, {10, 12}, {10, 4}, {9, 2},  {9, 3},  {9, 4},  {9, 5},  {9, 7},  {9, 1},  {11, 0}, {11, 2}, {11, 4},
    {11, 5}, {11, 7}, {2, 5},  {13, 7}, {13, 1}, {13, 10}, {13, 2}, {13, 3}, {13, 4}, {13, 5}, {13, 6}};
// Only the lock-on category (13) collects partners, and only of monsters (7) and people (1); the
// list is held by the pair's first entry.
const std::set<std::pair<int, int>> kPartnerPairs = {{13, 7}, {13, 1}};

TEST_F(HitPass, EveryCategoryPairHitsExactlyAsTheTableSays) {
    Owner& oa = MakeOwner("a");
    Owner& ob = MakeOwner("b");
    SpaceEntry a, b;
    // Every ordered pair of categories is run, including x == y. The centres are 0.5 apart with
    // radius 1, so the two always overlap, and a hit depends only on the table. Each pair is
    // attached afresh and detached at the end, so no result carries over to the next pair.
    for (int x = 0; x < SPACE_CATEGORY_NUM; ++x) {
        for (int y = 0; y < SPACE_CATEGORY_NUM; ++y) {
            a.Attach(spaces.GetRoot(), x, oa.hTask, 0, 0, 0, 1);
            b.Attach(spaces.GetRoot(), y, ob.hTask, 0.5f, 0, 0, 1);
            // The attribute bits lie above the category bits and differ per side (a's from 0x100,
            // b's from 0x100000), so each side's hit attributes show whose they are. For example,
            // x = 7 gives a 0x8000.
            a.dwAttribute = 0x100u << x;
            b.dwAttribute = 0x100000u << y;
            RunPass();
            // The table lists each pair once, so a hit is looked up in both orders.
            const bool hit = kPairs.count({x, y}) + kPairs.count({y, x}) > 0;
            EXPECT_EQ(hit ? 1u << y : 0u, a.hitCategories.current) << x << "," << y;
            EXPECT_EQ(hit ? 1u << x : 0u, b.hitCategories.current) << x << "," << y;
            EXPECT_EQ(hit ? b.dwAttribute : 0u, a.hitAttributes.current) << x << "," << y;
            EXPECT_EQ(hit ? a.dwAttribute : 0u, b.hitAttributes.current) << x << "," << y;
            // Every hitting pair pushes out, whichever categories it joins.
            EXPECT_EQ(hit ? 1 : 0, a.nPushOutCount) << x << "," << y;
            EXPECT_EQ(kPartnerPairs.count({x, y}) ? std::vector<Handle>{ob.hTask} : std::vector<Handle>{}, PartnersOf(a))
                << x << "," << y;
            EXPECT_EQ(kPartnerPairs.count({y, x}) ? std::vector<Handle>{oa.hTask} : std::vector<Handle>{}, PartnersOf(b))
                << x << "," << y;
            a.Detach();
            b.Detach();
        }
    }
}

TEST_F(HitPass, PlayerMonstersAndLockOnSpheres) {
    Space* root = spaces.GetRoot();
    SpaceEntry& player = AddEntry(root, 0, {0, 0, 0}, 0.5f, "player");
    SpaceEntry& monster = AddEntry(root, 7, {1, 0, 0}, 1.0f, "monster");
    // The monster is at 1 and the other at 2.5, each with radius 1: 1.5 apart against a reach of
    // 2, so they touch. The player (radius 0.5) is 2.5 from the other against 1.5, so they don't.
    // The person at z 6 is reached only by the lock-on sphere (6 < 8).
    SpaceEntry& other = AddEntry(root, 7, {2.5f, 0, 0}, 1.0f, "other");  // touches the monster only
    SpaceEntry& person = AddEntry(root, 1, {0, 0, 6}, 1.0f, "person");
    SpaceEntry& lockOn = AddEntry(root, 13, {0, 0, 0}, 7.0f, "lockOn");
    monster.dwAttribute = 0x40;
    RunPass();

    EXPECT_EQ(1u << 7, player.hitCategories.current);
    EXPECT_EQ(0x40u, player.hitAttributes.current);
    EXPECT_EQ((1u << 0) | (1u << 13), monster.hitCategories.current);
    EXPECT_EQ(1u << 13, other.hitCategories.current);  // (7, 7) is no pair
    EXPECT_EQ(1u << 13, person.hitCategories.current);
    EXPECT_EQ((1u << 7) | (1u << 1), lockOn.hitCategories.current);  // (13, 0) is no pair
    // Only the lock-on sphere collects partners: the monsters in list order, then the person.
    EXPECT_EQ((std::vector<Handle>{monster.hOwner, other.hOwner, person.hOwner}), PartnersOf(lockOn));
    EXPECT_TRUE(PartnersOf(player).empty());
    EXPECT_TRUE(PartnersOf(monster).empty());
}

TEST_F(HitPass, PushOutFromPartnersOnBothSidesCancels) {
    Space* root = spaces.GetRoot();
    SpaceEntry& player = AddEntry(root, 0, {0, 0, 0}, 0.5f);
    SpaceEntry& right = AddEntry(root, 1, {1, 0, 0}, 1.0f);
    SpaceEntry& left = AddEntry(root, 2, {-1, 0, 0}, 1.0f);
    RunPass();
    // The player overlaps both (1 < 1.5), and the pushes from opposite sides cancel to zero while
    // the count stays 2. Each partner is pushed away from the player by its centre offset, +1 and
    // -1.
    EXPECT_EQ(2, player.nPushOutCount);
    EXPECT_EQ(0.0f, player.vPushOut.x);
    EXPECT_EQ(0.0f, player.vPushOut.y);
    EXPECT_EQ(0.0f, player.vPushOut.z);
    EXPECT_EQ(1, right.nPushOutCount);
    EXPECT_EQ(1.0f, right.vPushOut.x);
    EXPECT_EQ(-1.0f, left.vPushOut.x);

    // Two partners on one side: the mean direction, not a sum or a depth.
    left.SetPosition(1, 0, 1);
    // At (1,0,1) the left entry is still about 1.41 from the player, inside 1.5. The player's
    // pushes (-1,0,0) and (-1,0,-1) average to (-1,0,-0.5).
    RunPass();
    EXPECT_EQ(-1.0f, player.vPushOut.x);
    EXPECT_EQ(-0.5f, player.vPushOut.z);
}

TEST_F(HitPass, EntriesOfDifferentSpacesNeverMeetButSectorsArePassedToo) {
    // The split puts the front and back entries in different halves at the same point. They
    // overlap yet never meet, while the two sector entries (categories 0 and 4, a pair) do.
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "A");
    Space* root = spaces.GetRoot();
    SpaceEntry& front = AddEntry(root->pSpaceFront_, 0, {0, 0, 0}, 1.0f);
    SpaceEntry& back = AddEntry(root->pSpaceBack_, 7, {0, 0, 0}, 1.0f);
    Sector* sector = spaces.CreateSector({-10, -10, -10}, {10, 10, 10}, "S");
    SpaceEntry& inSector = AddEntry(&sector->space, 0, {0, 0, 0}, 1.0f);
    SpaceEntry& alsoInSector = AddEntry(&sector->space, 4, {0, 0, 0}, 1.0f);
    RunPass();
    EXPECT_EQ(0u, front.hitCategories.current);
    EXPECT_EQ(0u, back.hitCategories.current);
    EXPECT_EQ(1u << 4, inSector.hitCategories.current);
    EXPECT_EQ(1u << 0, alsoInSector.hitCategories.current);
}

// The game's hit-pass task of these tests: the three steps at priority 10 on message 3.
SpaceSystem* g_spaces = nullptr;
Param TestHitPassProc(Handle self) {
    // Results are cleared before the check and resolved after it, each frame message.
    if (PG::GetTaskMessage(self).GetType() == TASKMSG_FRAME) {
        g_spaces->ClearHitResults();
        g_spaces->HitCheckPass();
        g_spaces->ResolveHitResults();
    }
    return 0;
}

// What a reader task saw at its priority in each frame.
struct Sight {
    // Only the late reader fills previous and partners; the early one leaves them 0.
    std::uint32_t current, previous, trigger;
    std::size_t partners;
};

TEST_F(HitPass, FramesMoveTheBitsToPreviousAndPartnerListsAreReadAfterThePass) {
    g_spaces = &spaces;
    // Priority 10 places the pass between the AI probe at 5 and the camera probe at 12.
    PG::CreateTask(&TestHitPassProc, 10, nullptr);
    SpaceEntry& player = AddEntry(spaces.GetRoot(), 0, {0, 0, 0}, 0.5f);
    SpaceEntry& monster = AddEntry(spaces.GetRoot(), 7, {0.5f, 0, 0}, 0.5f);
    SpaceEntry& lockOn = AddEntry(spaces.GetRoot(), 13, {0, 0, 0}, 4.0f);

    std::vector<Sight> early, late;  // a monster's AI at priority 5, the camera at 12
    Probe& ai = probes.emplace_back(Probe{"ai", &trace, nullptr});
    ai.act = [&](Handle, const TaskMessage& m) {
        if (m.type == TASKMSG_FRAME) early.push_back({player.hitCategories.current, 0, player.hitCategories.trigger, 0});
        return 0;
    };
    Probe& camera = probes.emplace_back(Probe{"camera", &trace, nullptr});
    camera.act = [&](Handle, const TaskMessage& m) {
        if (m.type == TASKMSG_FRAME)
            late.push_back({player.hitCategories.current, player.hitCategories.previous, player.hitCategories.trigger,
                            PartnersOf(lockOn).size()});
        return 0;
    };
    PG::CreateTask(&ProbeProc, 5, &ai);
    PG::CreateTask(&ProbeProc, 12, &camera);

    // The centres are 0.5 apart against a reach of 1: contact.
    ExecuteTaskFrame({});  // contact
    monster.SetPosition(3, 0, 0);
    // At 3 the monster is beyond the player's reach of 1 but within the lock-on sphere's 4.5.
    ExecuteTaskFrame({});  // apart, the lock-on sphere still reaches the monster
    ExecuteTaskFrame({});

    ASSERT_EQ(3u, late.size());
    EXPECT_EQ(1u << 7, late[0].current);
    // The trigger is set in the frame a contact begins.
    EXPECT_EQ(1u << 7, late[0].trigger);
    EXPECT_EQ(1u, late[0].partners);
    EXPECT_EQ(0u, late[1].current);
    EXPECT_EQ(1u << 7, late[1].previous);
    // The trigger marks only a new contact, so it drops to 0 as the contact ends.
    EXPECT_EQ(0u, late[1].trigger);
    EXPECT_EQ(1u, late[1].partners);  // built again in this frame's PF blocks
    // No contact in the second frame leaves nothing to move to previous.
    EXPECT_EQ(0u, late[2].previous);
    // Tasks before priority 10 see the previous frame's results.
    ASSERT_EQ(3u, early.size());
    // The pass has not yet run in each frame, so the early reader sees nothing, then the first
    // frame's contact, then the second frame's 0.
    EXPECT_EQ(0u, early[0].current);
    EXPECT_EQ(1u << 7, early[1].current);
    EXPECT_EQ(0u, early[2].current);
}

}  // namespace

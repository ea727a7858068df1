#include "spacesystem/spacesystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "space_fixture.h"
#include "support/stop_matchers.h"

namespace {

using SpaceTree = SpaceSystemTest;

std::vector<std::string> PreOrderNames(const SpaceSystem& spaces) {
    std::vector<std::string> names;
    spaces.WalkSpaces(
        [](Space* space, void* argument) {
            static_cast<std::vector<std::string>*>(argument)->push_back(space->szName);
            return 1;
        },
        &names);
    return names;
}

TEST_F(SpaceTree, ResetGivesAnUnsplitRootThatIsTheCurrentRoot) {
    Space* root = spaces.GetRoot();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("Root", root->szName);
    EXPECT_FALSE(root->IsSplit());
    EXPECT_EQ(root, spaces.GetCurrentRoot());
    EXPECT_TRUE(PG::EnableTaskHandle(root->hTask));
    EXPECT_EQ(root, spaces.FindLeaf(100.0f, -5.0f, 3.0f));
}

TEST_F(SpaceTree, ChildrenAreNamedFromTheBaseNameAndTheFrontSideSplitsAgain) {
    Space* root = spaces.GetRoot();
    EXPECT_EQ(root, spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "B"));
    EXPECT_TRUE(root->IsSplit());
    EXPECT_STREQ("B_F", root->pSpaceFront_->szName);
    EXPECT_STREQ("B_B", root->pSpaceBack_->szName);

    // (5, 0, 0) lies on the front side: the "_F" child is split, named from the new base.
    Space* split = spaces.SplitSpace({5, 0, 0}, {0, 0, 1}, "C");
    EXPECT_EQ(root->pSpaceFront_, split);
    EXPECT_EQ((std::vector<std::string>{"Root", "B_F", "C_F", "C_B", "B_B"}), PreOrderNames(spaces));

    EXPECT_STREQ("C_F", spaces.FindLeaf(5, 0, 1)->szName);
    EXPECT_STREQ("C_B", spaces.FindLeaf(5, 0, 0)->szName);  // on the plane: back
    EXPECT_STREQ("B_B", spaces.FindLeaf(0, 0, 7)->szName);
    EXPECT_STREQ("B_B", spaces.FindLeaf(-1, 9, 9)->szName);
}

TEST_F(SpaceTree, NamesUpTo28CharactersFit) {
    const std::string name28(28, 'n');
    Space* space = CreateSpace(name28.c_str());
    EXPECT_EQ(name28, space->szName);
    EXPECT_STOP(CreateSpace(std::string(29, 'n').c_str()), "strlen(szName)<=SPACE_NAME_SZ");
}

// Mended: a base name whose children would not fit stops before the space is marked as split,
// so the tree stays whole and usable.
TEST_F(SpaceTree, ASplitWithChildNamesTooLongChangesNothing) {
    Space* root = spaces.GetRoot();
    EXPECT_STOP(spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, std::string(27, 'b').c_str()), "strlen(szName)<=SPACE_NAME_SZ");
    EXPECT_FALSE(root->IsSplit());
    EXPECT_EQ(nullptr, root->pSpaceFront_);
    EXPECT_EQ(root, spaces.FindLeaf(1, 0, 0));
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, std::string(26, 'b').c_str());  // 28 characters fit
    EXPECT_EQ(std::string(26, 'b') + "_F", root->pSpaceFront_->szName);
    spaces.ResetSpaceSystem();  // clearing a whole tree works
}

TEST_F(SpaceTree, FindSpaceSearchesInPreOrder) {
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "A");
    spaces.SplitSpace({-1, 0, 0}, {0, 0, 1}, "X");  // the back child first
    spaces.SplitSpace({1, 0, 0}, {0, 0, 1}, "X");   // the front child gets the same names
    Space* root = spaces.GetRoot();
    EXPECT_EQ((std::vector<std::string>{"Root", "A_F", "X_F", "X_B", "A_B", "X_F", "X_B"}), PreOrderNames(spaces));
    EXPECT_EQ(root->pSpaceFront_->pSpaceBack_, spaces.FindSpace("X_B"));  // the front subtree first
    EXPECT_EQ(root->pSpaceBack_, spaces.FindSpace("A_B"));
    EXPECT_EQ(root, spaces.FindSpace("Root"));
    EXPECT_EQ(nullptr, spaces.FindSpace("none"));
}

TEST_F(SpaceTree, WalkStopsOnAZeroAnswer) {
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "A");
    int visits = 0;
    EXPECT_EQ(0, spaces.WalkSpaces(
                     [](Space*, void* argument) { return ++*static_cast<int*>(argument) < 2 ? 1 : 0; }, &visits));
    EXPECT_EQ(2, visits);
}

TEST_F(SpaceTree, SlotsPropagateToChildrenWithoutTheirOwn) {
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "A");
    spaces.SplitSpace({5, 0, 0}, {0, 0, 1}, "F");   // splits A_F
    spaces.SplitSpace({-5, 0, 0}, {0, 0, 1}, "B");  // splits A_B
    Space* root = spaces.GetRoot();
    root->nHeightFieldSlot = 3;
    spaces.FindSpace("A_B")->dwFlags |= SPACE_FLAG_HEIGHTFIELD;  // a slot of its own (0), split kept
    spaces.FindSpace("A_B")->nHeightFieldSlot = 7;
    spaces.PropagateHeightFieldSlots();

    struct Case {
        const char* name;
        int slot;
        bool flagged;
    } cases[] = {
        {"A_F", 3, true}, {"F_F", 3, true}, {"F_B", 3, true},  // inherited down the front side
        {"A_B", 7, true},                                      // its own
        {"B_F", 0, false}, {"B_B", 0, false},                  // below a space with its own: untouched
    };
    for (const Case& c : cases) {
        Space* space = spaces.FindSpace(c.name);
        EXPECT_EQ(c.slot, space->nHeightFieldSlot) << c.name;
        EXPECT_EQ(c.flagged, space->HasHeightFieldSlot()) << c.name;
    }
    EXPECT_TRUE(spaces.FindSpace("A_F")->IsSplit());  // the flag is added, the split kept
}

TEST_F(SpaceTree, SpaceCommandsReplaceTheFlagsWord) {
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "A");
    Space* root = spaces.GetRoot();
    root->SetHeightFieldSlot(4);
    EXPECT_EQ(SPACE_FLAG_HEIGHTFIELD, root->dwFlags);  // the split flag is lost
    EXPECT_EQ(4, root->nHeightFieldSlot);
    EXPECT_EQ(root, spaces.FindLeaf(5, 0, 0));  // descents follow the flag ...
    EXPECT_EQ(root->pSpaceFront_, spaces.FindSpace("A_F"));  // ... searches the child pointers
    root->SetAttributeMode();
    EXPECT_EQ(SPACE_FLAG_ATR, root->dwFlags);
    root->AddFlags(SPACE_FLAG_SPLIT);
    EXPECT_EQ(SPACE_FLAG_ATR | SPACE_FLAG_SPLIT, root->dwFlags);
}

// Mended: a new name longer than the field is reported and refused, never copied past it.
TEST_F(SpaceTree, ChangeNameRefusesNamesLongerThanTheField) {
    Space* root = spaces.GetRoot();
    EXPECT_TRUE(root->ChangeName(std::string(28, 'x').c_str()));
    EXPECT_EQ(std::string(28, 'x'), root->szName);
    EXPECT_TRUE(root->ChangeName("Yard"));
    EXPECT_STREQ("Yard", root->szName);  // the rest of the old name is gone
    ReportCapture capture;
    EXPECT_FALSE(root->ChangeName(std::string(29, 'y').c_str()));
    EXPECT_TRUE(capture.Has("strlen(szName)<=SPACE_NAME_SZ"));
    EXPECT_STREQ("Yard", root->szName);
    EXPECT_EQ(root, spaces.FindSpace("Yard"));
}

TEST_F(SpaceTree, DumpPrintsSectorsThenLeaves) {
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "A");
    spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "S1");
    spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "S2");
    ::testing::internal::CaptureStderr();
    spaces.DumpSpaces();
    EXPECT_EQ("S1\nS2\nA_F\nA_B\n", ::testing::internal::GetCapturedStderr());
}

TEST_F(SpaceTree, TheSpaceTaskAnswersAndItsEndFreesTheSpace) {
    std::uint32_t usedBefore = 0, freeBefore = 0, used = 0, free = 0;
    PG::GetMemoryUsage(&usedBefore, &freeBefore);
    Space* space = CreateSpace("Temp");
    PG::GetMemoryUsage(&used, &free);
    EXPECT_GT(used, usedBefore);
    EXPECT_EQ(0, PG::SendTaskMessage(space->hTask, TASKMSG_FRAME, 0, Handle()));
    {
        ReportCapture capture;
        EXPECT_EQ(-1, PG::SendTaskMessage(space->hTask, 77, 0, Handle()));
        EXPECT_TRUE(capture.Has("!\"Invalid State\""));
    }
    PG::KillTask(space->hTask);
    PG::GetMemoryUsage(&used, &free);
    EXPECT_EQ(usedBefore, used);
}

// Mended: after PG was re-initialised the old tree's memory belongs to the new pool; the reset
// forgets the tree instead of clearing it there.
TEST_F(SpaceTree, ResetAfterThePoolWasReinitialisedLeavesItsMemoryAlone) {
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "Old");
    PG::Initialize();
    // Something new now owns the memory where the old tree lay.
    void* block = PG::GetMcb()->McbAlloc(4096);
    std::memset(block, 0x5A, 4096);
    spaces.ResetSpaceSystem();
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(0x5A, bytes[i]) << i;
    EXPECT_STREQ("Root", spaces.GetRoot()->szName);
    EXPECT_FALSE(spaces.GetRoot()->IsSplit());
}

TEST_F(SpaceTree, ResetClearsALiveTreeAndDropsTheSectors) {
    spaces.SplitSpace({0, 0, 0}, {1, 0, 0}, "A");
    Space* oldRoot = spaces.GetRoot();
    Space* oldFront = oldRoot->pSpaceFront_;
    spaces.CreateSector({0, 0, 0}, {1, 1, 1}, "S");
    spaces.ResetSpaceSystem();
    EXPECT_STREQ("", oldRoot->szName);
    EXPECT_STREQ("", oldFront->szName);
    EXPECT_NE(oldRoot, spaces.GetRoot());
    EXPECT_EQ(nullptr, spaces.GetSectorHead());
    EXPECT_EQ(nullptr, spaces.FindSpace("S"));
}

TEST(SpaceSystemWithoutRoot, QueriesFindNothingAndTheDefaultSpaceStands) {
    SpaceSystem empty;
    EXPECT_EQ(nullptr, empty.FindLeaf(0, 0, 0));
    EXPECT_EQ(nullptr, empty.FindSpace("Root"));
    EXPECT_EQ(nullptr, empty.FindSpaceAt(0, 0, 0));
    Space* fallback = empty.GetCurrentRoot();
    ASSERT_NE(nullptr, fallback);
    EXPECT_EQ(fallback, empty.GetCurrentRoot());
}

}  // namespace

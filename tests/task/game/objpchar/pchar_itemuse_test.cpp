// Item use: the rules in their order (bottles, the magic, the bomb, the rod), what each costs, the
// sounds each plays at their volumes, and the refusal sound where the hero lacks magic, bombs or a
// bottle's content.
#include "task/game/objpchar/pchar_itemuse.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

#include "pchar_fixture.h"
#include "system/sound/played_sounds.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/task_useitem.h"
#include "task/gamedata_record.h"

namespace {

// Builds a button word with bit n set for each item number n, so every number must lie in 0..31.
// For example, Items({1, 12}) is 2 | 4096 = 4098.
std::uint32_t Items(std::initializer_list<int> items) {
    std::uint32_t word = 0;
    for (int n : items) word |= 1u << n;
    return word;
}

// A sound heard: its slot and volume.
struct Heard {
    int slot;
    float volume;
    // The defaulted comparison checks the slot and the volume with exact float equality, so the
    // volumes expected in the cases must match the played values exactly, such as 0.4f.
    bool operator==(const Heard&) const = default;
};
// Google Test calls this when an expectation on a vector of Heard fails, so each entry prints as
// its slot and volume.
void PrintTo(const Heard& h, std::ostream* os) { *os << "sound " << h.slot << " at " << h.volume; }

// Every refused case expects exactly this one entry: slot 14 at full volume.
constexpr Heard REFUSED{14, 1.0f};

// One case: the button words (built with Items), the magic, bombs, mask and three bottle contents
// to start from, then the expected answer of UseItem, the magic and bombs after it, the sounds in
// the order played and the bottle contents after it.
struct UseCase {
    const char* what;
    std::uint32_t pressed, previous;
    int magic, bombs, mask;
    std::uint8_t bottles[3];
    int answer, magicAfter, bombsAfter;
    std::vector<Heard> sounds;
    std::uint8_t bottlesAfter[3];
};

class ItemUseTest : public PlayerTest, public ::testing::WithParamInterface<UseCase> {
protected:
    // Each case starts from the hero standing at (40, 40) on a flat test ground.
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{});
        PlaceStanding(40, 40);
    }
};

TEST_P(ItemUseTest, FollowsTheRulesInOrder) {
    const UseCase& c = GetParam();
    GameStatus& status = s_pGameData->status;
    // The maximum of 5 is what a filling bottle raises the magic to in the empty-bottle case (1
    // becomes 5).
    status.magicMax = 5;
    status.magic = static_cast<std::uint8_t>(c.magic);
    status.itemVar[ITEMVAR_BOMBS] = static_cast<std::uint8_t>(c.bombs);
    status.mask.equip = static_cast<std::uint8_t>(c.mask);
    for (int i = 0; i < 3; ++i) status.itemVar[ITEMVAR_BOTTLE_FIRST + i] = c.bottles[i];
    ItemButtonState buttons;
    // `previous` is read apart from `pressed`. An item bit set only in `previous` is not drunk
    // (item 21 in the "not pressed" case). Item 20 in `previous` with mask 3 turns the rod's stone
    // into a rock.
    buttons.previous = c.previous;
    buttons.pressed = c.pressed;
    buttons.current = c.pressed;
    // It is created before UseItem so that it captures the slots and volumes played during the
    // call.
    PlayedSounds sounds;
    const int answer = UseItem(Work(), s_cDirections, &GetGameRun(), &buttons, s_pGameDataField, s_pGameData, Handle());
    EXPECT_EQ(c.answer, answer);
    EXPECT_EQ(c.magicAfter, status.magic);
    EXPECT_EQ(c.bombsAfter, status.itemVar[ITEMVAR_BOMBS]);
    std::vector<Heard> heard;
    // Pairs the i-th recorded slot with the i-th volume, keeping the play order.
    for (std::size_t i = 0; i < sounds.slots.size(); ++i) heard.push_back({sounds.slots[i], sounds.volumes[i]});
    EXPECT_EQ(c.sounds, heard);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.bottlesAfter[i], status.itemVar[ITEMVAR_BOTTLE_FIRST + i]) << i;
    // Only the answers 1 (a bomb or a stone) and 2 (a rock) create an object, and that object must
    // become the held object. The answers 0 (refused), 3 (the spell) and 4 (a bottle) leave
    // nothing held.
    const bool taken = c.answer == 1 || c.answer == 2;
    EXPECT_EQ(taken, !s_hLiftObject.IsNull()) << "the object made is the held object";
}

constexpr int NO_MASK = OUTFIT_EQUIP_NONE;

// Worked rod cases: magic 2 with no mask pays 1, leaves 1 and plays 27 at 0.4. With mask 3 and
// item 20 in `previous`, magic 3 pays 2 for a rock played at 1.0, while magic 1 is refused. The
// spell with magic 4 answers 3 and leaves the magic at 4 and the bombs at 5.
INSTANTIATE_TEST_SUITE_P(
    Rules, ItemUseTest,
    ::testing::Values(
        UseCase{"magic and bomb together: the spell, no bomb", Items({1, 12}), 0, 4, 5, NO_MASK, {0, 0, 0}, 3, 4, 5, {}, {0, 0, 0}},
        UseCase{"magic 3: refused", Items({1}), 0, 3, 0, NO_MASK, {0, 0, 0}, 0, 3, 0, {REFUSED}, {0, 0, 0}},
        UseCase{"no bombs: refused", Items({12}), 0, 0, 0, NO_MASK, {0, 0, 0}, 0, 0, 0, {REFUSED}, {0, 0, 0}},
        UseCase{"a bomb made and taken up costs one", Items({12}), 0, 0, 5, NO_MASK, {0, 0, 0}, 1, 0, 4, {}, {0, 0, 0}},
        UseCase{"a bomb taken up: the rod is not tried", Items({12, 7}), 0, 1, 5, NO_MASK, {0, 0, 0}, 1, 1, 4, {}, {0, 0, 0}},
        UseCase{"an empty bottle sounds 14 and the next is drunk", Items({21, 22}), 0, 1, 0, NO_MASK, {0, 2, 0}, 4, 5, 0, {REFUSED}, {0, 0, 0}},
        UseCase{"a bottle without effect is emptied", Items({23}), 0, 1, 0, NO_MASK, {0, 0, 4}, 4, 1, 0, {}, {0, 0, 0}},
        UseCase{"a bottle not pressed is not drunk", Items({22}), Items({21}), 1, 0, NO_MASK, {1, 0, 0}, 0, 1, 0, {REFUSED}, {1, 0, 0}},
        UseCase{"the rod without magic: refused", Items({7}), 0, 0, 0, NO_MASK, {0, 0, 0}, 0, 0, 0, {REFUSED}, {0, 0, 0}},
        UseCase{"the rod's stone costs one and sounds 27 at 0.4", Items({7}), 0, 2, 0, NO_MASK, {0, 0, 0}, 1, 1, 0, {{27, 0.4f}}, {0, 0, 0}},
        UseCase{"mask 3 without item 20 before: a stone", Items({7}), 0, 1, 0, 3, {0, 0, 0}, 1, 0, 0, {{27, 0.4f}}, {0, 0, 0}},
        UseCase{"mask 3 and item 20: a rock needs two", Items({7}), Items({20}), 1, 0, 3, {0, 0, 0}, 0, 1, 0, {REFUSED}, {0, 0, 0}},
        UseCase{"mask 3 and item 20: a rock costs two", Items({7}), Items({20}), 3, 0, 3, {0, 0, 0}, 2, 1, 0, {{27, 1.0f}}, {0, 0, 0}}));

// Bottle content 1 raises the life from 2 to lifeMax 6 and empties its bottle. Content 3 in the
// third bottle clears the poison bit. Both uses answer 4, and the button state is reused with
// `previous` left at zero.
TEST_F(PlayerTest, ALifeBottleFillsTheLifeAndAnAntidoteEndsThePoison) {
    StartOn(TestGround{});
    PlaceStanding(40, 40);
    GameStatus& status = s_pGameData->status;
    status.lifeMax = 6;
    status.life = 2;
    status.itemVar[ITEMVAR_BOTTLE_FIRST] = 1;
    status.itemVar[ITEMVAR_BOTTLE_FIRST + 2] = 3;
    Work().nStatus |= PLAYER_STATUS_POISON;
    ItemButtonState buttons;
    buttons.pressed = Items({21});
    EXPECT_EQ(4, UseItem(Work(), s_cDirections, &GetGameRun(), &buttons, s_pGameDataField, s_pGameData, Handle()));
    EXPECT_EQ(6, status.life);
    EXPECT_EQ(0, status.itemVar[ITEMVAR_BOTTLE_FIRST]);
    buttons.pressed = Items({23});
    EXPECT_EQ(4, UseItem(Work(), s_cDirections, &GetGameRun(), &buttons, s_pGameDataField, s_pGameData, Handle()));
    EXPECT_EQ(0u, Work().nStatus & PLAYER_STATUS_POISON);
}

}  // namespace

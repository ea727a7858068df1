// The hero's equipment changes (spells 65 to 67 served by the equipment task in its own frame), the
// size pair of mask 3, and the shadow mask spending magic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pchar_fixture.h"
#include "system/sound/played_sounds.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/task_equipitem.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/ccbclass.h"

namespace {

std::vector<std::string> g_deleted;

// Stands in for a worn piece and notes when it is deleted.
template <const char* Name>
Param SpyPiece(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == MsgDelete.GetId()) {
        g_deleted.push_back(Name);
        PG::KillTask(self);
    }
    return 0;
}
constexpr char kSword[] = "sword", kShield[] = "shield", kMask[] = "mask";

class EquipmentTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{});
        GetGameRun().SetWaterLevel(-5);
        g_deleted.clear();
    }
    static void Wear(int sword, int shield, int mask) {
        Data().status.sword.equip = static_cast<std::uint8_t>(sword);
        Data().status.shield.equip = static_cast<std::uint8_t>(shield);
        Data().status.mask.equip = static_cast<std::uint8_t>(mask);
    }
    static void Cast(unsigned spell) { CastSpell(GetGameRun().spells, nullptr, spell, 0, Handle()); }
    static std::uint32_t SwordFlags() {
        const Handle h = Work().hSword;
        return static_cast<CcbClass<SwordItemWork, PG>*>(PG::GetTaskParam(h))->GetWork(h)->sphere.dwAttribute;
    }
    static bool InShadow() { return (Work().nStatus & PLAYER_STATUS_SHADOW) != 0; }
    static int Magic() { return Data().status.magic; }
};

TEST_F(EquipmentTest, SpellsAreServedInTheEquipmentTasksFrameSwordShieldMaskEachOnce) {
    Wear(0, 0, 1);
    PlaceStanding(40, 40);
    PlayerWork& work = Work();
    DeletePlayerSword(work);
    DeletePlayerShield(work);
    DeletePlayerMask(work);
    work.hSword = PG::CreateTask(&SpyPiece<kSword>, 4, nullptr);
    work.hShield = PG::CreateTask(&SpyPiece<kShield>, 4, nullptr);
    work.hMask = PG::CreateTask(&SpyPiece<kMask>, 4, nullptr);
    Wear(3, 2, 1);
    PlayedSounds sounds;
    for (unsigned spell : {67u, 66u, 65u, 65u}) Cast(spell);
    EXPECT_TRUE(g_deleted.empty());  // nothing inside the spell's message
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"sword", "shield", "mask"}), g_deleted);
    EXPECT_EQ(1, sounds.Count(SOUND_EQUIPMENT_PUFF));  // the mask's puff
    EXPECT_EQ(SWORD3_FLAG, SwordFlags());              // the new sword is the game data's
    const Handle sword = work.hSword, shield = work.hShield, mask = work.hMask;
    Frames(2);
    EXPECT_EQ(sword, work.hSword);  // the second 65 was served with the first
    EXPECT_EQ(shield, work.hShield);
    EXPECT_EQ(mask, work.hMask);
}

TEST_F(EquipmentTest, MaskThreeMakesTheHeroLargeAndAnyOtherNormal) {
    Wear(0, 0, 3);
    PlaceStanding(40, 40);
    EXPECT_EQ(1.6f, GetPlayerSize().fReach);
    EXPECT_EQ(1.5f, GetPlayerSize().fBodyHeight);
    Data().status.mask.equip = 1;
    Cast(67);
    Frames(1);
    EXPECT_EQ(1.0f, GetPlayerSize().fReach);
    EXPECT_EQ(1.0f, GetPlayerSize().fBodyHeight);
}

TEST_F(EquipmentTest, TheShadowMaskSpendsOneMagicAtOnceAndEveryNinetyFramesUntilNoneIsLeft) {
    // The worn mask set by a script before the hero is placed (no spell: the hero reads it).
    Data().status.magicMax = 5;
    ASSERT_EQ(1, RunLines({"@SET OUTFIT_MASK 0", "@SET MAGICVAR 3"}));
    ASSERT_EQ(0, Data().status.mask.equip);
    ASSERT_EQ(3, Magic());
    PlayedSounds sounds;
    ASSERT_EQ(1, Place("40 0 40 0 BIT(0)"));
    EXPECT_TRUE(InShadow());
    EXPECT_EQ(2, Magic());
    EXPECT_EQ(1, sounds.Count(SOUND_SHADOW_MASK));
    Frames(89);
    EXPECT_EQ(2, Magic());
    Frames(1);
    EXPECT_EQ(1, Magic());
    EXPECT_TRUE(InShadow());
    Frames(89);
    EXPECT_TRUE(InShadow());
    Frames(1);  // 180 frames: the last magic is spent and the shadow gives out
    EXPECT_EQ(0, Magic());
    EXPECT_FALSE(InShadow());
    EXPECT_EQ(3, sounds.Count(SOUND_SHADOW_MASK));
    EXPECT_EQ(1, sounds.Count(SOUND_EQUIPMENT_PUFF));
    Frames(200);
    EXPECT_FALSE(InShadow());

    // Magic gained: in shadow again the next frame, for 1 magic at once.
    MsgAddMagic.Send(s_pGameDataField->GetTaskHandle(), 2, Handle());
    Frames(1);
    EXPECT_TRUE(InShadow());
    EXPECT_EQ(1, Magic());
}

TEST_F(EquipmentTest, TakingTheShadowMaskOffGivesTheHeroHisModelBack) {
    // "@MASK00 OFF" takes the worn mask off and casts spell 67: the shadow task ends a frame after
    // its mask task, leaving the hero out of the shadow mode.
    Data().status.magicMax = 5;
    Data().status.magic = 5;
    ASSERT_EQ(1, RunLines({"@MASK00 ON", "@SET OUTFIT_MASK 0"}));
    PlaceStanding(40, 40);
    ASSERT_TRUE(InShadow());
    ASSERT_EQ(1, Run("@MASK00 OFF"));
    Frames(3);
    EXPECT_EQ(OUTFIT_EQUIP_NONE, Data().status.mask.equip);
    EXPECT_FALSE(InShadow());
    Frames(200);
    EXPECT_EQ(4, Magic());  // nothing spent once the mask is off
    EXPECT_FALSE(InShadow());
}

TEST_F(EquipmentTest, AHolderMaskAfterTheShadowMaskKeepsItsOwnMode) {
    Wear(0, 0, 0);
    Data().status.magicMax = 5;
    Data().status.magic = 5;
    PlaceStanding(40, 40);
    ASSERT_TRUE(InShadow());
    Data().status.mask.equip = 4;
    Cast(67);
    Frames(3);
    EXPECT_FALSE(InShadow());
    EXPECT_EQ(0x100000u, Work().pSpr->rec.attribute);  // mode 1, not the normal model of mode 0
}

}  // namespace

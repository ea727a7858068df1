// The monster manager's command table and the shared combat routines: the damage by grade, the
// item drop and the quake ring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "objmons/mons_fixture.h"
#include "task/game/objmons/mons_grassbug.h"
#include "task/game/objmons/mons_jellysnail.h"
#include "task/game/objmons/mons_mimikku.h"
#include "task/game/objmons/mons_pibotto.h"
#include "task/game/objmons/mons_snail.h"
#include "task/game/objmons/mons_bigeye.h"
#include "task/game/objmons/mons_smalleye.h"
#include "task/game/objmons/mons_stoneguard.h"
#include "task/game/objmons/mons_turtle.h"
#include "task/game/objmons/mons_blacktonton.h"
#include "orvcore_direction.h"
#include "system/script/script_command.h"
#include "system/sound/played_sounds.h"
#include "system/tools/geometry_vector.h"
#include "system/tools/random_table.h"
#include "task/game/effect_spark.h"
#include "task/game/task_fielditem.h"
#include "typesafeprocess/p_system/ccbclass.h"

namespace {

using MonsterManagerTest = MonsterTest;

// The head is copied into a fresh script context, which is sent to the manager's command search.
// The answer is the command object for that head, or null when no kind answers it.
ScriptCommand* Lookup(Handle hManager, const char* head) {
    ScriptContext context;
    std::strcpy(context.head, head);
    return MsgFindCommand.Send(hManager, static_cast<ScriptCommandRecord*>(&context), Handle());
}

// Only exact, upper-case heads are answered. A lower-case head, a shorter or longer one, and a
// head served by another manager all give null.
TEST_F(MonsterManagerTest, TheTableAnswersItsKindsExactlyAndMonsIsASyntaxError) {
    const Handle hManager = CreateMonsterManager();
    struct Case {
        const char* head;
        ScriptCommand* expected;
    } cases[] = {
        {"@MONS", MonsCommandObject()},
        {"@ZEL", zel::Kind::CommandObject()},
        {"@ZELHEAD", zelhead::Kind::CommandObject()},
        {"@GRASSBUG", grassbug::Kind::CommandObject()},
        {"@MIMIKKU", mimikku::Kind::CommandObject()},
        {"@PIBOTTO", pibotto::Kind::CommandObject()},
        {"@TURTLE", turtle::Kind::CommandObject()},
        {"@JELLYSNAIL", jellysnail::Kind::CommandObject()},
        {"@SNAIL", snail::Kind::CommandObject()},
        {"@BIGEYE", bigeye::CommandObject()},
        {"@SMALLEYE", smalleye::Kind::CommandObject()},
        {"@STONEGUARD", stoneguard::Kind::CommandObject()},
        {"@BLACKTONTON", blacktonton::Kind::CommandObject()},
        {"@BRUMBO", nullptr},  // complete, but offered by no one
        {"@zel", nullptr},
        {"@ZE", nullptr},
        {"@ZELHEADS", nullptr},
        {"@BUTA", nullptr},  // the people's manager answers that one
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, Lookup(hManager, c.head)) << c.head;
    // The manager has no flags and answers no names. An unknown message number returns -1 and
    // reports an invalid state.
    EXPECT_EQ(nullptr, MsgFindFlag.Send(hManager, "LFLG00", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(hManager, "", Handle()));
    {
        ReportCapture reports;
        EXPECT_EQ(-1, P0::SendTaskMessage(hManager, 9999, 0, Handle()));
        EXPECT_TRUE(reports.Has("!\"Invalid State\""));
    }
    // After MsgDelete the manager's handle no longer refers to a live task.
    MsgDelete.Send(hManager, Handle());
    EXPECT_FALSE(P0::EnableTaskHandle(hManager));
}

TEST_F(MonsterManagerTest, TheStartUpRegistersItSoScriptLinesReachTheKinds) {
    ReportCapture reports;  // the syntax error's report
    // The bare head is a syntax error and answers 0, as does DOC CREATE under it. A kind's own
    // line answers 1 only once WriteZelSet has written the set it needs.
    EXPECT_EQ(0, Run("@MONS"));
    EXPECT_EQ(0, Run("@MONS DOC CREATE"));
    WriteZelSet();
    EXPECT_EQ(1, Run("@ZEL DOC CREATE"));
}

// Damage by the grade in the attribute latch: a blast before a strong cut before a plain blow.
TEST_F(MonsterManagerTest, ApplyPlayerHitTakesFiveThreeOrOnePointByTheGrade) {
    // Attribute 0x200 costs 5 points and takes precedence over 0x4, so 10 becomes 5 for 0x204. 0x4
    // alone costs 3, and anything else costs 1. The hit counts as dead once the points fall to 0
    // or below, so 3 with 0x4 gives 0 and dead. Sound 30 marks the two strong grades and sound 25
    // a plain blow.
    struct Case {
        std::int32_t hitPoints;
        std::uint32_t attributes;
        std::int32_t left;
        int dead;
        int sound;
    } cases[] = {
        {2, 0x200, -3, 1, 30}, {10, 0x204, 5, 0, 30}, {5, 0x4, 2, 0, 30},
        {3, 0x4, 0, 1, 30},    {2, 0, 1, 0, 25},      {1, 0x1, 0, 1, 25},
    };
    for (const Case& c : cases) {
        SpaceEntry sphere;
        sphere.SetPosition(10.0f, 1.0f, 12.0f);
        sphere.hitAttributes.current = c.attributes;
        std::int32_t hp = c.hitPoints;
        PlayedSounds sounds;
        const Handle before = NewestGameObject();
        EXPECT_EQ(c.dead, ApplyPlayerHit(&hp, sphere)) << std::hex << c.attributes;
        EXPECT_EQ(c.left, hp) << std::hex << c.attributes;
        EXPECT_EQ(std::vector<int>{c.sound}, sounds.slots);
        const Handle burst = NewestGameObject();
        ASSERT_NE(before, burst);
        // The spark burst is the newest game object made by the hit. Its centre stands at the
        // sphere's y of 1.0 plus half a unit.
        const SparkBurstWork& spark = *CcbClass<SparkBurstWork, PG>::WorkOf(burst);
        EXPECT_FLOAT_EQ(1.5f, spark.vCentre.y) << "half a unit above the centre";
        EXPECT_EQ(4, spark.nLines);
        EXPECT_EQ(c.sound == 25 ? 10 : 30, spark.nLife);
        EXPECT_EQ(c.sound == 25 ? 0 : 255, spark.green) << "red for a plain blow, else white";
        EXPECT_EQ(c.sound == 25 ? 0 : 1, spark.bSpin);
        // Only a plain blow adds a hit flash process.
        EXPECT_EQ(c.sound == 25 ? 1 : 0, CountProcess(&HitFlashProc));
        Frames(40);  // the effects end
    }
}

TEST_F(MonsterManagerTest, DropItemsDrawsADirectionForEveryItemHeartsToo) {
    Frames(1);
    // Hearts that already exist are counted first, so only the four made here are checked.
    const int hearts = CountProcess(&FieldItemHeartFallProc);
    // Two hearts made directly draw what a heart draws; dropped, two directions more.
    const int start = GetRandomTableState().drawCount;
    CreateFieldItemHeart(0.0f, 0.0f, 0.0f);
    CreateFieldItemHeart(0.0f, 0.0f, 0.0f);
    // Two hearts made directly measure the draws a heart makes on its own. Dropping two costs
    // those same draws plus one direction draw per item.
    const int heartsAlone = GetRandomTableState().drawCount - start;
    const int before = GetRandomTableState().drawCount;
    DropItems(7, 10.0f, 1.0f, 12.0f, 2, 0.05f);
    EXPECT_EQ(heartsAlone + 2, GetRandomTableState().drawCount - before);
    EXPECT_EQ(hearts + 4, CountProcess(&FieldItemHeartFallProc));
    std::vector<Vector3> at;
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    // Hearts made directly stand at x of 0, so only the two dropped at 10,12 are kept. Both land
    // on the same x and z, so their drawn directions do not move them.
    for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData())
        if (ProcessOf(*h) == &FieldItemHeartFallProc) {
            const Vector3 p = CcbClass<FieldItemWork, PG>::WorkOf(*h)->sphere.GetPosition();
            if (p.x != 0.0f) at.push_back(p);
        }
    it.End();
    ASSERT_EQ(2u, at.size());
    EXPECT_EQ(at[0].x, at[1].x);
    EXPECT_EQ(at[0].z, at[1].z);
    EXPECT_FLOAT_EQ(10.0f, at[0].x);

    // Gold, magic and bombs take the kick of their own draw.
    struct Case {
        int kind;
        TaskProc process;
    } cases[] = {{DROP_GOLD, &FieldItemGoldBounceProc}, {DROP_MAGIC, &FieldItemMagicBounceProc}, {DROP_BOMB, &FieldItemBomBounceProc}};
    for (const Case& c : cases) {
        const RandomTableState s = GetRandomTableState();
        // The same table cell DropItems will read is predicted here. The value modulo 8 picks one
        // of eight directions 45 degrees apart, and the kick is that direction scaled by the speed
        // of 0.05.
        const int k = RANDOM_TABLE[s.row][(s.frameIndex + s.drawCount) % RANDOM_TABLE_SIZE] % 8;
        const Vector3 expected = DirectionFromAngle(static_cast<float>(k * (std::numbers::pi / 4.0))) * 0.05f;
        const int n = CountProcess(c.process);
        DropItems(c.kind, 10.0f, 1.0f, 12.0f, 1, 0.05f);
        ASSERT_EQ(n + 1, CountProcess(c.process)) << c.kind;
        const FieldItemWork& item = *CcbClass<FieldItemWork, PG>::WorkOf(NewestGameObject());
        EXPECT_FLOAT_EQ(expected.x, item.vx) << c.kind;
        EXPECT_FLOAT_EQ(expected.z, item.vz) << c.kind;
    }
    const RandomTableState none = GetRandomTableState();
    // A count of zero drops nothing and draws no random value.
    DropItems(DROP_GOLD, 10.0f, 1.0f, 12.0f, 0, 0.05f);
    EXPECT_EQ(none.drawCount, GetRandomTableState().drawCount);
}

TEST_F(MonsterManagerTest, AQuakeRingRumblesAndRaisesDustRoundTheCentre) {
    Frames(1);
    PlayedSounds sounds;
    const int dust = CountProcess(&DustProc);
    const Vector3 centre{10.0f, 1.0f, 12.0f};
    // The last argument, 4, is the number of dust puffs raised round the centre, and the rumble
    // plays sound 6 once.
    SpawnQuakeRing(&centre, 2.0f, 1.5f, 4);
    EXPECT_EQ(std::vector<int>{6}, sounds.slots);
    EXPECT_EQ(dust + 4, CountProcess(&DustProc));
}

}  // namespace

// The liftables of the sample world in the running game, headless: the stage's "@FIELD" lines
// place pots, stones, wooden boxes and rocks north of the terraces and by the pool (their places
// and categories read back through the registry), walking into the area gives the bombs, and a
// bomb left beside a pot blows it to pieces on its 151st frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "task/game/effect_blast.h"
#include "task/game/objfield/obj_bomb.h"
#include "task/game/objfield/obj_pot.h"
#include "task/game/objfield/obj_rock.h"
#include "task/game/objfield/obj_stone.h"
#include "task/game/objfield/obj_woodenbox.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_game.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_fielditem.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

class E2eLiftablesTest : public E2eHeroGameTest {
protected:
    static int Count(TaskProc process) { return CountGameObjects(process); }
    static Handle Named(const char* name, TaskProc ground) { return NamedGameObject(name, ground); }
};

TEST_F(E2eLiftablesTest, TheStagePlacesPotsStonesBoxesAndRocksInCategoryTwo) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char* name;
        TaskProc ground;
        Vector3 at;  // the sphere's centre
    } placed[] = {
        {"POT0", &PotGroundState, {134, 0, 128}},           {"POTW", &PotGroundState, {182, -0.075f, 160.5f}},
        {"STONE1", &StoneGroundState, {162, 0, 130}},       {"BOX0", &WoodenBoxGroundState, {183, 0, 158.8f}},
        {"BOX2", &WoodenBoxGroundState, {189, -0.075f, 160.5f}}, {"ROCK0", &RockGroundState, {126, 0.7f, 140}},
        {"ROCK2", &RockGroundState, {132, 0.7f, 146}},      {"ROCK4", &RockGroundState, {138, 0.7f, 152}},
    };
    for (const auto& p : placed) {
        const Handle h = Named(p.name, p.ground);
        ASSERT_FALSE(h.IsNull()) << p.name;
        const Vector3* at = MsgGetPosition.Send(h, Handle());
        ASSERT_NE(nullptr, at) << p.name;
        EXPECT_NEAR(p.at.x, at->x, 1e-4f) << p.name;
        EXPECT_NEAR(p.at.y, at->y, 1e-4f) << p.name;
        EXPECT_NEAR(p.at.z, at->z, 1e-4f) << p.name;
    }
    EXPECT_EQ(6, Count(&PotGroundState));  // and POTT by the trapped chest, POTS by the floor switch
    EXPECT_EQ(3, Count(&StoneGroundState));
    EXPECT_EQ(3, Count(&WoodenBoxGroundState));
    EXPECT_EQ(3, Count(&RockGroundState));
    const auto& pot = *FieldWorkOf<PotWork>(Named("POT0", &PotGroundState));
    EXPECT_EQ(LIFT_CATEGORY, pot.sphere.nCategory);
    EXPECT_EQ(STONE_FLAG_BUGS, FieldWorkOf<StoneWork>(Named("STONE1", &StoneGroundState))->flags);
    const RockWork& rock = *LiftWorkOf<RockWork>(Named("ROCK2", &RockGroundState));
    EXPECT_EQ(LIFT_CATEGORY, rock.body.nCategory);
    EXPECT_EQ(ROCK_BLOCK_CATEGORY, rock.block.nCategory);
    EXPECT_EQ(2, rock.variant);
    EXPECT_EQ(ROCK_VARIANT_MESH_ITEM, rock.pModel->rec.meshIndex);
}

TEST_F(E2eLiftablesTest, WalkingIntoTheAreaGivesTheBombsAndABombBlowsUpAPot) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    PutHeroAt({130, 0, 134}, 0.0f);
    ASSERT_EQ(3, App().RunFrames(3));
    const GameStatus& status = GetGameDataRecord().status;
    EXPECT_TRUE(status.item.Test(12));
    EXPECT_TRUE(status.item.Test(7));
    EXPECT_EQ(5, status.itemVar[ITEMVAR_BOMBS]);

    const Handle pot = Named("POT0", &PotGroundState);
    ASSERT_FALSE(pot.IsNull());
    const Handle bomb = CreateBomb("BOM", {133.2f, 0, 128}, {0, 0, 1}, 0, "Root", 0);
    const int magic = Count(&FieldItemMagicBounceProc);
    ASSERT_EQ(150, App().RunFrames(150));
    EXPECT_TRUE(PG::EnableTaskHandle(bomb));
    EXPECT_TRUE(PG::EnableTaskHandle(pot));
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_FALSE(PG::EnableTaskHandle(bomb));
    EXPECT_EQ(1, Count(&BlastTaskProc));
    ASSERT_GT(RunUntil([pot] { return !PG::EnableTaskHandle(pot); }, 5), 0);
    EXPECT_EQ(magic + POT_MAGIC_NUM, Count(&FieldItemMagicBounceProc));
    EXPECT_TRUE(!Named("POT1", &PotGroundState).IsNull()) << "2.8 away from the blast";
}

}  // namespace

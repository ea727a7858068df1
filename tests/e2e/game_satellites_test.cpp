// The satellites in the real game on the sample world, headless: three SmallEyes circle ZEL2 a
// third of a turn apart and a StoneGuard circles ZEL1; the BigEye set released under the drawn
// SmallEyes hides them (the frames go on being drawn) until it is loaded again; deleting ZEL2
// ends its three SmallEyes on the next frame, a heart each, while the StoneGuard goes on.
#include <gtest/gtest.h>

#include <cmath>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "system/script/script_test_text.h"
#include "task/game/objmons/mons_smalleye.h"
#include "task/game/objmons/mons_stoneguard.h"
#include "task/game/objmons/mons_zel.h"
#include "task/game/task_fielditem.h"

namespace {

class E2eSatellitesTest : public E2eHeroGameTest {
protected:
    static SatelliteWork& Satellite(const char* name) {
        return *MonsterWorkOf<SatelliteWork>(gServiceP0.FindSubTask(name, true));
    }
    static Vector3 Where(const char* name) { return *MsgGetPosition.Send(gServiceP0.FindSubTask(name, true), Handle()); }
    static int Eyes() { return CountGameObjects(&smalleye::Kind::MainProc); }
    static int Line(const char* line) { return RunLinesAsLabel(GetSystemCore().scriptSystem, {line}); }
};

TEST_F(E2eSatellitesTest, SmallEyesCircleZel2UntilItIsDeletedAndEachLeavesAHeart) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(3, Eyes());
    EXPECT_EQ(1, CountGameObjects(&stoneguard::Kind::MainProc));
    // Walk toward ZEL2 from a few steps south of it, the camera behind: the eyes come into view.
    const Vector3 zel = Where("ZEL2");
    PutHero({zel.x, 0.0f, zel.z - 5.0f}, 0.0f, 1);
    Hold(ControlBit(CTLID_UP), 30);
    // On the tilted loop of radius 1 around the Zel, a third of a turn apart.
    const Vector3 p = Where("ZEL2");
    const char* names[3] = {"SEYE0", "SEYE1", "SEYE2"};
    float angles[3];
    for (int i = 0; i < 3; ++i) {
        const Vector3 d = Satellite(names[i]).vPos - p;
        EXPECT_NEAR(1.0f, std::hypot(d.x, d.y), 1e-3f) << names[i];
        EXPECT_NEAR(d.y * d.x, d.z, 1e-3f) << names[i];
        angles[i] = std::atan2(d.y, d.x);
    }
    EXPECT_NEAR(2.094f, std::fmod(angles[1] - angles[0] + 12.566f, 6.2832f), 1e-2f);
    const Vector3 g = Satellite("SGUARD0").vPos - Where("ZEL1");
    EXPECT_NEAR(2.0f, std::hypot(g.x, g.z), 1e-3f);
    const int drawn = RunUntil([&] { return (Satellite("SEYE0").pSprite->rec.attribute & ATR_HIDE) == 0; }, 120);
    EXPECT_GT(drawn, 0) << "the camera's sphere reaches the eye";

    // The set released under the eyes: hidden, and every frame still drawn.
    ASSERT_EQ(1, Line("@BIGEYE DOC RELEASE"));
    ASSERT_EQ(5, App().RunFrames(5));
    for (const char* name : names) EXPECT_NE(0u, Satellite(name).pSprite->rec.attribute & ATR_HIDE) << name;
    ASSERT_EQ(1, Line("@BIGEYE DOC CREATE"));
    EXPECT_GT(RunUntil([&] { return (Satellite("SEYE0").pSprite->rec.attribute & ATR_HIDE) == 0; }, 60), 0);

    // ZEL2 deleted: the next frame each eye turns to its death, the one after it is gone with a
    // heart left behind; the StoneGuard on ZEL1 circles on.
    const int hearts = CountGameObjects(&FieldItemHeartFallProc);
    zel::Work& partner = *MonsterWorkOf<zel::Work>(gServiceP0.FindSubTask("ZEL2", true));
    DeleteGameObject(partner.entry);
    ASSERT_EQ(1, App().RunFrames(1));
    for (const char* name : names) EXPECT_EQ(&smalleye::Kind::DeathProc, ProcessOf(Satellite(name).hAI)) << name;
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_EQ(0, Eyes());
    EXPECT_EQ(hearts + 3, CountGameObjects(&FieldItemHeartFallProc));
    EXPECT_EQ(&stoneguard::Satellite::OrbitProc, ProcessOf(Satellite("SGUARD0").hAI));
}

}  // namespace

// Test support for the hero in the real game: a fixture that reaches the standing hero, turns him
// with the camera behind him and puts him where a course starts (the hero answers no position
// message), and `PutHeroAt` for a hero set down at once, his sphere and model moved with him.
#pragma once

#include "common/math3d.h"
#include "e2e_game.h"
#include "system/control/control_ids.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_pchar.h"
#include "task/gamedata_record.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/task.h"

inline void PutHeroAt(Vector3 p, float yaw) {
    PlayerWork& work = *s_pPlayerWork;
    work.vPos = p;
    work.fYaw = yaw;
    work.vDir = DirectionFromYaw(yaw);
    work.cEntry.SetPosition(p.x, p.y, p.z);
    PlacePlayerModel(work);
}

class E2eHeroGameTest : public E2eGameTest {
protected:
    static Handle Hero() { return gServiceP0.FindSubTask(PLAYER_TASK_NAME, true); }
    static Vector3 Position() { return *MsgGetPosition.Send(Hero(), Handle()); }
    static const StateDesc* Row() { return s_cStateSystem.GetCurrent(); }
    static int Life() { return GetGameDataRecord().status.life; }

    // Into the game and through the walk-in: the hero stands.
    void ReachStandingHero() {
        ReachGame();
        if (HasFatalFailure()) return;
        ASSERT_GT(RunUntil([] { return IsPlayerAlive() && Row() == &DescWait; }, 180), 0);
    }
    // Turned to the yaw with the camera swung behind him (up walks along his facing), then
    // `settle` quiet frames.
    void Face(float yaw, int settle = 15) {
        MsgSetYaw.Send(Hero(), yaw, Handle());
        Hold(ControlBit(CTLID_LS), 1);
        Hold(0, settle);
    }
    // Put at the point (his sphere and model follow in the next frame), then faced as above.
    void PutHero(Vector3 p, float yaw, int settle = 15) {
        s_pPlayerWork->vPos = p;
        Face(yaw, settle);
    }
};

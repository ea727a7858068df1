/*
 * Gives ZelHead its death drops and its AI states. StartProc hovers and then rises. WaitProc and
 * WalkProc take turns on the ground, and WaitProc rises when the camera's near view catches it.
 * RiseProc climbs with a growing fSpeed into FlyProc, which takes turns with DescendProc until the
 * descent reaches the ground and goes back to WaitProc. Each state resets nCount and fPhase on
 * entry through EnterMonsterState, and fSpeed carries on from the rise through flying and
 * descending.
 */
#include "task/game/objmons/mons_zelhead.h"

#include <algorithm>

#include "common/report.h"
#include "orvcore_direction.h"
#include "task/game/objfield/obj_grass.h"
#include "task/game/objnpc/npc_common.h"

namespace zelhead {

const Vector3 kLeafOffsets[LEAF_NUM] = {
    {-0.15f, 0.5f, 0.15f}, {0.1f, 0.7f, 0.15f},   {-0.1f, 0.7f, -0.1f}, {0.1f, 0.5f, 0.15f},  {0.15f, 0.5f, -0.15f},
    {0.1f, 0.5f, 0.1f},    {0.15f, 0.5f, -0.15f}, {-0.1f, 0.0f, 0.1f},  {-0.15f, 0.0f, 0.15f}, {-0.1f, 0.0f, -0.1f},
};

// Ten leaves round the centre, a heart above it and MAGIC_NUM magic pick-ups.
void Traits::Drops(Work&, Vector3 c) {
    for (const Vector3& d : kLeafOffsets) SpawnLeafAt(c.x + d.x, c.y + d.y, c.z + d.z);
    SpawnHeartAt(c.x, c.y + HEART_RAISE, c.z);
    DropItems(DROP_MAGIC, c.x, c.y, c.z, MAGIC_NUM, MAGIC_SPEED);
}

Handle CreateZelHead(const char* name, float x, float y, float z, Vector3 direction, const char* space, int flag,
                     Kind::Doc& set) {
    return Kind::Create(name, x, y, z, direction, space, set, flag);
}

namespace {

void Reset(Work& w) {
    w.nCount = 0;
    w.fPhase = 0.0f;
}

// Unlike Zel's, vDir stays a unit direction here, and StepAlong scales it by WALK_SPEED.
void ResetAndTurn(Work& w) {
    Reset(w);
    w.vDir = RandomDirection8();
}

void Settle(Work& w) {
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    PlaceModel(w, 0.0f, w.vPos.x, w.vPos.y, w.vPos.z);
}

// Touching the hero or a blocking object puts it back where it was.
void StepBack(Work& w) {
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_BLOCKED) != 0) w.vPos = w.vPrevPos;
}

// A step along the direction; where the ground is above the centre it turns back instead.
void StepAlong(Work& w) {
    w.vPrevPos = w.vPos;
    w.vPos = w.vPos + w.vDir * WALK_SPEED;
    // The sphere is still at the old position, so its height is compared with the ground under the
    // new one.
    if (w.cSphere.sphere.y < GroundHeightAt(w.vPos)) {
        w.vDir = w.vDir * -1.0f;
        w.vPos = w.vPrevPos;
    }
    Settle(w);
}

}  // namespace

Param StartProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &Reset);
    if (!step.frame) return step.reply;
    // StartProc calls no damage test.
    if (++w.nCount > SPAWN_FRAMES) {
        PG::ChangeTaskProcess(self, &RiseProc);
        return 0;
    }
    w.fPhase = AdvancePhase(w.fPhase, SPAWN_PHASE_STEP);
    Kind::CameraGate(w, MOTION_AIR, w.fPhase);
    return 0;
}

Param WaitProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &Reset);
    if (!step.frame) return step.reply;
    ++w.nCount;
    // This test comes before the wait's end, so a view-and-near count that is a multiple of
    // RISE_INTERVAL sends the head up instead of walking.
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_VIEW) != 0 && w.cSphere.hitAttributes.IsOn(MONS_ATTR_NEAR_VIEW) != 0 &&
        w.nCount % RISE_INTERVAL == 0) {
        PG::ChangeTaskProcess(self, &RiseProc);
        return 0;
    }
    if (w.nCount > WAIT_FRAMES) {
        PG::ChangeTaskProcess(self, &WalkProc);
        return 0;
    }
    if (Kind::TakeDamage(w)) return 0;
    Kind::CameraGate(w, MOTION_GROUND, w.fPhase);
    return 0;
}

Param WalkProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &ResetAndTurn);
    if (!step.frame) return step.reply;
    if (++w.nCount > WALK_FRAMES) {
        PG::ChangeTaskProcess(self, &WaitProc);
        return 0;
    }
    StepBack(w);
    StepAlong(w);
    w.fPhase = AdvancePhase(w.fPhase, WALK_PHASE_STEP);
    if (Kind::TakeDamage(w)) return 0;
    Kind::CameraGate(w, MOTION_GROUND, w.fPhase);
    return 0;
}

Param RiseProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    // fSpeed starts at 0, so the first frame does not climb. Each frame then climbs by fSpeed
    // times CLIMB_SCALE and adds SPEED_STEP to fSpeed, up to SPEED_MAX.
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        Reset(r);
        r.fSpeed = 0.0f;
    });
    if (!step.frame) return step.reply;
    if (++w.nCount > RISE_FRAMES) {
        PG::ChangeTaskProcess(self, &FlyProc);
        return 0;
    }
    StepBack(w);
    // Here the damage test comes before the climb, while walking tests it after the step.
    if (Kind::TakeDamage(w)) return 0;
    w.vPrevPos = w.vPos;
    w.vPos.y += w.fSpeed * CLIMB_SCALE;
    Settle(w);
    w.fSpeed = std::min(w.fSpeed + SPEED_STEP, SPEED_MAX);
    w.fPhase = AdvancePhase(w.fPhase, w.fSpeed);
    Kind::CameraGate(w, MOTION_AIR, w.fPhase);
    return 0;
}

Param FlyProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    // fSpeed is not reset on entry, so the rise's last speed keeps driving the phase while
    // StepAlong moves at WALK_SPEED.
    const MonsterStateStep step = EnterMonsterState(self, w, &ResetAndTurn);
    if (!step.frame) return step.reply;
    if (++w.nCount > FLY_FRAMES) {
        PG::ChangeTaskProcess(self, &DescendProc);
        return 0;
    }
    StepBack(w);
    if (Kind::TakeDamage(w)) return 0;
    StepAlong(w);
    w.fPhase = AdvancePhase(w.fPhase, w.fSpeed);
    Kind::CameraGate(w, MOTION_AIR, w.fPhase);
    return 0;
}

Param DescendProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &Reset);
    if (!step.frame) return step.reply;
    // If the frames run out before the ground is reached, the head goes back to FlyProc, which
    // turns it anew, and the next descent starts at the same fSpeed.
    if (++w.nCount > DESCEND_FRAMES) {
        PG::ChangeTaskProcess(self, &FlyProc);
        return 0;
    }
    StepBack(w);
    if (Kind::TakeDamage(w)) return 0;
    w.vPrevPos = w.vPos;
    w.vPos.y -= w.fSpeed * CLIMB_SCALE;
    const float ground = GroundHeightAt(w.vPos);
    // The sphere is still at last frame's height, and it is compared with the ground under the
    // lowered spot, where vPos is then clamped.
    if (w.cSphere.sphere.y < ground) {
        w.vPos.y = ground;
        PG::ChangeTaskProcess(self, &WaitProc);  // this frame's step still runs
    }
    Settle(w);
    w.fPhase = AdvancePhase(w.fPhase, w.fSpeed);
    Kind::CameraGate(w, MOTION_AIR, w.fPhase);
    return 0;
}

}  // namespace zelhead

Handle CreateZelHeadNamed(const char* name, float x, float y, float z, const char* space, int flag) {
    // Without the loaded set, no head is made and an empty Handle comes back.
    if (!IsModelDocLoaded(zelhead::Kind::doc)) {
        VM_REPORT("CreateZelHeadNamed: the ZelHead set is not loaded (@ZELHEAD DOC CREATE first); no head made");
        return Handle();
    }
    return zelhead::CreateZelHead(name, x, y, z, {0.0f, 0.0f, 1.0f}, space, flag, zelhead::Kind::doc);
}

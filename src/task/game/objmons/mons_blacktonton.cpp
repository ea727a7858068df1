#include "task/game/objmons/mons_blacktonton.h"

#include "fieldsystem/fieldservice.h"
#include "orvcore_direction.h"
#include "orvcore_random.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_mt.h"

namespace blacktonton {

// The sound, the dust where it stands and the gold at the sphere, before game data hears of it.
void Traits::Drops(Work& w, Vector3 c) {
    PlaySe(DEATH_SOUND, 0);
    SpawnMonsterDeathDust(w.vPos);
    DropItems(DROP_GOLD, c.x, c.y, c.z, GOLD_COUNT, GOLD_SPEED);
}

Handle CreateBlackTonton(const char* name, float x, float y, float z, Vector3 direction, const char* space,
                         Kind::Doc& set) {
    return Kind::Create(name, x, y, z, direction, space, set, 0);
}

namespace {

constexpr float kNoOffset = 0.001f;  // the hero closer than this gives no direction to face

void Switch(Work& w, TaskProc state) { PG::ChangeTaskProcess(w.hAI, state); }

// The camera's 4.0 view sphere touches it.
bool Near(const Work& w) {
    return w.cSphere.hitCategories.IsOn(MONS_HIT_VIEW) != 0 && w.cSphere.hitAttributes.IsOn(MONS_ATTR_NEAR_VIEW) != 0;
}

// The pattern's hit test, then ApplyPlayerHit: true when it killed (the AI task is dying, the
// frame ends); a hit that leaves it alive starts the flash and the frame goes on.
bool Killed(Work& w) { return Kind::TakeHit(w, IsMonsterStruck(w.cSphere), &DyingProc); }

void Place(Work& w) { Kind::Place(w, w.fYaw, w.vPos.x, w.vPos.y, w.vPos.z); }

// Turns to the hero: the facing is the unit vector to him, the yaw from it, the model placed.
// Without a hero, or with him on the spot, the facing stays.
void FaceHero(Work& w, Handle self) {
    const Vector3* hero = PlayerPositionOf(w.hPlayer, self);
    if (hero != nullptr && Length3(*hero - w.vPos) >= kNoOffset) {
        w.vDir = Normalized(*hero - w.vPos);
        w.fYaw = YawOfDirection({w.vDir.x, w.vDir.z});
    }
    Place(w);
}

// The damaging puff 0.8 towards the hero and half a unit up, for 20 frames, with its sound.
void Snap(Work& w, Handle self) {
    const Vector3* hero = PlayerPositionOf(w.hPlayer, self);
    const Vector3 towards = hero != nullptr ? Normalized(*hero - w.vPos) : w.vDir;
    const Vector3 p = w.vPos + towards * SNAP_AHEAD;
    CreateMtShotC(0, p.x, p.y + SNAP_RAISE, p.z, SNAP_RADIUS);
    PlaySe(SNAP_SOUND, 0);
}

// A step of `speed` along the facing onto the ground; a rise of 0.3 or more keeps it where it
// was and turns it a random one of eight ways.
void Step(Work& w, float speed) {
    w.vPrevPos = w.vPos;
    w.vPos = w.vPos + w.vDir * speed;
    const float ground = GroundHeightAt(w.vPos);
    if (ClassifyStep(ground, w.cSphere.sphere.y) < STEP_BLOCK_CLASS) {
        w.vPos.y = ground;
    } else {
        w.vPos = w.vPrevPos;
        w.vDir = RandomDirection8();
        w.fYaw = YawOfDirection({w.vDir.x, w.vDir.z});
    }
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    Place(w);
}

// The hit test of a walk or a dash: true when a hit ends the frame, a killing one in the dying
// state, one that leaves it alive with it turned to the hero and watching.
bool HitStopsMove(Work& w, Handle self) {
    const bool struck = IsMonsterStruck(w.cSphere);
    if (Kind::TakeHit(w, struck, &DyingProc)) return true;
    if (!struck) return false;
    FaceHero(w, self);
    Switch(w, &WatchProc);
    return true;
}

void CameraGate(Work& w) { Kind::CameraGate(w, 0, w.fPhase); }

void Restart(Work& w) {
    w.nCount = 0;
    w.fPhase = 0.0f;
}

}  // namespace

Param WatchProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &Restart);
    if (!step.frame) return step.reply;
    if (++w.nCount > WATCH_FRAMES) {
        Switch(w, RandomBelow(CHOICES) == 0 ? &WindUpProc : &WalkProc);
        return 0;
    }
    if (Killed(w)) return 0;
    w.fPhase = AdvancePhase(w.fPhase, WATCH_PHASE_STEP);
    if (Near(w)) {
        FaceHero(w, self);
        if (w.nCount % SNAP_INTERVAL == 0) Snap(w, self);
    }
    CameraGate(w);
    return 0;
}

Param WalkProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &Restart);
    if (!step.frame) return step.reply;
    ++w.nCount;
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_BLOCKED) != 0) w.vPos = w.vPrevPos;
    if (w.nCount > WALK_FRAMES) {
        Switch(w, &WatchProc);
        return 0;
    }
    Step(w, WALK_SPEED);
    w.fPhase = AdvancePhase(w.fPhase, WALK_PHASE_STEP);
    if (HitStopsMove(w, self)) return 0;
    CameraGate(w);
    return 0;
}

Param WindUpProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &Restart);
    if (!step.frame) return step.reply;
    if (++w.nCount > WINDUP_FRAMES) {
        Switch(w, &DashProc);
        return 0;
    }
    if (Killed(w)) return 0;
    FaceHero(w, self);
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    w.fPhase = AdvancePhase(w.fPhase, WINDUP_PHASE_STEP);
    CameraGate(w);
    return 0;
}

Param DashProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &Restart);
    if (!step.frame) return step.reply;
    ++w.nCount;
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_HERO) != 0) {
        // Back off the hero it ran into: the position only; the sphere and the model stay where
        // the dash left them.
        w.vPos = w.vPrevPos;
        Switch(w, &WatchProc);
        return 0;
    }
    if (HitStopsMove(w, self)) return 0;
    const bool near = Near(w);
    if (w.nCount > DASH_FRAMES) {
        Switch(w, near ? &WindUpProc : &WatchProc);
        return 0;
    }
    Step(w, DASH_SPEED);
    w.fPhase = AdvancePhase(w.fPhase, DASH_PHASE_STEP);
    CameraGate(w);
    return 0;
}

Param DyingProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        PlaySe(DYING_SOUND, 0);
        Restart(r);
        r.fSpin = 0.0f;
    });
    if (!step.frame) return step.reply;
    ++w.nCount;
    w.fSpin += SPIN_STEP;
    if (w.nCount > DYING_FRAMES) {
        Switch(w, &Kind::DeathProc);
        return 0;
    }
    w.fYaw += TURN_STEP;
    w.SetTumbleMatrix(w.fSpin, w.fYaw, w.fSpin, w.vPos.x, w.vPos.y, w.vPos.z);
    w.fPhase = AdvancePhase(w.fPhase, DYING_PHASE_STEP);
    PoseAtPhase(w, w.fPhase, Kind::doc.hMotion[0], Kind::doc);
    return 0;
}

}  // namespace blacktonton

// The Giant's AI states: on foot (idle, chase, wander, recover), with a liftable (lift, carry,
// throw) and down (the knock-down and the death).
#include "task/game/objmons/mons_giant.h"

#include "orvcore_direction.h"
#include "orvcore_random.h"
#include "orvservice.h"
#include "spacesystem/spacesystem.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/geometry_vector.h"
#include "task/game/game_run.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_effect.h"

namespace giant {

namespace {

constexpr const char* MAIN_SCREEN = "::MainScreen";

void Switch(Work& w, TaskProc state) { PG::ChangeTaskProcess(w.hAI, state); }

// The unit way to the hero on the ground plane; the heading kept while he is not there or on the
// spot. The Giant never changes its height.
Vector3 TowardsHero(Work& w, Handle self, float* distance = nullptr) {
    const Vector3* hero = PlayerPositionOf(w.hPlayer, self);
    if (hero == nullptr) return w.vDir;
    if (distance != nullptr) *distance = Length3(*hero - w.vPos);
    const Vector2 d = NormalizeXZ(*hero - w.vPos);
    if (d.x == 0.0f && d.y == 0.0f) return w.vDir;
    return {d.x, 0.0f, d.y};
}

void Face(Work& w, Vector3 d) {
    w.vDir = d;
    YawTowards({d.x, d.z}, w.fYaw);
}

std::uint32_t HeroFlags(Work& w, Handle self) {
    const Handle hero = FindPlayerTask(w.hPlayer);
    return hero.IsNull() ? 0u : static_cast<std::uint32_t>(MsgGetFlags.Send(hero, self));
}

void Settle(Work& w) {
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    w.cStomp.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    Kind::Place(w, w.fYaw, w.vPos.x, w.vPos.y, w.vPos.z);
}

// Back where it stood before the last step.
void StepBack(Work& w) {
    w.vPos = w.vPrevPos;
    Settle(w);
}

bool TouchingHero(const Work& w) { return w.cSphere.hitCategories.IsOn(MONS_HIT_HERO) != 0; }

// Ground higher than the body's centre where it stepped: turned about and put back.
void GroundTest(Work& w) {
    if (w.cSphere.sphere.y < GroundHeightAt(w.vPos)) {
        w.vDir = w.vDir * -1.0f;
        w.vPos = w.vPrevPos;
    }
}

// Shown and posed inside the camera's 13.0 view sphere (the head refreshed when `head`), else hidden.
void Gate(Work& w, int motion, bool pose, bool head) {
    const bool seen = w.cSphere.hitAttributes.IsOn(ATTR_WIDE_VIEW) != 0;
    ShowModel(w, seen, Kind::doc);
    if (!seen || !pose) return;
    PoseAtPhase(w, w.fPhase, Kind::doc.hMotion[motion], Kind::doc);
    if (head) RefreshHead(w);
}

void Stamp(Work& w, float dust) {
    w.cStomp.SetCategory(STOMP_HURT_CATEGORY);
    SpawnQuakeRing(&w.vPos, QUAKE_RADIUS, dust, QUAKE_DUSTS);
}
void StompAtRest(Work& w) { w.cStomp.SetCategory(STOMP_CATEGORY); }

// The held object while it lives; a gone one ends the hold.
bool HoldsObject(Work& w) {
    if (!w.hHeld.IsNull() && PG::EnableTaskHandle(w.hHeld)) return true;
    w.hHeld = Handle();
    return false;
}
// The hold kept: true. The object gone: the hold ends and the Giant recovers (false).
bool KeepHold(Work& w) {
    if (HoldsObject(w)) return true;
    Switch(w, &RecoverProc);
    return false;
}

void SendCarryPoint(Work& w, Handle self) {
    const Vector3 p = CarryPoint(w);
    MsgSetPosition.Send(w.hHeld, &p, self);
}

void Throw(Work& w, Handle self) {
    if (!HoldsObject(w)) return;
    const ThrowParam t{w.vDir.x, w.vDir.y, w.vDir.z, w.fStrength};
    MsgThrow.Send(w.hHeld, &t, self);
    w.hHeld = Handle();
}

// The liftable probe: a heavy object whose sphere holds the point 4 ahead becomes the held one.
bool ProbeLiftable(Work& w, Handle self) {
    const Vector2 d = NormalizeXZ(w.vDir);
    const Vector3 p{w.vPos.x + d.x * PROBE_AHEAD, w.vPos.y + PROBE_RAISE, w.vPos.z + d.y * PROBE_AHEAD};
    w.cMarker.SetTransform(p);
    SpaceEntry* entry = GetGameRun().GetSpaceSystem().FindAnsweringEntry(p.x, p.y, p.z, LIFTABLE_CATEGORY, 1);
    if (entry == nullptr) return false;
    const Handle h = entry->hOwner;
    if (MsgLiftProbe.Send(h, &p, self) == 0) return false;
    if ((MsgGetFlags.Send(h, self) & 1) == 0) return false;
    w.hHeld = h;
    return true;
}

// The last part of a chase frame: the walk cycle, the stamp, the step and the pose.
void ChaseStep(Work& w, Handle self) {
    const float step = w.nFast != 0 ? CHASE_FAST_STEP : CHASE_STEP;
    w.fPhase += step;
    if (w.fPhase > 1.0f) {
        w.fPhase = 0.0f;
        w.cStep.ClearAll();
    }
    w.cStep.BeginFrame();
    if (w.fPhase > STEP_LATCH_PHASE) w.cStep.Set(1);
    w.cStep.Update();
    StompAtRest(w);
    if (w.cStep.IsNew(1) != 0) Stamp(w, WALK_DUST);
    w.vPrevPos = w.vPos;
    Face(w, TowardsHero(w, self));
    w.vDir = w.vDir * step;
    w.vPos = w.vPos + w.vDir;
    GroundTest(w);
    Settle(w);
    Gate(w, MOTION_WALK, true, true);
    w.cMarker.SetTransform(w.vHead);
}

// The entry of the walking states: counter and phase 0, the step latch cleared.
void StartCycle(Work& w) {
    w.nCount = 0;
    w.fPhase = 0.0f;
    w.cStep.ClearAll();
}

bool StruckNow(Work& w) {
    if (IsStruck(w) == 0) return false;
    Switch(w, &KnockDownProc);
    return true;
}

}  // namespace

Param IdleProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &StartCycle);
    if (!step.frame) return step.reply;
    ++w.nCount;
    if (w.nCount > IDLE_FRAMES) {
        PlayerPositionOf(w.hPlayer, self);  // asked once, the answer unused
        w.vDir = RandomDirection8() * IDLE_SPEED;
        Switch(w, &ChaseProc);
        return 0;
    }
    w.fPhase = AdvancePhase(w.fPhase, IDLE_PHASE_STEP);
    if (w.cSphere.hitAttributes.IsOn(MONS_ATTR_NEAR_VIEW) != 0 && w.nCount % IDLE_STAMP_EVERY == 0) Stamp(w, HEAVY_DUST);
    if (StruckNow(w)) return 0;
    Gate(w, MOTION_WALK, true, true);
    return 0;
}

Param ChaseProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &StartCycle, &StompAtRest);
    if (!step.frame) return step.reply;
    w.nFast = 0;
    ++w.nCount;
    // The liftables pair with the stomp sphere (same centre as the body, category 5 at rest).
    if (w.cStomp.hitCategories.IsOn(HIT_LIFTABLE) != 0 && ProbeLiftable(w, self)) {
        Switch(w, &LiftProc);
        return 0;
    }
    if ((HeroFlags(w, self) & HERO_SHADOW) != 0) {
        Switch(w, &WanderProc);
        return 0;
    }
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_VIEW) != 0) {
        if (w.cSphere.hitAttributes.IsOn(MONS_ATTR_DRAWN) == 0) {
            Switch(w, &WanderProc);
            return 0;
        }
        w.nFast = 1;
    }
    if (StruckNow(w)) return 0;
    if (TouchingHero(w)) {
        StepBack(w);
        Switch(w, &IdleProc);
        return 0;
    }
    if (w.nCount > CHASE_FRAMES) {
        Switch(w, &IdleProc);
        return 0;
    }
    ChaseStep(w, self);
    return 0;
}

Param WanderProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(
        self, w,
        [](Work& r) {
            StartCycle(r);
            // Until its first turn it keeps the way it had, at no more than the wander's pace (the
            // carry leaves a unit heading, which would run it a unit a frame).
            const float pace = Length3(r.vDir);
            if (pace > WANDER_SPEED) r.vDir = r.vDir * (WANDER_SPEED / pace);
        },
        &StompAtRest);
    if (!step.frame) return step.reply;
    ++w.nCount;
    const std::uint32_t flags = HeroFlags(w, self);
    if (TouchingHero(w) || w.cStomp.hitCategories.IsOn(HIT_LIFTABLE) != 0) StepBack(w);
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_VIEW) != 0 && w.cSphere.hitAttributes.IsOn(MONS_ATTR_DRAWN) != 0 &&
        (flags & HERO_SHADOW) == 0) {
        Switch(w, &ChaseProc);
        return 0;
    }
    if (StruckNow(w)) return 0;
    w.fPhase = AdvancePhase(w.fPhase, WANDER_PHASE_STEP);
    w.vPrevPos = w.vPos;
    if (w.nCount % WANDER_TURN_EVERY == 0) Face(w, RandomDirection8() * WANDER_SPEED);
    w.vPos = w.vPos + w.vDir;
    GroundTest(w);
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);  // the stomp and head spheres stay
    Kind::Place(w, w.fYaw, w.vPos.x, w.vPos.y, w.vPos.z);
    Gate(w, MOTION_WALK, true, false);
    return 0;
}

Param LiftProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [self](Work& r) {
        r.fPhase = 0.0f;
        if (HoldsObject(r)) MsgLift.Send(r.hHeld, self);
    });
    if (!step.frame) return step.reply;
    if (!KeepHold(w)) return 0;
    Face(w, TowardsHero(w, self));
    Settle(w);
    w.fPhase += LIFT_PHASE_STEP;
    if (w.fPhase <= FramesToPhase(LIFT_END_FRAME, MOTION_LIFT)) {
        if (w.fPhase > FramesToPhase(LIFT_CARRY_FRAME, MOTION_LIFT)) SendCarryPoint(w, self);
        Gate(w, MOTION_LIFT, true, true);
        return 0;
    }
    MsgLiftDone.Send(w.hHeld, self);
    Switch(w, &CarryProc);
    return 0;
}

Param CarryProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) { r.nCount = 0; });
    if (!step.frame) return step.reply;
    w.nFast = 0;
    ++w.nCount;
    if (!KeepHold(w)) return 0;
    float distance = 0.0f;
    Face(w, TowardsHero(w, self, &distance));
    if (w.nCount >= CARRY_FRAMES) {
        w.fStrength = distance * THROW_STRENGTH_PER_UNIT;
        Switch(w, &ThrowProc);
        return 0;
    }
    Gate(w, MOTION_LIFT, false, false);  // the lift's last pose stays
    if (IsStruck(w) != 0) {
        // Knocked back with the object overhead: it is thrown at once, never left hanging.
        w.fStrength = distance * THROW_STRENGTH_PER_UNIT;
        Throw(w, self);
        Switch(w, &KnockDownProc);
        return 0;
    }
    if (TouchingHero(w)) StepBack(w);
    Settle(w);
    SendCarryPoint(w, self);
    return 0;
}

Param ThrowProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) { r.nCount = 0; });
    if (!step.frame) return step.reply;
    ++w.nCount;
    if (w.fPhase == 1.0f) {
        Throw(w, self);
        Switch(w, &RecoverProc);
        return 0;
    }
    if (!KeepHold(w)) return 0;
    if (IsStruck(w) != 0) {
        Throw(w, self);
        Switch(w, &KnockDownProc);
        return 0;
    }
    if (TouchingHero(w)) StepBack(w);
    w.fPhase += THROW_PHASE_STEP;
    if (w.fPhase > 1.0f) w.fPhase = 1.0f;
    Settle(w);
    SendCarryPoint(w, self);
    Gate(w, MOTION_LIFT, true, true);
    return 0;
}

Param RecoverProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        r.fPhase = 0.0f;
        r.nCount = 0;
    });
    if (!step.frame) return step.reply;
    ++w.nCount;
    if (StruckNow(w)) return 0;
    if (w.nCount > RECOVER_FRAMES) {
        Switch(w, &WanderProc);
        return 0;
    }
    w.fPhase = AdvancePhase(w.fPhase, RECOVER_PHASE_STEP);
    Gate(w, MOTION_WALK, true, true);
    return 0;
}

Param KnockDownProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        r.fPhase = 0.0f;
        PlaySe(FALL_SOUND, 0);
        if (ApplyPlayerHit(&r.nHitPoints, r.cHead) != 0) PG::ChangeTaskProcess(r.hFlash, &Kind::FlashProc);
    });
    if (!step.frame) return step.reply;
    const bool dead = w.nHitPoints <= 0;
    w.fPhase += FALL_PHASE_STEP;
    if (!dead && w.fPhase > FramesToPhase(FALL_RISE_FRAME, MOTION_FALL)) {
        Switch(w, RandomBelow(2) != 0 ? &ChaseProc : &IdleProc);
        return 0;
    }
    if (dead && w.fPhase > 1.0f) w.fPhase = 1.0f;
    PoseAtPhase(w, w.fPhase, Kind::doc.hMotion[MOTION_FALL], Kind::doc);
    RefreshHead(w);
    w.cMarker.SetTransform(w.vHead);
    if (dead && w.fPhase >= 1.0f) {
        const Handle hScreen = gServiceP0.FindSubTask(MAIN_SCREEN, true);
        if (!hScreen.IsNull()) SendTaskMessage(hScreen, TASKMSG_NUMBER, SCREEN_SHAKE_SHORT, self);
        Stamp(w, HEAVY_DUST);
        Switch(w, &DeathProc);
    }
    return 0;
}

Param DeathProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == MsgSpell.GetId()) return 0;
    if (type != TASKMSG_FRAME) return InvalidMonsterMessage();
    Work& w = Kind::WorkOf(self);
    ++w.nCount;  // on from the count the flash left
    if (w.nCount % DEATH_BLINK_EVERY == 0 && w.pSprite != nullptr) w.pSprite->rec.attribute ^= ATR_HIDE;
    if (w.nCount < DEATH_END_COUNT) return 0;
    PlaySe(DEATH_SOUND, 0);
    SpawnMonsterDeathDust(w.vPos, DEATH_DUST_SCALE);
    NotifyMonsterDefeated(self);
    DeleteGameObject(w.entry);  // the AI task goes with it
    return 0;
}

}  // namespace giant

// Drago's creation, its damage test and its AI states.
#include "task/game/objmons/mons_drago.h"

#include <algorithm>

#include "fieldsystem/fieldservice.h"
#include "orvcore.h"
#include "orvcore_direction.h"
#include "orvcore_random.h"
#include "system/sound/sound_calls.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_effect.h"
#include "task/game/task_mons.h"
#include "task/game/task_mt.h"

namespace drago {

namespace {

// The scale of the dust cloud DyingFrame spawns as the Drago is removed.
constexpr float DEATH_DUST_SCALE = 4.0f;

// In the states `self` is the AI task, so this swaps the running state; each caller returns right
// after it, so the rest of that frame is skipped.
void Go(Handle self, TaskProc state) { PG::ChangeTaskProcess(self, state); }

// While this holds, FireFrame and ChaseFrame leave for WanderProc, and WanderFrame goes back to
// FireProc once it stops holding.
bool Shadowed(Handle self, Work& w) { return IsHeroSeeThrough(w.hPlayer, self); }
// Both must be on: the view category hit and the near-view attribute.
bool Near(const Work& w) {
    return w.cSphere.hitCategories.IsOn(MONS_HIT_VIEW) != 0 && w.cSphere.hitAttributes.IsOn(MONS_ATTR_NEAR_VIEW) != 0;
}
bool TouchingHero(const Work& w) { return w.cSphere.hitCategories.IsOn(MONS_HIT_HERO) != 0; }

void Place(Work& w) { PlaceModel(w, w.fYaw, w.vPos.x, w.vPos.y, w.vPos.z); }
// The yaw comes from x and z only, so it does not depend on the length of vDir or on its height.
void Turn(Work& w) { w.fYaw = YawOfDirection({w.vDir.x, w.vDir.z}); }
// The direction = the unit vector to the hero (kept when there is none, or he is on the spot),
// the yaw from it, then scaled to the speed.
void AimAtHero(Handle self, Work& w, float speed) {
    if (const Vector3* hero = PlayerPositionOf(w.hPlayer, self)) {
        const Vector3 to = *hero - w.vPos;
        // At zero length (the hero exactly at vPos) Normalized cannot be used, so the old vDir is
        // kept.
        if (Length3(to) > 0.0f) w.vDir = Normalized(to);
    }
    Turn(w);
    w.vDir = w.vDir * speed;
}

// Shown and posed in the motion at the phase while the sphere's attributes hold the gate's bit.
void Gate(Work& w, std::uint32_t gate, int motion, float phase) {
    const bool shown = w.cSphere.hitAttributes.IsOn(gate) != 0;
    ShowModel(w, shown, Kind::doc);
    // Only a shown model is posed.
    if (shown) PoseAtPhase(w, phase, Kind::doc.hMotion[motion], Kind::doc);
}

// Previous position = position, a step along the direction; ground whose step class reaches
// the limit turns the direction round and keeps the position. True when it turned.
bool StepOn(Work& w, int limit) {
    w.vPrevPos = w.vPos;
    Vector3 p = w.vPos + w.vDir;
    const float ground = GroundHeightAt(p);
    bool turned = false;
    // The ground is compared with the sphere's centre height, not vPos.y: the limit is 3 while
    // walking and 2 while wandering.
    if (ClassifyStep(ground, w.cSphere.sphere.y) < limit) {
        // An accepted step snaps to the ground, so the Drago follows slopes.
        p.y = ground;
        w.vPos = p;
    } else {
        turned = true;
        w.vPos = w.vPrevPos;
    }
    // The sphere follows on both branches, so next frame's collisions are tested where the Drago
    // actually stands.
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    return turned;
}
void WalkStep(Work& w) {
    // The reversal only lasts in the charge, whose aim is never retaken: a charge that meets a
    // rise walks back the way it came. In the chase, AimAtHero overwrites it next frame.
    if (StepOn(w, WALK_STEP_LIMIT)) w.vDir = w.vDir * -1.0f;
    Place(w);
}

void Shoot(Handle self, Work& w) {
    const Vector3* hero = PlayerPositionOf(w.hPlayer, self);
    if (hero == nullptr) return;
    // The shot starts 3.0 above the feet, then one unit along the aim; its velocity is the unit
    // aim × 0.2, e.g. a hero straight along +x gives (0.2, 0, 0) when level.
    Vector3 from = w.vPos + Vector3{0.0f, SHOT_RAISE, 0.0f};
    const Vector3 to = *hero - from;
    if (Length3(to) <= 0.0f) return;
    const Vector3 v = Normalized(to);
    from = from + v;
    CreateMtShotA(SHOT_VARIANT, from.x, from.y, from.z, v.x * SHOT_SPEED, v.y * SHOT_SPEED, v.z * SHOT_SPEED, 1.0f);
}

// Undoes a stamp's category 10 and radius 2.0. StampFrame calls it first every frame, so the
// hurting sphere lasts only the frame it was set in.
void NormalSphere(Work& w) {
    w.cSphere.SetCategory(CATEGORY);
    w.cSphere.sphere.radius = RADIUS;
}

void Reset(Work& w) {
    w.nCount = 0;
    w.fPhase = 0.0f;
}

// The frame function runs only when EnterMonsterState reports a frame; the reply from
// EnterMonsterState is the state's answer to the message.
Param Answer(Handle self, void (*enter)(Work&), void (*frame)(Handle, Work&), void (*leave)(Work&) = nullptr) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [&](Work& r) { enter(r); },
                                                    [&](Work& r) {
                                                        if (leave != nullptr) leave(r);
                                                    });
    if (step.frame) frame(self, w);
    return step.reply;
}

// --- the states --------------------------------------------------------------------------------

void FireEnter(Work& w) {
    Reset(w);
    PlaySe(FIRE_SOUND, 1);
}
// The sound started looping in FireEnter; every way out of the fire state stops it here.
void FireLeave(Work&) { GetSystemCore().soundSystem.StopSoundSlot(FIRE_SOUND); }
void FireFrame(Handle self, Work& w) {
    ++w.nCount;
    if (Shadowed(self, w)) return Go(self, &WanderProc);
    // Even while near, it leaves at counter 61; a coin then picks charge or chase.
    if (!(Near(w) && w.nCount <= FIRE_NEAR_FRAMES)) return Go(self, RandomBelow(2) == 0 ? &ChargeProc : &ChaseProc);
    if (IsStruck(w) != 0) return Go(self, &KnockDownProc);
    AimAtHero(self, w, TURN_SPEED);
    Place(w);
    // Shots fall on counts 4, 8 … 60, so at most 15 per stay; the aim is scaled to 0.03 but never
    // walked.
    if (w.nCount % SHOT_INTERVAL == 0) Shoot(self, w);
    // Phase 0 keeps the walk motion's first pose: it stands while it fires.
    Gate(w, ATTR_FAR_VIEW, MOTION_WALK, 0.0f);
}

void ChaseFrame(Handle self, Work& w) {
    ++w.nCount;
    if (Shadowed(self, w)) return Go(self, &WanderProc);
    // At count 91 it goes back to firing.
    if (w.nCount >= CHASE_FRAMES) return Go(self, &FireProc);
    if (IsStruck(w) != 0) return Go(self, &KnockDownProc);
    // Touching the hero puts it back to before the last step; WalkStep below still steps from
    // there.
    if (TouchingHero(w)) w.vPos = w.vPrevPos;
    AimAtHero(self, w, TURN_SPEED);
    WalkStep(w);
    w.fPhase = AdvancePhase(w.fPhase, CHASE_PHASE_STEP);
    Gate(w, ATTR_FAR_VIEW, MOTION_WALK, w.fPhase);
}

void ChargeEnter(Work& w) {
    Reset(w);
    w.bNear = 0;
    // The aim is taken once, for the whole charge.
    AimAtHero(w.hAI, w, CHARGE_SPEED);
}
void ChargeFrame(Handle self, Work& w) {
    ++w.nCount;
    if (IsStruck(w) != 0) return Go(self, &KnockDownProc);
    if (TouchingHero(w)) w.vPos = w.vPrevPos;
    // A latch: meeting the near view on any charge frame makes the charge end in a stamp.
    if (Near(w)) w.bNear = 1;
    // Counts 1 to 30 step; count 31 leaves.
    if (w.nCount <= CHARGE_STEPS) {
        WalkStep(w);
        w.fPhase = AdvancePhase(w.fPhase, CHARGE_PHASE_STEP);
        Gate(w, ATTR_FAR_VIEW, MOTION_WALK, w.fPhase);
        return;
    }
    Go(self, w.bNear != 0 ? &StampProc : &FireProc);
}

void StampEnter(Work& w) {
    w.fPhase = 0.0f;
    w.nStamps = 0;
}
void StampFrame(Handle self, Work& w) {
    NormalSphere(w);
    // At 0.075 a frame the phase passes 1 on the 14th frame: one stamp per 14 frames.
    w.fPhase += STAMP_PHASE_STEP;
    if (w.fPhase > 1.0f) {
        w.fPhase = 0.0f;
        w.cSphere.SetCategory(STAMP_CATEGORY);
        w.cSphere.sphere.radius = STAMP_RADIUS;
        SpawnQuakeRing(&w.vPos, QUAKE_RADIUS, QUAKE_DUST_SCALE, QUAKE_DUSTS);
        // The third stamp leaves at once, without a pose that frame.
        if (++w.nStamps >= STAMPS) return Go(self, &FireProc);
    }
    if (IsStruck(w) != 0) return Go(self, &KnockDownProc);
    Gate(w, ATTR_FAR_VIEW, MOTION_STAMP, w.fPhase);
}

void NewWanderDirection(Work& w) {
    // One of eight directions at 0.02 a frame; the yaw follows it.
    w.vDir = RandomDirection8() * WANDER_SPEED;
    Turn(w);
}
void WanderEnter(Work& w) {
    Reset(w);
    NewWanderDirection(w);
}
void WanderFrame(Handle self, Work& w) {
    ++w.nCount;
    if (!Shadowed(self, w)) return Go(self, &FireProc);
    // The counter resets past 30, so a new direction comes every 31 frames.
    if (w.nCount > WANDER_TURN_FRAMES) {
        w.nCount = 0;
        NewWanderDirection(w);
    }
    if (IsStruck(w) != 0) return Go(self, &KnockDownProc);
    if (TouchingHero(w)) w.vPos = w.vPrevPos;
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_BLOCKED) != 0) {
        w.vPos = w.vPrevPos;
        NewWanderDirection(w);
    }
    // A refused step picks a new random direction rather than reversing.
    if (StepOn(w, WANDER_STEP_LIMIT)) NewWanderDirection(w);
    Place(w);
    w.fPhase = AdvancePhase(w.fPhase, WANDER_PHASE_STEP);
    // Gated by the drawn attribute, not the far view.
    Gate(w, MONS_ATTR_DRAWN, MOTION_WALK, w.fPhase);
}

void KnockDownEnter(Work& w) {
    w.fPhase = 0.0f;
    PlaySe(KNOCK_SOUND, 0);
    if (ApplyPlayerHit(&w.nHitPoints, w.cSphere) == 0) PG::ChangeTaskProcess(w.hFlash, &Kind::FlashProc);
}
void KnockDownFrame(Handle self, Work& w) {
    w.fPhase += KNOCK_PHASE_STEP;
    if (w.nHitPoints > 0) {
        // While alive it rises once the phase passes 0.45 (23 frames at 0.02), into fire or stamp.
        if (w.fPhase > KNOCK_RISE_PHASE) return Go(self, RandomBelow(2) == 0 ? &FireProc : &StampProc);
    } else {
        // Dead: the phase is held at 1 so the pose stays on the motion's end; DyingProc follows
        // after about 50 frames.
        w.fPhase = std::min(w.fPhase, 1.0f);
    }
    PoseAtPhase(w, w.fPhase, Kind::doc.hMotion[MOTION_KNOCK], Kind::doc);
    if (w.fPhase >= 1.0f) Go(self, &DyingProc);
}

void DyingEnter(Work& w) { w.nCount = 0; }
void DyingFrame(Handle self, Work& w) {
    ++w.nCount;
    // The hidden bit toggles every 4 frames: it blinks.
    if (w.nCount % DEATH_BLINK == 0 && w.pSprite != nullptr) w.pSprite->rec.attribute ^= ATR_HIDE;
    // At count 60 it is removed.
    if (w.nCount < DEATH_FRAMES) return;
    PlaySe(DEATH_SOUND, 0);
    SpawnMonsterDeathDust(w.vPos, DEATH_DUST_SCALE);
    NotifyMonsterDefeated(self);
    DeleteGameObject(w.entry);  // the AI task goes with it: nothing of w is touched after this
}

}  // namespace

int IsStruck(const Work& w) {
    if (w.cSphere.hitAttributes.IsOn(ATTR_DRAGON_BLADE) != 0) return 1;
    // Any other blow only clangs; the answer stays 0, so it does no harm.
    if (IsMonsterStruck(w.cSphere)) PlaySe(CLANG_SOUND, 0);
    return 0;
}

Handle CreateDrago(const char* name, float x, float y, float z, const char* space, Kind::Doc& set) {
    // Always created facing +z.
    return Kind::Create(name, x, y, z, {0.0f, 0.0f, 1.0f}, space, set, 0);
}

Param FireProc(Handle self) { return Answer(self, &FireEnter, &FireFrame, &FireLeave); }
Param ChaseProc(Handle self) { return Answer(self, &Reset, &ChaseFrame); }
Param ChargeProc(Handle self) { return Answer(self, &ChargeEnter, &ChargeFrame); }
// The leave restores the sphere: a stamp cut short by a knock-down, after widening it, would
// otherwise keep it hurting.
Param StampProc(Handle self) { return Answer(self, &StampEnter, &StampFrame, &NormalSphere); }
Param WanderProc(Handle self) { return Answer(self, &WanderEnter, &WanderFrame); }
Param KnockDownProc(Handle self) { return Answer(self, &KnockDownEnter, &KnockDownFrame); }
Param DyingProc(Handle self) { return Answer(self, &DyingEnter, &DyingFrame); }

}  // namespace drago

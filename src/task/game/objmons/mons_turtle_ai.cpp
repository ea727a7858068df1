// The Turtle's AI states and the forwarded messages each of them answers.
#include <cmath>
#include <numbers>

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore_direction.h"
#include "system/sound/sound_calls.h"
#include "system/tools/geometry_vector.h"
#include "task/game/effect_spark.h"
#include "task/game/objfield/obj_liftable.h"
#include "task/game/objmons/mons_shelled.h"
#include "task/game/objmons/mons_turtle.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_mons.h"
#include "task/game/objpchar/pchar_frame.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace turtle {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// --- the shared steps ------------------------------------------------------------------------

Vector3 Centre(const TurtleWork& w) { return w.cSphere.GetPosition(); }
void MoveTo(TurtleWork& w, Vector3 p) { w.cSphere.SetPosition(p.x, p.y, p.z); }

// A blow of the somersaulting hero, a strike, a thrown object or a blast, new this frame.
bool SoftHit(const SpaceEntry& s) {
    return (s.hitCategories.IsNew(HIT_HERO) != 0 && s.hitAttributes.IsOn(HIT_SOMERSAULT) != 0) ||
           s.hitCategories.IsNew(HIT_SOFT) != 0;
}
// The same, and the raised shield: what clangs on the spinning shell.
bool HardHit(const SpaceEntry& s) {
    return (s.hitCategories.IsNew(HIT_HERO) != 0 && s.hitAttributes.IsOn(HIT_SOMERSAULT) != 0) ||
           s.hitCategories.IsNew(HIT_HARD) != 0;
}

void Clang(const TurtleWork& w) { ShellClang(Centre(w)); }

// Shown and posed at the phase of the motion while in drawing range; hidden and not posed else.
void DrawAndPose(TurtleWork& w, int motion) { Kind::CameraGate(w, motion, w.phase); }

void LoopPhase(TurtleWork& w, float step) { w.phase = AdvancePhase(w.phase, step); }
void HoldPhase(TurtleWork& w) { w.phase = std::fmin(1.0f, w.phase + PHASE_STEP); }

// Saved position = centre; centre + step. True (and the centre back at the saved position) when
// that went below the ground under it.
bool StepBy(TurtleWork& w, Vector3 step) {
    w.saved = Centre(w);
    const Vector3 p = w.saved + step;
    MoveTo(w, p);
    if (p.y >= GroundHeightAt(p)) return false;
    MoveTo(w, w.saved);
    return true;
}
// The walk step: at rising ground the Turtle turns back and walks on backwards, facing the same way.
bool WalkStep(TurtleWork& w) {
    if (!StepBy(w, w.direction * w.speed)) return false;
    w.speed = -w.speed;
    return true;
}

float Yaw(const TurtleWork& w) { return YawOfDirection({w.direction.x, w.direction.z}); }
void Place(TurtleWork& w) {
    const Vector3 c = Centre(w);
    PlaceModel(w, Yaw(w), c.x, c.y, c.z);
}
// The model spinning about its centre line, lifted by the spin speed.
void PlaceSpinning(TurtleWork& w) {
    const Vector3 c = Centre(w);
    PlaceModel(w, 2.0f * w.spinAngle, c.x, c.y + w.spinSpeed, c.z);
}
void Translate(TurtleWork& w) {
    if (w.pSprite != nullptr) w.pSprite->rec.world.matrix = LiftTranslation(Centre(w));
}

void Go(Handle self, TaskProc state) { PG::ChangeTaskProcess(self, state); }

// Back to the saved position, turned round, launched and raised by the spin speed: the rebound of
// the spinning Turtle from what stopped it.
void Rebound(Handle self, TurtleWork& w) {
    MoveTo(w, w.saved + Vector3{0.0f, w.spinSpeed, 0.0f});
    w.speed = -w.speed;
    w.bounce.Start(LAUNCH);
    Go(self, &ThrownProc);
}

void Reset(TurtleWork& w) {
    w.nCount = 0;
    w.phase = 0.0f;
}

// --- the states' steps -----------------------------------------------------------------------

void DecideFrame(Handle self, TurtleWork& w) {
    if (IsHeroSeeThrough(w.hPlayer, self)) {
        Go(self, &RoamProc);
        return;
    }
    w.direction = RandomDirection8();
    w.speed = WALK_SPEED;
    Go(self, &WalkProc);
}

void WalkFrame(Handle self, TurtleWork& w) {
    ++w.nCount;
    if (IsHeroSeeThrough(w.hPlayer, self)) return Go(self, &RoamProc);
    if (w.nCount > WALK_FRAMES) return Go(self, &DecideProc);
    if (SoftHit(w.cSphere)) {
        Clang(w);
        return Go(self, &ShellProc);
    }
    if (w.cSphere.hitAttributes.IsOn(HIT_NEAR) != 0) return Go(self, &SpinUpProc);
    WalkStep(w);
    Place(w);
    LoopPhase(w, PHASE_STEP);
    DrawAndPose(w, MOTION_WALK);
}

void ShellEnter(TurtleWork& w) {
    Reset(w);
    w.cSphere.SetCategory(SHELL_CATEGORY);
}
void ShellLeave(TurtleWork& w) { w.cSphere.SetCategory(CATEGORY); }
void ShellFrame(Handle self, TurtleWork& w) {
    ++w.nCount;
    if (IsHeroSeeThrough(w.hPlayer, self)) return Go(self, &RoamProc);
    if (w.nCount > SHELL_FRAMES) return Go(self, &DecideProc);
    if (SoftHit(w.cSphere)) Clang(w);
    HoldPhase(w);
    DrawAndPose(w, MOTION_WITHDRAW);
}
void ShellPushed(Handle self, TurtleWork& w, PushParam* push) {
    if (push == nullptr) return;
    push->moved = 1;
    w.direction = push->vDirection;
    Go(self, &FlipProc);
}

void FlipEnter(TurtleWork& w) {
    Reset(w);
    w.spinAngle = 0.0f;
}
void FlipFrame(Handle self, TurtleWork& w) {
    ++w.nCount;
    w.spinAngle += FLIP_SPIN_STEP;
    if (w.spinAngle > PI) return Go(self, &UpsideDownProc);
    StepBy(w, w.direction * FLIP_SLIDE);
    const Vector3 c = Centre(w);
    PlaceModelTilted(w, -w.spinAngle, Yaw(w), 0.0f, c.x, c.y + w.spinAngle * FLIP_RAISE, c.z);
    LoopPhase(w, PHASE_STEP);
    DrawAndPose(w, MOTION_WALK);
}

// The pattern's damage test; true when the Turtle died of it (the AI task is in DeathProc then).
bool Hurt(Handle, TurtleWork& w) { return Kind::TakeDamage(w) && w.nHitPoints <= 0; }

void UpsideDownFrame(Handle self, TurtleWork& w) {
    ++w.nCount;
    if (w.nCount > UPSIDE_DOWN_FRAMES) {
        w.bounce.Start(LAUNCH);  // it hops back onto its feet
        return Go(self, &ThrownProc);
    }
    if (Hurt(self, w)) return;
    const Vector3 c = Centre(w);
    PlaceModelTilted(w, -PI, Yaw(w), 0.0f, c.x, c.y + PI / 4.0f, c.z);
    LoopPhase(w, PADDLE_STEP);
    DrawAndPose(w, MOTION_WALK);
}

void RoamEnter(TurtleWork& w) {
    Reset(w);
    w.direction = RandomDirection8();
    w.speed = WALK_SPEED;
}
void RoamFrame(Handle self, TurtleWork& w) {
    ++w.nCount;
    if (!IsHeroSeeThrough(w.hPlayer, self)) return Go(self, &DecideProc);
    if (Hurt(self, w)) return;
    if (w.nCount % ROAM_TURN_FRAMES == 0) {
        w.direction = RandomDirection8();
        w.speed = WALK_SPEED;
    }
    WalkStep(w);
    Place(w);
    LoopPhase(w, PHASE_STEP);
    DrawAndPose(w, MOTION_WALK);
}

void SpinUpEnter(TurtleWork& w) {
    Reset(w);
    w.spinAngle = 0.0f;
    w.spinSpeed = 0.0f;
}
void SpinUpFrame(Handle self, TurtleWork& w) {
    ++w.nCount;
    w.spinSpeed = std::fmin(SPIN_MAX, w.spinSpeed + SPIN_STEP);
    w.spinAngle += w.spinSpeed;
    if (w.nCount > SPIN_UP_FRAMES) return Go(self, &ChargeProc);
    if (HardHit(w.cSphere)) Clang(w);
    w.saved = Centre(w);
    if (w.saved.y < GroundHeightAt(w.saved)) return Rebound(self, w);
    PlaceSpinning(w);
    HoldPhase(w);
    DrawAndPose(w, MOTION_WALK);
}

void ChargeEnter(TurtleWork& w) {
    Reset(w);
    w.spinAngle = 0.0f;
    if (const Vector3* hero = PlayerPositionOf(w.hPlayer, w.entry.data)) {
        const Vector3 to = *hero - Centre(w);
        if (Length3(to) > 0.0f) w.direction = Normalized(to);
    }
    w.speed = CHARGE_SPEED;
    w.cSphere.dwAttribute |= CHARGE_ATTRIBUTE;
}
// The walking speed again, in the direction the Turtle now moves: a rebound, which turned the
// speed round just before, stays a rebound.
void ChargeLeave(TurtleWork& w) {
    w.cSphere.dwAttribute &= ~CHARGE_ATTRIBUTE;
    w.speed = std::copysign(WALK_SPEED, w.speed);
}
void ChargeFrame(Handle self, TurtleWork& w) {
    ++w.nCount;
    w.spinAngle += w.spinSpeed;
    if (HardHit(w.cSphere)) Clang(w);
    if (w.cSphere.hitCategories.IsNew(HIT_CHARGE_STOP) != 0) return Rebound(self, w);
    if (StepBy(w, w.direction * w.speed)) return Rebound(self, w);
    PlaceSpinning(w);
    HoldPhase(w);
    DrawAndPose(w, MOTION_WALK);
}

void CarriedFrame(Handle, TurtleWork& w) {
    if (w.cSphere.hitCategories.IsNew(HIT_STRIKE) != 0) PlaySe(SHELL_CLANG_SOUND, 0);
}
void LiftedEnter(TurtleWork& w) { w.nCount = 0; }
void FollowHands(TurtleWork& w, const Vector3& p) {
    MoveTo(w, p);
    Translate(w);
}
void Lifted(Handle self, TurtleWork&, Handle) { Go(self, &LiftedProc); }
void LiftDone(Handle self, TurtleWork&) { Go(self, &CarriedProc); }
void Dropped(Handle self, TurtleWork& w) {
    w.direction = {};
    Go(self, &ThrownProc);
}
void Thrown(Handle self, TurtleWork& w, const ThrowParam& t) {
    w.direction = {t.x, t.y, t.z};
    w.speed = t.strength;
    w.bounce.Start(LAUNCH);
    Go(self, &ThrownProc);
}
// Put down at p: on ground at most 0.2 below it the Turtle stands there and decides anew; higher
// up it drops from p.
void PutAt(Handle self, TurtleWork& w, const Vector3& p) {
    const float ground = GroundHeightAt(p);
    const bool drops = ClassifyStep(ground, p.y) <= -1;
    MoveTo(w, drops ? p : Vector3{p.x, ground, p.z});
    w.saved = Centre(w);
    Translate(w);
    if (drops) {
        w.bounce.Start(PUT_DOWN_LAUNCH);
        w.speed = 0.0f;
        return Go(self, &ThrownProc);
    }
    Go(self, &DecideProc);
}

void ThrownEnter(TurtleWork& w) {
    w.cSphere.SetCategory(THROWN_CATEGORY);
    w.nCount = 0;
}
void ThrownFrame(Handle self, TurtleWork& w) {
    if (w.cSphere.hitCategories.IsNew(HIT_THROWN_STOP) != 0) {
        w.speed *= REBOUND_SPEED;
        MoveTo(w, w.saved);
    }
    if (StepBy(w, w.direction * w.speed)) w.speed *= REBOUND_SPEED;
    Vector3 p = Centre(w);
    p.y += w.bounce.Step();
    const float ground = GroundHeightAt(p);
    bool shell = false;
    if (p.y < ground) {
        p.y = ground;
        if (w.bounce.Land() == 0)
            shell = true;
        else
            w.speed *= LANDING_SPEED;
    }
    MoveTo(w, p);
    Translate(w);
    if (shell) Go(self, &ShellProc);
}
void ThrownSetPosition(TurtleWork&, const Vector3&) { VM_STOP("0"); }

using StateTable = ShellState<TurtleWork>;

const StateTable kDecide = {.enter = &Reset, .frame = &DecideFrame};
const StateTable kWalk = {.enter = &Reset, .frame = &WalkFrame};
const StateTable kShell = {.enter = &ShellEnter, .leave = &ShellLeave, .frame = &ShellFrame, .push = &ShellPushed,
                           .liftProbe = &SphereLiftProbe<TurtleWork>, .lift = &Lifted};
const StateTable kFlip = {.enter = &FlipEnter, .frame = &FlipFrame};
const StateTable kUpsideDown = {.enter = &FlipEnter, .frame = &UpsideDownFrame};
const StateTable kRoam = {.enter = &RoamEnter, .frame = &RoamFrame};
const StateTable kSpinUp = {.enter = &SpinUpEnter, .frame = &SpinUpFrame};
const StateTable kCharge = {.enter = &ChargeEnter, .leave = &ChargeLeave, .frame = &ChargeFrame};
const StateTable kLifted = {.enter = &LiftedEnter, .frame = &CarriedFrame, .setPosition = &FollowHands,
                            .liftDone = &LiftDone, .drop = &Dropped};
const StateTable kCarried = {.frame = &CarriedFrame, .setPosition = &FollowHands, .thrown = &Thrown, .putAt = &PutAt};
const StateTable kThrown = {.enter = &ThrownEnter, .frame = &ThrownFrame, .setPosition = &ThrownSetPosition};

Param Answer(Handle self, const StateTable& state) { return AnswerShellState(self, state); }

}  // namespace

Param DecideProc(Handle self) { return Answer(self, kDecide); }
Param WalkProc(Handle self) { return Answer(self, kWalk); }
Param ShellProc(Handle self) { return Answer(self, kShell); }
Param FlipProc(Handle self) { return Answer(self, kFlip); }
Param UpsideDownProc(Handle self) { return Answer(self, kUpsideDown); }
Param RoamProc(Handle self) { return Answer(self, kRoam); }
Param SpinUpProc(Handle self) { return Answer(self, kSpinUp); }
Param ChargeProc(Handle self) { return Answer(self, kCharge); }
Param LiftedProc(Handle self) { return Answer(self, kLifted); }
Param CarriedProc(Handle self) { return Answer(self, kCarried); }
Param ThrownProc(Handle self) { return Answer(self, kThrown); }

}  // namespace turtle

/*
 * Runs a wooden box as a liftable whose six states are each a LiftState table handed to
 * AnswerLiftable: which steps run, how queries are answered, and where lift events lead. Ground
 * lifts to Lifted, whose lift-done leads to Carried. From Carried, a throw or a set-down that
 * fails leads to Flying, while a drop in Lifted flies with no push. Flight ends on Ground after a
 * soft landing, in Floating once the water is above the box, and in Breaking otherwise. Floating
 * can be lifted again or settle on a raised bottom, and Breaking plays the break effects and
 * deletes the box.
 */
#include "task/game/objfield/obj_woodenbox.h"

#include <cmath>

#include "system/sound/sound_calls.h"
#include "task/game/effect_spark.h"
#include "task/game/task_effect.h"

void WoodenBoxWork::ReleaseParts() {
    FreeFieldSprite(pModel);
    // The sphere is detached only when it is in a space, so release also works for a box that
    // never joined one.
    if (sphere.pSpace != nullptr) sphere.Detach();
}

namespace {

char s_szLabels[3][FIELD_LABEL_SZ];  // on the ground, floating, breaking

Vector3 Position(const WoodenBoxWork& w) { return w.sphere.GetPosition(); }
void MoveTo(WoodenBoxWork& w, const Vector3& p) { w.sphere.SetPosition(p.x, p.y, p.z); }
void ToState(Handle self, TaskProc state) { PG::ChangeTaskProcess(self, state); }

void OnGround(Handle self, WoodenBoxWork& w) {
    // On the ground the sensor decides visibility; LeaveGround clears the hide so a lifted box is
    // drawn.
    ShowBySensor(w.pModel, w.sphere, SENSOR_MIDDLE);
    // The blast is tested before blows, so a blast in the same frame as a blow breaks the box with
    // no sparks.
    if (w.sphere.hitAttributes.IsNew(LIFT_BLAST_ATTRIBUTE) != 0) {
        ToState(self, &WoodenBoxBreakingState);
        return;
    }
    if (w.sphere.hitCategories.IsNew(HIT_HERO_ATTACK) == 0) return;
    const Vector3 p = Position(w);
    // The flash and 12 sparks appear half a unit above the sphere's centre.
    CreateHitFlashEffect(p.x, p.y + 0.5f, p.z);
    CreateSparkBurst(p.x, p.y + 0.5f, p.z, 12, 1.0f, 10, 155, 255, 0, 0, 0);
    PlaySe(WOODENBOX_STRUCK_SOUND, 0);
}
void LeaveGround(WoodenBoxWork& w) { w.pModel->rec.attribute &= ~ATR_HIDE; }

void Lift(Handle self, WoodenBoxWork&, Handle) { ToState(self, &WoodenBoxLiftedState); }
void FollowHands(WoodenBoxWork& w, const Vector3& p) { LiftFollowTurned(w, p); }
void LiftDone(Handle self, WoodenBoxWork&) { ToState(self, &WoodenBoxCarriedState); }
void Drop(Handle self, WoodenBoxWork& w) {
    // A zero direction gives LiftAdvance no travel, so a dropped box only falls.
    w.direction = {};
    ToState(self, &WoodenBoxFlyingState);
}
void Throw(Handle self, WoodenBoxWork& w, const ThrowParam& t) {
    LiftTakeThrow(w, t, true);
    ToState(self, &WoodenBoxFlyingState);
}
// Soft landing down to 1.5 lower (step classes -1 and -2).
void PutAt(Handle self, WoodenBoxWork& w, const Vector3& p) {
    ToState(self, LiftSetDown(w, p, -2, &w.softLanding) ? &WoodenBoxGroundState : &WoodenBoxFlyingState);
    // The model moves to the sphere's position after the set-down, whichever state follows.
    w.pModel->rec.world.matrix = FieldWorld(w.angle, Position(w));
}

// A position sent by the carrier while the box is flying stops the program.
void SetPositionInFlight(WoodenBoxWork&, const Vector3&) { VM_STOP("0"); }
void EnterFlight(WoodenBoxWork& w) { w.sphere.SetCategory(LIFT_FLYING_CATEGORY); }
void LeaveFlight(WoodenBoxWork& w) { w.sphere.SetCategory(LIFT_CATEGORY); }

void Fly(Handle self, WoodenBoxWork& w) {
    // A hit in the flight mask puts the box back at its previous point; a soft-landing flight
    // carries on from there, and any other flight breaks.
    if (w.sphere.hitCategories.IsNew(LIFT_FLIGHT_MASK) != 0) {
        MoveTo(w, w.previous);
        if (w.softLanding == 0) {
            ToState(self, &WoodenBoxBreakingState);
            return;
        }
    }
    Vector3 p;
    // When LiftAdvance returns true, the box is put back at its previous point and breaks.
    if (LiftAdvance(w, w.direction * w.strength, &p)) {
        MoveTo(w, w.previous);
        ToState(self, &WoodenBoxBreakingState);
        return;
    }
    if (LiftFall(w, p)) {
        // A landing breaks the box unless the set-down flagged a soft landing; the flag is cleared
        // once used.
        if (w.softLanding != 0) {
            w.pModel->rec.world.matrix = LiftTranslation(p);
            w.softLanding = 0;
            ToState(self, &WoodenBoxGroundState);
        } else {
            ToState(self, &WoodenBoxBreakingState);
        }
        return;
    }
    // Water above the new point turns the flight into floating before the model moves.
    if (LiftWaterLevel() > p.y) {
        ToState(self, &WoodenBoxFloatingState);
        return;
    }
    w.angle += LIFT_SPIN;
    w.pModel->rec.world.matrix = LiftTranslation(p);
}

void EnterFloating(WoodenBoxWork& w) {
    const Vector3 p = Position(w);
    SpawnLiftSplash(p.x, p.z);
}

void Float(Handle self, WoodenBoxWork& w) {
    w.bob += WOODENBOX_BOB_STEP;
    w.floatCount += 1;
    Vector3 p = Position(w);
    // Ground height here decides whether the bottom has come up to the box.
    const float ground = FieldGroundHeight(p.x, p.y, p.z);
    if (p.y < ground) {  // resting on a bottom above it
        MoveTo(w, {p.x, ground, p.z});
        ToState(self, &WoodenBoxGroundState);
        return;
    }
    const float level = LiftWaterLevel();
    // The box is raised to the water level when below it but never pulled down, so it keeps any
    // height above the water.
    if (level > p.y) {
        p.y = level;
        MoveTo(w, p);
    }
    // The model bobs from 0.3 below to 0.1 above the sphere; for example, bob = 1.57 gives p.y +
    // 0.2 - 0.1 = p.y + 0.1.
    w.pModel->rec.world.matrix = LiftTranslation({p.x, p.y + std::sin(w.bob) * WOODENBOX_BOB_HEIGHT - WOODENBOX_BOB_SINK, p.z});
    // floatCount is never reset, so the every-20th-frame ripple counts across all floats; the ring
    // sits at the water level, not at the box.
    if (w.floatCount % WOODENBOX_RIPPLE_FRAMES == 0) SpawnFlatRingAt({p.x, level, p.z}, LIFT_SPLASH_RING_SIZE, LIFT_SPLASH_RING_FRAMES, 0);
}

void Breaking(Handle, WoodenBoxWork& w) { BreakWoodenBox(w); }

// Ground and floating share these answers, so a floating box is found and lifted just like one on
// the ground.
constexpr LiftAnswers kGroundAnswers = {.isName = LiftIsName::Compare, .hitTest = LiftHitTest::Probe,
                                        .liftProbe = LiftProbeReply::Probe, .position = LiftInfo::Given,
                                        .name = LiftInfo::Given, .flags = LiftInfo::Given, .lockOn = LiftAck::Zero};

const LiftState<WoodenBoxWork> kGround = {
    .leave = &LeaveGround, .frame = &OnGround, .answers = kGroundAnswers, .label = &s_szLabels[0], .lift = &Lift};
const LiftState<WoodenBoxWork> kLifted = {.answers = {.hitTest = LiftHitTest::Zero, .position = LiftInfo::Given,
                                          .lockOn = LiftAck::Zero},
                                          .setPosition = &FollowHands,
                                          .liftDone = &LiftDone,
                                          .drop = &Drop};
const LiftState<WoodenBoxWork> kCarried = {
    .answers = {.isName = LiftIsName::Compare, .hitTest = LiftHitTest::Zero, .position = LiftInfo::Given,
                .lockOn = LiftAck::Zero},
    .setPosition = &FollowHands,
    .thrown = &Throw,
    .putAt = &PutAt};
const LiftState<WoodenBoxWork> kFlying = {.enter = &EnterFlight,
                                          .leave = &LeaveFlight,
                                          .frame = &Fly,
                                          .answers = {.hitTest = LiftHitTest::Probe, .lockOn = LiftAck::Zero},
                                          .setPosition = &SetPositionInFlight};
const LiftState<WoodenBoxWork> kFloating = {
    .enter = &EnterFloating, .frame = &Float, .answers = kGroundAnswers, .label = &s_szLabels[1], .lift = &Lift};
// Breaking still answers probes, names and flags, but its lift probe replies zero.
const LiftState<WoodenBoxWork> kBreaking = {
    .frame = &Breaking,
    .answers = {.isName = LiftIsName::Compare, .hitTest = LiftHitTest::Probe, .liftProbe = LiftProbeReply::Zero,
                .position = LiftInfo::Given, .name = LiftInfo::Given, .flags = LiftInfo::Given, .lockOn = LiftAck::Zero},
    .label = &s_szLabels[2]};

}  // namespace

Handle CreateWoodenBox(const char* name, const Vector3& position, float angle, const char* parent) {
    Handle hTask;
    // The box starts in the ground state, and its sphere joins the parent's space in the liftable
    // category.
    WoodenBoxWork& w = CreateFieldObject<WoodenBoxWork>(&WoodenBoxGroundState, LIFT_PRIORITY, &hTask);
    AttachFieldSphere(w.sphere, parent, LIFT_CATEGORY, hTask, position, LIFT_RADIUS);
    w.pModel = NewFieldModel(FIELD_MESH_FILE, WOODENBOX_MESH_ITEM, FieldWorld(angle, position));
    w.pModel->rec.attribute |= WOODENBOX_ATTRIBUTE;
    CopyFieldName(w.name, name);
    w.bob = 0.0f;
    w.angle = angle;
    w.previous = position;
    w.softLanding = 0;
    // The bounce starts at the throw's launch value, under lift gravity.
    w.bounce.Start(LIFT_THROW_LAUNCH);
    w.bounce.SetGravity(LIFT_GRAVITY);
    return hTask;
}

void BreakWoodenBox(WoodenBoxWork& w) {
    // The position is read before DeleteGameObject, which ends the box.
    const Vector3 p = w.sphere.GetPosition();
    PlaySe(WOODENBOX_BREAK_SOUND, 0);
    CreateLiftDust(p);
    CreateLiftDust(p);
    DeleteGameObject(w.entry);
}

Param WoodenBoxGroundState(Handle self) { return AnswerLiftable(self, kGround); }
Param WoodenBoxLiftedState(Handle self) { return AnswerLiftable(self, kLifted); }
Param WoodenBoxCarriedState(Handle self) { return AnswerLiftable(self, kCarried); }
Param WoodenBoxFlyingState(Handle self) { return AnswerLiftable(self, kFlying); }
Param WoodenBoxFloatingState(Handle self) { return AnswerLiftable(self, kFloating); }
Param WoodenBoxBreakingState(Handle self) { return AnswerLiftable(self, kBreaking); }

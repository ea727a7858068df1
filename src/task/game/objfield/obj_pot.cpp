/*
 * Runs the pot as five task states, each forwarding its task's messages to AnswerLiftable with
 * that state's table of callbacks and reply modes. The pot goes from ground to lifted, carried and
 * flying, and comes back to ground only through a put-down that stands at once or through a soft
 * landing. Every break passes through Break, which stores the water flag for the breaking state's
 * frame to hand to BreakPot. The lift helpers fill direction, strength, bounce and softLanding,
 * and Fly reads them each frame.
 */
#include "task/game/objfield/obj_pot.h"

#include "system/sound/sound_calls.h"
#include "task/game/effect_blast.h"
#include "task/game/task_fielditem.h"

void PotWork::ReleaseParts() {
    FreeFieldSprite(pModel);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

namespace {

// There is one buffer per state, shared by every pot rather than held in each pot's work.
char s_szLabels[2][FIELD_LABEL_SZ];  // on the ground, lifted

Vector3 Position(const PotWork& w) { return w.sphere.GetPosition(); }
void PlaceTurned(PotWork& w) { w.pModel->rec.world.matrix = FieldWorld(w.angle, Position(w)); }

// The break is not done here: storing the flag and switching state lets the breaking state's frame
// call BreakPot, so deletion happens outside the ground or flight handler that found the break.
void Break(Handle self, PotWork& w, int inWater) {
    w.inWater = inWater;
    PG::ChangeTaskProcess(self, &PotBreakingState);
}

void OnGround(Handle self, PotWork& w) {
    ShowBySensor(w.pModel, w.sphere, SENSOR_MIDDLE);
    // A hit on the ground always breaks with dust and pick-ups, never with the splash.
    if (w.sphere.hitCategories.IsNew(HIT_ATTACK_OR_BLAST) != 0) Break(self, w, 0);
}

void Lift(Handle self, PotWork&, Handle) { PG::ChangeTaskProcess(self, &PotLiftedState); }

void FollowHands(PotWork& w, const Vector3& p) { LiftFollowTurned(w, p); }

void LiftDone(Handle self, PotWork&) { PG::ChangeTaskProcess(self, &PotCarriedState); }

// Let go during the lift: it falls with whatever speed its bounce holds.
void Drop(Handle self, PotWork& w) {
    w.direction = {};
    PG::ChangeTaskProcess(self, &PotFlyingState);
}

// Passes true to LiftTakeThrow where the rock passes false.
void Throw(Handle self, PotWork& w, const ThrowParam& t) {
    LiftTakeThrow(w, t, true);
    PG::ChangeTaskProcess(self, &PotFlyingState);
}

// Soft landing only a little lower down (step class -1).
void PutAt(Handle self, PotWork& w, const Vector3& p) {
    // LiftSetDown reports whether the pot stands at p. When it does not, the pot falls in the
    // flying state, and softLanding, written through the pointer, decides whether that fall ends
    // intact. The turned model is rebuilt last, since flight draws a bare translation.
    PG::ChangeTaskProcess(self, LiftSetDown(w, p, -1, &w.softLanding) ? &PotGroundState : &PotFlyingState);
    PlaceTurned(w);
}

// Flying takes no position from the hands, so a position message here halts the VM.
void SetPositionInFlight(PotWork&, const Vector3&) { VM_STOP("0"); }

void EnterFlight(PotWork& w) { w.sphere.SetCategory(LIFT_FLYING_CATEGORY); }
// Restores the lift category on each exit from flight, whether to ground after a soft landing or
// to breaking.
void LeaveFlight(PotWork& w) { w.sphere.SetCategory(LIFT_CATEGORY); }

// The checks run in a fixed order: a flight-mask contact, a step into higher ground, the landing,
// then the water level. The first that holds ends the frame, so a landing is judged before the
// water and breaks with dust, not the splash.
void Fly(Handle self, PotWork& w) {
    if (w.sphere.hitCategories.IsNew(LIFT_FLIGHT_MASK) != 0) {
        Break(self, w, 0);
        return;
    }
    Vector3 p;
    if (LiftAdvance(w, w.direction * w.strength, &p)) {  // into higher ground
        Break(self, w, 0);
        return;
    }
    if (LiftFall(w, p)) {
        if (w.softLanding != 0) {
            w.pModel->rec.world.matrix = LiftTranslation(p);
            // Cleared so that a later flight breaks on landing unless another put-down sets it
            // again.
            w.softLanding = 0;
            PG::ChangeTaskProcess(self, &PotGroundState);
        } else {
            Break(self, w, 0);
        }
        return;
    }
    if (LiftWaterLevel() > p.y) {
        Break(self, w, 1);
        return;
    }
    // The spin only grows here; the matrix below carries no rotation, so the turn shows only after
    // PutAt rebuilds the model.
    w.angle += LIFT_SPIN;
    w.pModel->rec.world.matrix = LiftTranslation(p);
}

// Hands the flag stored by Break to BreakPot, which deletes the game object.
void Breaking(Handle, PotWork& w) { BreakPot(w, w.inWater); }

// On the ground the pot compares names, answers hit tests and lift probes with its probe, gives
// position, name and flags, and answers spells and lock-on with zero.
constexpr LiftAnswers kGroundAnswers = {.isName = LiftIsName::Compare, .hitTest = LiftHitTest::Probe,
                                        .liftProbe = LiftProbeReply::Probe, .position = LiftInfo::Given,
                                        .name = LiftInfo::Given, .flags = LiftInfo::Given, .spell = LiftAck::Zero,
                                        .lockOn = LiftAck::Zero};

const LiftState<PotWork> kGround = {.frame = &OnGround, .answers = kGroundAnswers, .label = &s_szLabels[0], .lift = &Lift};
const LiftState<PotWork> kLifted = {
    .answers = {.isName = LiftIsName::Compare, .hitTest = LiftHitTest::Zero, .position = LiftInfo::Given,
                .name = LiftInfo::Given, .lockOn = LiftAck::Zero},
    .label = &s_szLabels[1],
    .setPosition = &FollowHands,
    .liftDone = &LiftDone,
    .drop = &Drop};
// While carried it answers no name and no hit test, and offers only a throw or a put-down.
const LiftState<PotWork> kCarried = {
    .answers = {.isName = LiftIsName::Zero, .hitTest = LiftHitTest::Zero, .position = LiftInfo::Given,
                .lockOn = LiftAck::Zero},
    .setPosition = &FollowHands,
    .thrown = &Throw,
    .putAt = &PutAt};
const LiftState<PotWork> kFlying = {.enter = &EnterFlight,
                                    .leave = &LeaveFlight,
                                    .frame = &Fly,
                                    .answers = {.isName = LiftIsName::Zero, .hitTest = LiftHitTest::Probe,
                                                .lockOn = LiftAck::Zero},
                                    .setPosition = &SetPositionInFlight};
const LiftState<PotWork> kBreaking = {
    .frame = &Breaking,
    .answers = {.isName = LiftIsName::Zero, .hitTest = LiftHitTest::Zero, .position = LiftInfo::Given,
                .lockOn = LiftAck::Zero},
    .setPosition = &FollowHands};

}  // namespace

Handle CreatePot(const char* name, float x, float y, float z, float angle, const char* parent) {
    Handle hTask;
    PotWork& w = CreateFieldObject<PotWork>(&PotGroundState, LIFT_PRIORITY, &hTask);
    AttachFieldSphere(w.sphere, parent, LIFT_CATEGORY, hTask, {x, y, z}, LIFT_RADIUS);
    w.pModel = NewFieldModel(FIELD_MESH_FILE, POT_MESH_ITEM, FieldWorld(angle, {x, y, z}));
    CopyFieldName(w.name, name);
    w.angle = angle;
    w.previous = {x, y, z};
    // Drop relies on this creation state, because it leaves the bounce as it is.
    w.bounce.Start(LIFT_THROW_LAUNCH);
    w.bounce.SetGravity(LIFT_GRAVITY);
    w.softLanding = 0;
    return hTask;
}

// The centre is read before DeleteGameObject; the splash uses only its x and z.
void BreakPot(PotWork& w, int inWater) {
    const Vector3 c = w.sphere.GetPosition();
    if (inWater == 0) {
        const Vector3 p{c.x, c.y + 0.5f, c.z};
        CreateLiftDust(p);
        for (const auto& d : kPotDebrisDrifts) CreateDebrisEffect(p.x, p.y, p.z, d[0], d[1], DEBRIS_KIND_SMALL);
        for (int i = 0; i < POT_MAGIC_NUM; ++i) CreateFieldItemMagic(p.x, p.y, p.z, 0.0f, 0.0f);
        PlaySe(POT_BREAK_SOUND, 0);
    } else {
        SpawnLiftSplash(c.x, c.z);
    }
    DeleteGameObject(w.entry);
}

// Each state function only forwards to AnswerLiftable, so a ChangeTaskProcess to one of them swaps
// the whole set of replies.
Param PotGroundState(Handle self) { return AnswerLiftable(self, kGround); }
Param PotLiftedState(Handle self) { return AnswerLiftable(self, kLifted); }
Param PotCarriedState(Handle self) { return AnswerLiftable(self, kCarried); }
Param PotFlyingState(Handle self) { return AnswerLiftable(self, kFlying); }
Param PotBreakingState(Handle self) { return AnswerLiftable(self, kBreaking); }

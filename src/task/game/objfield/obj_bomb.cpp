/*
 * Four states hand the same liftable machinery a table of handlers. On the ground the bomb can be
 * lifted; lifted or carried it follows the hands; flying it moves by direction times strength,
 * rebounds and falls. Each frame handler takes one from the fuse first, and once the fuse is below
 * zero it calls ExplodeBomb and returns before anything else touches the model. A frame that
 * survives ends with UpdateFuse. Lift stores the carrier, then drop (lifted) or throw (carried)
 * sends the bomb flying, and PutAt settles it on the ground or leaves it flying.
 */
#include "task/game/objfield/obj_bomb.h"

#include <cmath>

#include "orvcore_direction.h"
#include "task/game/effect_blast.h"
#include "task/game/task_effect.h"

void BombWork::ReleaseParts() {
    FreeFieldSprite(pModel);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

namespace {

// One label buffer shared by every bomb; only the ground table hands it out.
char s_szLabel[FIELD_LABEL_SZ];  // on the ground

Vector3 Position(const BombWork& w) { return w.sphere.GetPosition(); }
void MoveTo(BombWork& w, const Vector3& p) { w.sphere.SetPosition(p.x, p.y, p.z); }
void ToState(Handle self, TaskProc state) { PG::ChangeTaskProcess(self, state); }
// The model always follows the sphere, never the other way round, so every move goes through
// MoveTo first and Place after.
void Place(BombWork& w) { w.pModel->rec.world.matrix = LiftTranslation(Position(w)); }

// The fuse drops before the test, so a fuse of 150 explodes on the frame it reaches -1, the 151st.
void OnGround(Handle, BombWork& w) {
    w.fuse -= 1;
    ShowBySensor(w.pModel, w.sphere, SENSOR_MIDDLE);
    if (w.fuse < 0) {
        ExplodeBomb(w, 0);
        return;
    }
    UpdateFuse(w);
}

// The carrier is kept so that Held can warn it if the fuse runs out in its hands.
void Lift(Handle self, BombWork& w, Handle carrier) {
    w.hCarrier = carrier;
    ToState(self, &BombLiftedState);
}

// In the carrier's hands: the carrier hears of the explosion first, while it still lives.
void Held(Handle self, BombWork& w) {
    w.fuse -= 1;
    if (w.fuse < 0) {
        // ExplodeBomb deletes the bomb, so the carrier must be told before that call.
        TellCarrierHeldLost(w.hCarrier, self);
        ExplodeBomb(w, 0);
        return;
    }
    UpdateFuse(w);
}

// The sphere and the model both track the hands each time the carrier sets the position.
void FollowHands(BombWork& w, const Vector3& p) {
    MoveTo(w, p);
    Place(w);
}
void LiftDone(Handle self, BombWork&) { ToState(self, &BombCarriedState); }
void Drop(Handle self, BombWork& w) {
    // With no direction, the flying state's horizontal step is zero and a dropped bomb only falls.
    w.direction = {};
    ToState(self, &BombFlyingState);
}
void Throw(Handle self, BombWork& w, const ThrowParam& t) {
    LiftTakeThrow(w, t, true);
    ToState(self, &BombFlyingState);
}
// A bomb never breaks on landing: no soft landing is needed.
void PutAt(Handle self, BombWork& w, const Vector3& p) {
    // LiftSetDown reports whether the bomb could be set down; if not, it stays in flight. The
    // model is placed in either case.
    ToState(self, LiftSetDown(w, p, 0, nullptr) ? &BombGroundState : &BombFlyingState);
    Place(w);
}

// No carrier holds a flying bomb, so a position set now is treated as a script error.
void SetPositionInFlight(BombWork&, const Vector3&) { VM_STOP("0"); }
// While flying it sits in category 4, among the solid bodies; Fly restores LIFT_CATEGORY when it
// lands.
void EnterFlight(BombWork& w) { w.sphere.SetCategory(BOMB_FLYING_CATEGORY); }

void Rebound(BombWork& w) {
    // A strength of -0.5 reverses and halves the horizontal speed: 1.0 becomes -0.5, then 0.25 on
    // a second rebound.
    w.strength *= BOMB_REBOUND_STRENGTH;
    MoveTo(w, w.previous);
}

void Fly(Handle self, BombWork& w) {
    w.fuse -= 1;
    if (w.fuse < 0) {
        ExplodeBomb(w, 0);
        return;
    }
    // A new hit against the flight mask reverses the bomb before this frame's step.
    if (w.sphere.hitCategories.IsNew(LIFT_FLIGHT_MASK) != 0) Rebound(w);
    Vector3 p;
    // A blocked step rebounds, and the fall then starts from the position the rebound moved back
    // to.
    if (LiftAdvance(w, {w.direction.x * w.strength, 0.0f, w.direction.z * w.strength}, &p)) {
        Rebound(w);
        p = Position(w);
    }
    if (LiftFall(w, p)) {
        Place(w);  // drawn where it lies, not where the last step left the model
        // Landing restores the launch and gravity, so a later throw starts from the same bounce as
        // a new bomb.
        w.bounce.Land();
        w.sphere.SetCategory(LIFT_CATEGORY);
        w.bounce.Start(LIFT_THROW_LAUNCH);
        w.bounce.SetGravity(LIFT_GRAVITY);
        ToState(self, &BombGroundState);
        return;
    }
    // Once the water level is above the bomb, it splashes instead of blasting.
    if (LiftWaterLevel() > p.y) {
        ExplodeBomb(w, 1);
        return;
    }
    Place(w);
    UpdateFuse(w);
}

// Only the ground table has a lift handler, so only a bomb that lies on the ground can be picked
// up.
const LiftState<BombWork> kGround = {
    .frame = &OnGround,
    .answers = {.isName = LiftIsName::Compare, .hitTest = LiftHitTest::Probe, .liftProbe = LiftProbeReply::Probe,
                .position = LiftInfo::Given, .name = LiftInfo::Given, .flags = LiftInfo::Given, .lockOn = LiftAck::Zero},
    .label = &s_szLabel,
    .lift = &Lift};
// Lifted, the bomb can only be dropped. Throw and set-down come in the carried state, which
// LiftDone enters.
const LiftState<BombWork> kLifted = {.frame = &Held,
                                     .answers = {.isName = LiftIsName::Compare, .hitTest = LiftHitTest::Zero,
                                                 .position = LiftInfo::Given, .lockOn = LiftAck::Zero},
                                     .setPosition = &FollowHands,
                                     .liftDone = &LiftDone,
                                     .drop = &Drop};
const LiftState<BombWork> kCarried = {.frame = &Held,
                                      .answers = {.isName = LiftIsName::Zero, .hitTest = LiftHitTest::Zero,
                                                  .position = LiftInfo::Given, .lockOn = LiftAck::Zero},
                                      .setPosition = &FollowHands,
                                      .thrown = &Throw,
                                      .putAt = &PutAt};
// In flight it answers no position, name or flags, and no lift.
const LiftState<BombWork> kFlying = {.enter = &EnterFlight,
                                     .frame = &Fly,
                                     .answers = {.isName = LiftIsName::Zero, .hitTest = LiftHitTest::Probe,
                                                 .lockOn = LiftAck::Zero},
                                     .setPosition = &SetPositionInFlight};

}  // namespace

// A bomb always starts in the ground state. The fire flag then switches it straight to flying,
// with the direction flattened to XZ, a launch of 0.675 and a strength of 0.25.
Handle CreateBomb(const char* name, const Vector3& position, const Vector3& direction, int fuseKind, const char* parent,
                  std::uint32_t flags) {
    Handle hTask;
    BombWork& w = CreateFieldObject<BombWork>(&BombGroundState, LIFT_PRIORITY, &hTask);
    AttachFieldSphere(w.sphere, parent, LIFT_CATEGORY, hTask, position, LIFT_RADIUS);
    const bool longFuse = fuseKind == BOMB_FUSE_KIND_LONG;
    w.pModel = NewFieldModel(BOMB_MESH_FILE, longFuse ? BOMB_LONG_MESH_ITEM : BOMB_MESH_ITEM, LiftTranslation(position));
    MeshDrawRec& rec = w.pModel->rec;
    rec.textureSlot = BOMB_TEXTURE_SLOT;
    rec.attribute = 0;
    rec.alpha = 255;
    rec.colour = BOMB_COLOUR;
    CopyFieldName(w.name, name);
    w.blink = 0.0f;
    w.direction = direction;
    // The spawn point is the first place a rebound can fall back to.
    w.previous = position;
    w.bounce.Start(LIFT_THROW_LAUNCH);
    w.bounce.SetGravity(LIFT_GRAVITY);
    w.strength = 1.0f;
    w.fuse = longFuse ? BOMB_LONG_FUSE : BOMB_FUSE;
    if ((flags & BOMB_FIRE_AT_ONCE) != 0) {
        const Vector2 d = NormalizeXZ(direction);
        w.direction = {d.x, 0.0f, d.y};
        w.bounce.Start(BOMB_FIRE_LAUNCH);
        w.strength = BOMB_FIRE_STRENGTH;
        PG::ChangeTaskProcess(hTask, &BombFlyingState);
    }
    return hTask;
}

void UpdateFuse(BombWork& w) {
    // The pulse starts only below 90 frames left, so a long fuse stays in its plain colour for its
    // first 210 frames.
    if (w.fuse < BOMB_PULSE_FUSE) {
        w.blink += BOMB_BLINK_STEP;
        // (sin + 1) / 2 maps the wave onto 0 to 255 for the top byte. For example, blink 0 gives
        // 127, so the colour is 0x7F640000.
        const auto a = static_cast<std::uint32_t>((std::sin(w.blink) + 1.0f) / 2.0f * 255.0f);
        w.pModel->rec.attribute |= ATR_ENABLE_COLOR;
        w.pModel->rec.colour = a * 0x1000000u + BOMB_PULSE_RED;
    }
    // Multiples of ten include 0, so a sputter also comes on the bomb's last frame.
    if (w.fuse % BOMB_SPUTTER_FRAMES == 0) {
        const Vector3 c = Position(w);
        const Vector3 p{c.x - 0.08f, c.y + 0.65f, c.z};
        CreateLiftDust(p, BOMB_SPUTTER_SCALE);
        CreateHitFlashEffect(p.x, p.y, p.z);
    }
}

// Both paths end in DeleteGameObject, so the caller must not touch the work afterwards.
void ExplodeBomb(BombWork& w, int inWater) {
    const Vector3 p = Position(w);
    if (inWater == 0) {
        SpawnBlastAt({p.x, p.y + BOMB_BLAST_RISE, p.z}, BOMB_BLAST_SIZE);
    } else {
        SpawnLiftSplash(p.x, p.z);
    }
    DeleteGameObject(w.entry);
}

// Each state procedure only picks its table; the shared AnswerLiftable does the rest.
Param BombGroundState(Handle self) { return AnswerLiftable(self, kGround); }
Param BombLiftedState(Handle self) { return AnswerLiftable(self, kLifted); }
Param BombCarriedState(Handle self) { return AnswerLiftable(self, kCarried); }
Param BombFlyingState(Handle self) { return AnswerLiftable(self, kFlying); }

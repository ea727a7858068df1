/*
 * Runs a liftable stone as a task whose process is one of five state procedures, each passing its
 * own LiftState table to AnswerLiftable. Every table pairs message answers with enter, leave and
 * frame steps and with lift handlers such as lift, drop, throw and put-down. Control moves ground
 * → lifted → carried → flying, and flying returns to ground or ends in breaking; a blast on the
 * ground also leads to breaking. All state changes go through PG::ChangeTaskProcess on the same
 * task. The variant table sets the model's look and bounce at creation and the sound and gold when
 * the stone breaks.
 */
#include "task/game/objfield/obj_stone.h"

#include "orvcore_random.h"
#include "system/sound/sound_calls.h"
#include "task/game/effect_blast.h"
#include "task/game/effect_spark.h"
#include "task/game/objfield/obj_bug.h"
#include "task/game/task_fielditem.h"

// Detaches the sphere only when it is attached, which pSpace being non-null shows.
void StoneWork::ReleaseParts() {
    FreeFieldSprite(pModel);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

namespace {

// mesh, slot, atlas, cell, colour, launch, gravity, rebound, bounces, restart, sound, gold
constexpr StoneVariant kVariants[5] = {
    {STONE_MESH_ITEM, FIELD_MODEL_TEXTURE_SLOT, false, 0, FIELD_MODEL_COLOUR, 0.45f, 0.078f, 0.5f, 2, false, 6, 0},
    {STONE_VARIANT_MESH_ITEM, STONE_VARIANT_TEXTURE_SLOT, true, 3, 0xFFFFFFFF, 0.2f, 0.098f, 0.5f, 1, true, 27, STONE_GOLD_NUM},
    {STONE_VARIANT_MESH_ITEM, STONE_VARIANT_TEXTURE_SLOT, true, 1, 0x96FFFFFF, 0.45f, 0.078f, 0.5f, 1, false, 8, 0},
    {STONE_VARIANT_MESH_ITEM, STONE_VARIANT_TEXTURE_SLOT, true, 2, 0xFFFFFFFF, 0.45f, 0.078f, 0.8f, 8, false, -1, 0},
    {STONE_VARIANT_MESH_ITEM, STONE_VARIANT_TEXTURE_SLOT, true, -1, 0xFFFFFFFF, 0.45f, 0.078f, 0.5f, 2, false, -1, 0},
};
// Three drift pairs; BreakStone makes one small debris piece per pair.
constexpr float kDebrisDrifts[3][2] = {{0.025f, 0.025f}, {-0.025f, 0.025f}, {0.025f, -0.025f}};

// Label buffers shared by every stone: index 0 serves the ground state and index 1 the breaking
// state.
char s_szLabels[2][FIELD_LABEL_SZ];  // on the ground, breaking

Vector3 Position(const StoneWork& w) { return w.sphere.GetPosition(); }
void MoveTo(StoneWork& w, const Vector3& p) { w.sphere.SetPosition(p.x, p.y, p.z); }

void ToState(Handle self, TaskProc state) { PG::ChangeTaskProcess(self, state); }

// A new blast attribute wins over a blow in the same frame, so the stone breaks without sparking.
// A blow only sparks 0.5 above the stone and plays the struck sound.
void OnGround(Handle self, StoneWork& w) {
    ShowBySensor(w.pModel, w.sphere, SENSOR_MIDDLE);
    if (w.sphere.hitAttributes.IsNew(LIFT_BLAST_ATTRIBUTE) != 0) {
        ToState(self, &StoneBreakingState);
        return;
    }
    if (w.sphere.hitCategories.IsNew(HIT_HERO_ATTACK) == 0) return;
    const Vector3 p = Position(w);
    CreateSparkBurst(p.x, p.y + 0.5f, p.z, 6, 0.1f, 10, 200, 200, 250, 1, 1);
    PlaySe(STONE_STRUCK_SOUND, 0);
}
// Clears ATR_HIDE so a model the sensor check hid on the ground is drawn while it is held.
void LeaveGround(StoneWork& w) { w.pModel->rec.attribute &= ~ATR_HIDE; }

void Lift(Handle self, StoneWork&, Handle) { ToState(self, &StoneLiftedState); }

// Runs on every entry to the lifted state, so a stone with STONE_FLAG_BUGS lets three bugs out at
// each lift.
void EnterLifted(StoneWork& w) {
    if ((w.flags & STONE_FLAG_BUGS) == 0) return;
    const Vector3 p = Position(w);
    for (int i = 0; i < STONE_BUG_NUM; ++i) CreateBug(p.x, p.y, p.z, "Root");
}
// Shared by the lifted and carried states. While held, a blow only plays the sound and makes no
// sparks.
void Held(Handle, StoneWork& w) {
    if (w.sphere.hitCategories.IsNew(HIT_HERO_ATTACK) != 0) PlaySe(STONE_STRUCK_SOUND, 0);
}

void FollowHands(StoneWork& w, const Vector3& p) { LiftFollowTurned(w, p); }
void LiftDone(Handle self, StoneWork&) { ToState(self, &StoneCarriedState); }
// Zeroing the direction makes the step in Fly (direction × strength) zero, so a dropped stone only
// falls.
void Drop(Handle self, StoneWork& w) {
    w.direction = {};
    ToState(self, &StoneFlyingState);
}
void Throw(Handle self, StoneWork& w, const ThrowParam& t) {
    LiftTakeThrow(w, t, true);
    ToState(self, &StoneFlyingState);
}
// Soft landing down to 1.5 lower (step classes -1 and -2).
void PutAt(Handle self, StoneWork& w, const Vector3& p) {
    // The step-class limit of -2 and &w.softLanding go to LiftSetDown. When it fails, the stone
    // falls through the flying state, which can see softLanding.
    ToState(self, LiftSetDown(w, p, -2, &w.softLanding) ? &StoneGroundState : &StoneFlyingState);
    // Built after the state change from the position LiftSetDown may have moved.
    w.pModel->rec.world.matrix = FieldWorld(w.angle, Position(w));
}

// Setting a position from outside is refused while flying; VM_STOP halts there.
void SetPositionInFlight(StoneWork&, const Vector3&) { VM_STOP("0"); }
// Flying uses its own category, and LeaveFlight restores LIFT_CATEGORY on any way out.
void EnterFlight(StoneWork& w) { w.sphere.SetCategory(LIFT_FLYING_CATEGORY); }
void LeaveFlight(StoneWork& w) { w.sphere.SetCategory(LIFT_CATEGORY); }

// Back to where the last step began, rebounding at half strength.
void Rebound(StoneWork& w) {
    MoveTo(w, w.previous);
    // Because STONE_REBOUND_STRENGTH is negative, a strength of 0.4 becomes -0.2, so the next step
    // runs back along direction at half length.
    w.strength *= STONE_REBOUND_STRENGTH;
}

// Per frame a new hit rebounds first. If the advance is blocked, the stone rebounds again and p
// becomes the restored position. Then it falls and bounces, the water test runs, and finally it
// spins.
void Fly(Handle self, StoneWork& w) {
    if (w.sphere.hitCategories.IsNew(LIFT_FLIGHT_MASK) != 0) Rebound(w);
    Vector3 p;
    if (LiftAdvance(w, w.direction * w.strength, &p)) {
        Rebound(w);
        p = Position(w);
    }
    if (LiftFall(w, p)) {
        // A set-down in progress lands quietly on the first touch, with no bounce counted, and
        // ends the flight.
        if (w.softLanding != 0) {
            w.pModel->rec.world.matrix = LiftTranslation(p);
            w.softLanding = 0;
            ToState(self, &StoneGroundState);
            return;
        }
        // Land() returning 0 means the bounces are used up. Otherwise a bounce keeps 70%, for
        // example 0.45 → 0.315.
        if (w.bounce.Land() == 0) {
            ToState(self, &StoneBreakingState);
            return;
        }
        w.strength *= STONE_BOUNCE_KEPT;
    }
    // Water above the stone's height sets inWater, so BreakStone makes a splash instead of debris.
    if (LiftWaterLevel() > p.y) {
        w.inWater = 1;
        ToState(self, &StoneBreakingState);
        return;
    }
    w.angle += LIFT_SPIN;
    w.pModel->rec.world.matrix = LiftTranslation(p);
}

// BreakStone deletes the object on the first breaking frame.
void Breaking(Handle, StoneWork& w) { BreakStone(w); }

constexpr LiftAnswers kGroundAnswers = {.isName = LiftIsName::Compare, .hitTest = LiftHitTest::Probe,
                                        .liftProbe = LiftProbeReply::Probe, .position = LiftInfo::Given,
                                        .name = LiftInfo::Given, .flags = LiftInfo::Given, .lockOn = LiftAck::Zero};
// Zero hit test and lift-probe replies keep a breaking stone from being probed or picked.
constexpr LiftAnswers kBreakingAnswers = {.isName = LiftIsName::Compare, .hitTest = LiftHitTest::Zero,
                                          .liftProbe = LiftProbeReply::Zero, .position = LiftInfo::Given,
                                          .name = LiftInfo::Given, .flags = LiftInfo::Given, .lockOn = LiftAck::Zero};

const LiftState<StoneWork> kGround = {
    .leave = &LeaveGround, .frame = &OnGround, .answers = kGroundAnswers, .label = &s_szLabels[0], .lift = &Lift};
// While held, the stone answers no name or hit test. liftDone moves it to carried, and drop moves
// it to flying.
const LiftState<StoneWork> kLifted = {
    .enter = &EnterLifted,
    .frame = &Held,
    .answers = {.isName = LiftIsName::Zero, .hitTest = LiftHitTest::Zero, .position = LiftInfo::Given,
                .lockOn = LiftAck::Zero},
    .setPosition = &FollowHands,
    .liftDone = &LiftDone,
    .drop = &Drop};
// Carried stones leave only by being thrown (to flying) or put down (to ground or flying).
const LiftState<StoneWork> kCarried = {
    .frame = &Held,
    .answers = {.isName = LiftIsName::Zero, .hitTest = LiftHitTest::Zero, .position = LiftInfo::Given,
                .lockOn = LiftAck::Zero},
    .setPosition = &FollowHands,
    .thrown = &Throw,
    .putAt = &PutAt};
// Keeps the probe hit test so a flying stone can still be hit.
const LiftState<StoneWork> kFlying = {
    .enter = &EnterFlight,
    .leave = &LeaveFlight,
    .frame = &Fly,
    .answers = {.isName = LiftIsName::Zero, .hitTest = LiftHitTest::Probe, .position = LiftInfo::Given,
                .lockOn = LiftAck::Zero},
    .setPosition = &SetPositionInFlight};
const LiftState<StoneWork> kBreaking = {
    .frame = &Breaking, .answers = kBreakingAnswers, .label = &s_szLabels[1], .lift = &Lift};

}  // namespace

// Indexes 1 to 4 directly and falls back to entry 0 for anything else; for example, 5 or -1 gives
// entry 0.
const StoneVariant& GetStoneVariant(int variant) { return variant >= 1 && variant <= 4 ? kVariants[variant] : kVariants[0]; }

// Unlike GetStoneVariant, values outside 0..4 give -1 (no sound) instead of entry 0's sound.
int StoneBreakSound(int variant) {
    if (variant >= 0 && variant <= 4) return kVariants[variant].breakSound;
    return -1;
}

Handle CreateStone(const char* name, const Vector3& position, float angle, int variant, const char* parent, std::uint32_t flags) {
    Handle hTask;
    StoneWork& w = CreateFieldObject<StoneWork>(&StoneGroundState, LIFT_PRIORITY, &hTask);
    AttachFieldSphere(w.sphere, parent, LIFT_CATEGORY, hTask, position, LIFT_RADIUS);
    const StoneVariant& v = GetStoneVariant(variant);
    w.pModel = NewFieldModel(FIELD_MESH_FILE, v.meshItem, FieldWorld(angle, position));
    CopyFieldName(w.name, name);
    w.angle = angle;
    w.variant = variant;
    w.flags = flags;
    // Rebound returns to previous, so it has to start at the spawn point.
    w.previous = position;
    // Default bounce set-up; the variant's gravity, rebound and count below override it. Only a
    // variant with restart starts again with its own launch, as variant 1 does with 0.2.
    w.bounce.Start(LIFT_THROW_LAUNCH);
    w.bounce.SetGravity(LIFT_GRAVITY);
    w.bounce.SetBounceCount(STONE_BOUNCES);
    // The variant's look and bounce.
    MeshDrawRec& rec = w.pModel->rec;
    rec.textureSlot = v.textureSlot;
    rec.colour = v.colour;
    if (v.atlas) {
        rec.attribute = STONE_VARIANT_ATTRIBUTE;
        // A cell of -1, as in variant 4, picks a random one of the 16 atlas cells.
        rec.atlasCell = static_cast<std::uint8_t>(v.cell >= 0 ? v.cell : RandomBelow(16));
    }
    w.bounce.SetGravity(v.gravity);
    w.bounce.SetRebound(v.rebound);
    if (v.restart) w.bounce.Start(v.launch);
    w.bounce.SetBounceCount(v.bounces);
    return hTask;
}

// The position is read before DeleteGameObject, which must stay last.
void BreakStone(StoneWork& w) {
    const Vector3 p = w.sphere.GetPosition();
    if (w.inWater == 0) {
        CreateLiftDust(p);
        for (const auto& d : kDebrisDrifts) CreateDebrisEffect(p.x, p.y, p.z, d[0], d[1], DEBRIS_KIND_SMALL);
        const int sound = StoneBreakSound(w.variant);
        if (sound >= 0) PlaySe(sound, 0);
        // Gold count comes from GetStoneVariant, so variant 1 leaves 6 pick-ups and out-of-range
        // variants leave entry 0's 0.
        for (int i = 0; i < GetStoneVariant(w.variant).gold; ++i) CreateFieldItemGold(p.x, p.y, p.z, 0.0f, 0.0f);
    } else {
        SpawnLiftSplash(p.x, p.z);
    }
    DeleteGameObject(w.entry);
}

Param StoneGroundState(Handle self) { return AnswerLiftable(self, kGround); }
Param StoneLiftedState(Handle self) { return AnswerLiftable(self, kLifted); }
Param StoneCarriedState(Handle self) { return AnswerLiftable(self, kCarried); }
Param StoneFlyingState(Handle self) { return AnswerLiftable(self, kFlying); }
Param StoneBreakingState(Handle self) { return AnswerLiftable(self, kBreaking); }

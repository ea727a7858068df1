/*
 * Runs the rock as five task states on the AnswerLiftable scheme, with two spheres: body, which is
 * lifted and whose centre is the rock's position, and block, which keeps the rock among the solid
 * obstacles. On the ground, blasts step the plain model through its wear by reading and rewriting
 * the sprite's mesh index, so the wear stage lives in the sprite, not in the work. While it is
 * lifted it rumbles with sound, vibration and periodic dust until the lifted state is left. In
 * flight it advances, rebounds off walls and touches, and bounces until the Bounce reports no
 * bounce left; every crumble ends in Crumbling, which deletes the object.
 */
#include "task/game/objfield/obj_rock.h"

#include "system/control/systemcore_input.h"
#include "orvcore.h"
#include "system/sound/sound_calls.h"
#include "task/game/area_tint.h"
#include "task/game/effect_blast.h"
#include "task/game/effect_spark.h"
#include "task/game/task_effect.h"
#include "xgy/motion_matrix.h"

void RockWork::ReleaseParts() {
    FreeFieldSprite(pModel);
    if (body.pSpace != nullptr) body.Detach();
    if (block.pSpace != nullptr) block.Detach();
}

namespace {

using RockPcb = PcbClass<RockWork, PG>;

// The plain rock keeps the default texture slot, colour and priority and takes no atlas cell.
constexpr RockVariant kPlain = {ROCK_MESH_ITEM, FIELD_MODEL_TEXTURE_SLOT, false, 0, 0, FIELD_MODEL_COLOUR, FIELD_MODEL_PRIORITY, true};
// Variants 1 to 3 share one attribute word, colour and priority 21, and variants 4 and 5 share
// another word with priority 22; only the atlas cell tells the members of each group apart.
constexpr RockVariant kVariants[5] = {
    {ROCK_VARIANT_MESH_ITEM, ROCK_VARIANT_TEXTURE_SLOT, true, 0x120000, 0, 0xA8FFFFFF, 21, false},
    {ROCK_VARIANT_MESH_ITEM, ROCK_VARIANT_TEXTURE_SLOT, true, 0x120000, 1, 0xA8FFFFFF, 21, false},
    {ROCK_VARIANT_MESH_ITEM, ROCK_VARIANT_TEXTURE_SLOT, true, 0x120000, 2, 0xA8FFFFFF, 21, false},
    {ROCK_VARIANT_MESH_ITEM, ROCK_VARIANT_TEXTURE_SLOT, true, 0x100000, 3, 0xFFFFFFFF, 22, false},
    {ROCK_VARIANT_MESH_ITEM, ROCK_VARIANT_TEXTURE_SLOT, true, 0x100000, 5, 0xFFFFFFFF, 22, false},
};
// The corners of the dust and debris around the centre, in their order.
constexpr float kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
// Drift i belongs to corner i of kCorners.
constexpr float kCornerDrifts[4][2] = {{0.025f, 0.025f}, {0.025f, 0.025f}, {-0.025f, 0.025f}, {0.025f, -0.025f}};
constexpr float kCrumbleDrifts[3][2] = {{-0.025f, 0.025f}, {0.025f, -0.025f}, {0.025f, 0.025f}};
// These are heights above the centre, in corner order: worn for a wear stage, low for wall hits
// and bounces, crumble for the end.
constexpr float kWornHeights[4] = {1.5f, 1.3f, 1.7f, 1.5f};
constexpr float kLowHeights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kCrumbleHeights[4] = {0.5f, 0.3f, 0.7f, 0.5f};
constexpr float LIFT_DUST_SPREAD = 0.7f;

char s_szLabels[2][FIELD_LABEL_SZ];  // on the ground, lifted

// Returns true for the plain rock and for variants 4 and 5, false for 1 to 3: variant 2 gives
// false, while 0 and 4 give true.
bool Tinted(int variant) { return variant < 1 || variant > 3; }
Vector3 Centre(const RockWork& w) { return w.body.GetPosition(); }
// Moves body only; Fly moves block on its own.
void MoveTo(RockWork& w, const Vector3& p) { w.body.SetPosition(p.x, p.y, p.z); }
void ToState(Handle self, TaskProc state) { PG::ChangeTaskProcess(self, state); }

// Makes five dusts: one at c and one at each corner, ±1 in x and z, at that corner's height.
void CornerDusts(const Vector3& c, const float (&heights)[4]) {
    CreateLiftDust(c);
    for (int i = 0; i < 4; ++i) CreateLiftDust({c.x + kCorners[i][0], c.y + heights[i], c.z + kCorners[i][1]});
}
// Four pieces at the corners of the dusts (of the same heights).
void CornerDebris(const Vector3& c, const float (&heights)[4]) {
    for (int i = 0; i < 4; ++i)
        CreateDebrisEffect(c.x + kCorners[i][0], c.y + heights[i], c.z + kCorners[i][1], kCornerDrifts[i][0], kCornerDrifts[i][1],
                           DEBRIS_KIND_SMALL);
}
void Thud() {
    PlaySe(ROCK_THUD_SOUND, 0);
    StartVibration(0, ROCK_VIBRATION_FORCE, ROCK_THUD_FRAMES);
}
void Spark(const Vector3& c) {
    CreateSparkBurst(c.x, c.y + 0.5f, c.z, 12, 1.0f, 10, 200, 200, 250, 1, 0);
    PlaySe(ROCK_STRUCK_SOUND, 0);
}

// A blast: the plain rock is worn one stage (or crumbles after the second); the others spark.
void Blasted(Handle self, RockWork& w) {
    const Vector3 c = Centre(w);
    const int mesh = w.pModel->rec.meshIndex;
    // The wear stage is the mesh index: a plain rock goes from 9 to 13 on its first blast and from
    // 13 to 14 on its second, then crumbles on its third. Variant models, mesh 11, fall through to
    // the spark.
    if (mesh == ROCK_MESH_ITEM || mesh == ROCK_WORN_MESH_ITEM) {
        w.pModel->rec.meshIndex = static_cast<std::uint8_t>(mesh == ROCK_MESH_ITEM ? ROCK_WORN_MESH_ITEM : ROCK_WORN_MORE_MESH_ITEM);
        Thud();
        CornerDusts(c, kWornHeights);
        CornerDebris(c, kWornHeights);
    } else if (mesh == ROCK_WORN_MORE_MESH_ITEM) {
        ToState(self, &RockCrumblingState);
    } else {
        Spark(c);
    }
}

void OnGround(Handle self, RockWork& w) {
    ShowBySensor(w.pModel, w.body, SENSOR_FAR);
    if (Tinted(w.variant)) ApplyAreaTint(w.body, w.pModel);
    // A blast is handled first and returns, so one frame never both wears and sparks the rock.
    if (w.body.hitAttributes.IsNew(LIFT_BLAST_ATTRIBUTE) != 0) {
        Blasted(self, w);
        return;
    }
    if (w.body.hitCategories.IsNew(HIT_ATTACK_OR_BLAST) == 0) return;
    // The blade counts only on a frame with a new attack or blast contact, and only for variant 2;
    // every other struck rock sparks.
    if (w.body.hitAttributes.IsOn(ROCK_THIRD_BLADE) != 0 && w.variant == 2) {
        ToState(self, &RockCrumblingState);
    } else {
        Spark(Centre(w));
    }
}
// ApplyAreaTint runs on each ground frame, so the tint is cleared when the rock leaves the ground.
void LeaveGround(RockWork& w) { ClearAreaTint(w.pModel); }

void Lift(Handle self, RockWork&, Handle) { ToState(self, &RockLiftedState); }
// Any number crumbles the rock; its value is not read.
void Crumble(Handle self, RockWork&, int) { ToState(self, &RockCrumblingState); }

// One dust at the centre and four spread about it.
void LiftDusts(const Vector3& c) {
    CreateLiftDust(c);
    // The corners are scaled by 0.7, so the four outer dusts lie at ±0.7 in x and z, all at the
    // centre's height.
    for (const auto& k : kCorners) SpawnDustAt({c.x + k[0] * LIFT_DUST_SPREAD, c.y, c.z + k[1] * LIFT_DUST_SPREAD}, LIFT_DUST_SCALE, 0,
                                               LIFT_DUST_COLOUR, LIFT_DUST_ALPHA);
}
void EnterLifted(RockWork& w) {
    LiftDusts(Centre(w));
    PlaySe(ROCK_LIFT_SOUND, 0);
    // The lift sound and the vibration go on until LeaveLifted stops both, which it does on either
    // exit, through LiftDone or through Drop.
    StartVibration(0, ROCK_VIBRATION_FORCE, 0);
    w.counter = 0;
}
void Rumbling(Handle, RockWork& w) {
    w.counter += 1;
    // With 20 frames, dust rises at counts 20, 40, 60 and so on, on top of the dust from
    // EnterLifted.
    if (w.counter % ROCK_LIFT_DUST_FRAMES == 0) LiftDusts(Centre(w));
}
void LeaveLifted(RockWork&) {
    GetSystemCore().soundSystem.StopSoundSlot(ROCK_LIFT_SOUND);
    StopVibration();
}

void FollowHandsWhole(RockWork& w, const Vector3& p) {
    LiftFollowTurned(w, p);
    // The block follows the hands during the lift, so the obstacle moves with the rock.
    w.block.SetPosition(p.x, p.y, p.z);
}
void LiftDone(Handle self, RockWork&) { ToState(self, &RockCarriedState); }
// Let go during the lift: the bounce keeps its state (a fresh rock rises with 0.4 first).
void Drop(Handle self, RockWork& w) {
    w.direction = {};
    ToState(self, &RockFlyingState);
}
// The bounce is not started again: a fresh rock flies with its creation launch and 3 bounces.
void Throw(Handle self, RockWork& w, const ThrowParam& t) {
    LiftTakeThrow(w, t, false);
    ToState(self, &RockFlyingState);
}

// Shared with crumbling: a position set in either state halts the VM.
void SetPositionInFlight(RockWork&, const Vector3&) { VM_STOP("0"); }

// Both spheres join the attacks for good.
void EnterFlight(RockWork& w) {
    w.body.SetCategory(LIFT_FLYING_CATEGORY);
    w.block.SetCategory(LIFT_FLYING_CATEGORY);
    w.counter = 0;
}

void Rebound(RockWork& w) {
    // The negative factor reverses and halves the speed: strength 1 becomes -0.5, then 0.25 on the
    // next rebound. Putting body back at previous makes the next advance start from the last good
    // position.
    w.strength *= ROCK_REBOUND_STRENGTH;
    MoveTo(w, w.previous);
}

void Fly(Handle self, RockWork& w) {
    // A touch rebounds without ending the frame, so this frame's advance already runs with the
    // reversed strength.
    if (w.body.hitCategories.IsNew(ROCK_FLIGHT_MASK) != 0) Rebound(w);
    Vector3 p;
    if (LiftAdvance(w, w.direction * w.strength, &p)) {  // a wall
        Rebound(w);
        // p is read again after Rebound moved the body back, so the dust, the debris and the block
        // use the restored position.
        p = Centre(w);
        CornerDusts(p, kLowHeights);
        CornerDebris(p, kLowHeights);
        Thud();
    }
    if (LiftFall(w, p)) {
        Thud();
        // A zero from Land means the bounces are spent. Each bounce that remains shrinks the
        // direction: 1 becomes 0.8, then 0.64.
        if (w.bounce.Land() == 0) {
            ToState(self, &RockCrumblingState);
            return;
        }
        w.direction = w.direction * ROCK_BOUNCE_KEPT;
        CornerDusts(p, kLowHeights);
        CornerDebris(p, kLowHeights);
    }
    // The block is kept with p on every flying frame.
    w.block.SetPosition(p.x, p.y, p.z);
    w.angle += LIFT_SPIN;
    TransformMatrix t;
    t.SetIdentity();
    // The model is shifted down by 1 before the turn and up to 1 above p after it, so the tumble
    // pivots about a point 1 above the model's origin.
    t.Translate(0.0f, -1.0f, 0.0f);
    t.RotateZXY(w.angle, 0.0f, w.angle);
    t.Translate(p.x, p.y + 1.0f, p.z);
    w.pModel->rec.world.matrix = t.m;
}

// Runs on the first crumbling frame: sounds, vibration, corner dust and debris, and three large
// pieces from the centre, then the rock is deleted.
void Crumbling(Handle, RockWork& w) {
    const Vector3 c = Centre(w);
    PlaySe(ROCK_CRUMBLE_SOUND, 0);
    PlaySe(ROCK_THUD_SOUND, 0);
    StartVibration(0, ROCK_VIBRATION_FORCE, ROCK_THUD_FRAMES);
    CornerDusts(c, kCrumbleHeights);
    CornerDebris(c, kCrumbleHeights);
    for (const auto& d : kCrumbleDrifts) CreateDebrisEffect(c.x, c.y, c.z, d[0], d[1], DEBRIS_KIND_LARGE);
    DeleteGameObject(w.entry);
}

// On the ground the rock refuses pushes, and a number message reaches Crumble.
const LiftState<RockWork> kGround = {.leave = &LeaveGround,
                                     .frame = &OnGround,
                                     .answers = {.isName = LiftIsName::Compare, .hitTest = LiftHitTest::Probe,
                                                 .liftProbe = LiftProbeReply::Probe, .position = LiftInfo::Given,
                                                 .name = LiftInfo::Given, .flags = LiftInfo::Given,
                                                 .spell = LiftAck::Zero, .push = LiftPush::Refused},
                                     .label = &s_szLabels[0],
                                     .lift = &Lift,
                                     .number = &Crumble};
const LiftState<RockWork> kLifted = {
    .enter = &EnterLifted,
    .leave = &LeaveLifted,
    .frame = &Rumbling,
    .answers = {.isName = LiftIsName::Compare, .hitTest = LiftHitTest::Zero, .position = LiftInfo::Given,
                .name = LiftInfo::Given, .spell = LiftAck::Zero},
    .label = &s_szLabels[1],
    .setPosition = &FollowHandsWhole,
    .liftDone = &LiftDone,
    .drop = &Drop};
// Carried has no put-down entry, so the rock leaves the hands only by a throw.
const LiftState<RockWork> kCarried = {
    .answers = {.isName = LiftIsName::Zero, .hitTest = LiftHitTest::Zero, .position = LiftInfo::Given,
                .spell = LiftAck::Zero},
    .setPosition = &LiftFollowTurned<RockWork>,
    .thrown = &Throw};
// Flight answers hit tests with the sphere instead of the probe, and with no leave callback the
// flying categories stay until deletion.
const LiftState<RockWork> kFlying = {.enter = &EnterFlight,
                                     .frame = &Fly,
                                     .answers = {.isName = LiftIsName::Zero, .hitTest = LiftHitTest::Sphere,
                                                 .spell = LiftAck::Zero},
                                     .setPosition = &SetPositionInFlight};
const LiftState<RockWork> kCrumbling = {.frame = &Crumbling,
                                        .answers = {.isName = LiftIsName::Zero, .hitTest = LiftHitTest::Zero,
                                                    .spell = LiftAck::Zero},
                                        .setPosition = &SetPositionInFlight};

}  // namespace

// For example, 3 gives kVariants[2], while 0 or 6 gives kPlain.
const RockVariant& GetRockVariant(int variant) { return variant >= 1 && variant <= 5 ? kVariants[variant - 1] : kPlain; }

Handle CreateRock(const char* name, const Vector3& position, float angle, int variant, const char* parent) {
    RockPcb* pPcb = RockPcb::Create();
    // A failed allocation halts the VM before any task is made.
    if (pPcb == nullptr) VM_STOP("pPcb");
    const Handle hTask = PG::CreateTask(&RockGroundState, ROCK_PRIORITY, pPcb);
    RockWork& w = *pPcb->GetWork(hTask);
    RegisterGameObject(w.entry, hTask);
    Space* space = FindFieldSpace(parent);
    // Both spheres sit ROCK_CENTRE_RISE above the given base, while the model is placed at the
    // base itself.
    const Vector3 c{position.x, position.y + ROCK_CENTRE_RISE, position.z};
    w.body.Attach(space, LIFT_CATEGORY, hTask, c.x, c.y, c.z, ROCK_RADIUS);
    w.block.Attach(space, ROCK_BLOCK_CATEGORY, hTask, c.x, c.y, c.z, ROCK_RADIUS);
    w.body.dwAttribute = ROCK_BODY_ATTRIBUTE;
    w.previous = c;  // a touch in the first flying frame goes back here, never to the origin
    const RockVariant& v = GetRockVariant(variant);
    w.pModel = NewFieldModel(FIELD_MESH_FILE, v.meshItem, FieldWorld(angle, position));
    MeshDrawRec& rec = w.pModel->rec;
    rec.textureSlot = v.textureSlot;
    rec.colour = v.colour;
    // Only atlas variants replace the model's attribute word and cell.
    if (v.atlas) {
        rec.attribute = v.attribute;
        rec.atlasCell = static_cast<std::uint8_t>(v.cell);
    }
    // The sprite is relinked only when a variant asks for a priority other than the default.
    if (v.priority != FIELD_MODEL_PRIORITY) {
        PG::UnlinkSprite(w.pModel);
        PG::LinkSprite(w.pModel, v.priority, 0);
    }
    CopyFieldName(w.name, name);
    w.angle = angle;
    w.variant = variant;
    // Launch, gravity and rebound are set once here; Throw and Drop go on with this Bounce rather
    // than starting it again.
    w.bounce.Start(ROCK_LAUNCH);
    w.bounce.SetGravity(ROCK_GRAVITY);
    w.bounce.SetRebound(ROCK_REBOUND);
    return hTask;
}

// Each state function only forwards to AnswerLiftable with its table.
Param RockGroundState(Handle self) { return AnswerLiftable(self, kGround); }
Param RockLiftedState(Handle self) { return AnswerLiftable(self, kLifted); }
Param RockCarriedState(Handle self) { return AnswerLiftable(self, kCarried); }
Param RockFlyingState(Handle self) { return AnswerLiftable(self, kFlying); }
Param RockCrumblingState(Handle self) { return AnswerLiftable(self, kCrumbling); }

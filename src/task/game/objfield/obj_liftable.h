// What the liftables share: pots, stones, wooden boxes, rocks and bombs are lifted, carried,
// thrown, put down and broken by a carrier (the hero) through one sequence of messages:
//
//   MsgHitTest {1, p}, MsgLiftProbe (p)   may the carrier lift it from p? (the probe radius widened)
//   MsgGetFlags                           bit 0: the heavy lift (the rock)
//   MsgLift                               the lift begins (the message's sender is the carrier)
//   MsgSetPosition (p), every frame       the object follows the carrier's hands
//   MsgLiftDone, or MsgDrop               carried now, or let go during the lift (it falls)
//   MsgThrow {direction, strength}, or MsgPutAt (p)   the carrier's last word
//
// Every state of a kind is a task process that answers through a table of its own
// (`LiftState`): its entry, leave and frame steps, its answer to each question (`LiftAnswers`,
// one field per question) and the orders it takes (a step each; none: the order is not
// answered). A message a state does not list is "Invalid State" and -1.
//
//   const LiftState<PotWork> kCarried = {.answers = {.position = LiftInfo::Given, .lockOn = LiftAck::Zero},
//                                        .setPosition = &FollowHands, .thrown = &Throw};
//   Param PotCarriedState(Handle self) { return AnswerLiftable(self, kCarried); }
//
// A kind's work record W gives `Holder` (its control block or pool-memory holder),
// `PROBE_RADIUS`, `LIFT_FLAGS`, `Body()` (the sphere whose centre is the position), `Name()`,
// the registry `entry` and `ReleaseParts()`.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/object_protocol.h"

constexpr int LIFT_PRIORITY = 4;
constexpr int LIFT_CATEGORY = 2;             // on the ground or carried
constexpr int LIFT_FLYING_CATEGORY = 9;      // thrown: counts as the hero's attack
constexpr float LIFT_RADIUS = 0.25f;
constexpr float LIFT_PROBE_RADIUS = 0.5f;    // the probe of kind 1
constexpr int LIFT_PROBE_KIND = 1;
constexpr float LIFT_THROW_LAUNCH = 0.45f;   // Bounce::Start of a throw
constexpr float LIFT_GRAVITY = 0.078f;
constexpr float LIFT_PUT_DOWN_LAUNCH = 0.1f; // a put-down that falls
constexpr float LIFT_SPIN = 0.1f;            // radians per flying frame
constexpr std::uint32_t LIFT_FLIGHT_MASK = 0x109F;  // categories 0, 1, 2, 3, 4, 7 and 12
constexpr std::uint32_t LIFT_BLAST_ATTRIBUTE = 0x200;
constexpr int LIFT_SPLASH_SOUND = 3;
constexpr float LIFT_DUST_SCALE = 0.32f;
constexpr std::uint32_t LIFT_DUST_COLOUR = 0xFFFFFFFF;
constexpr std::uint8_t LIFT_DUST_ALPHA = 128;
constexpr float LIFT_SPLASH_RING_SIZE = 0.96f;
constexpr int LIFT_SPLASH_RING_FRAMES = 30;

// The probe test: 1 when p lies inside the sphere. For kind 1 the radius is `widened` for this one
// test and put back afterwards; any other kind tests with the sphere's own radius.
int LiftProbeTest(SpaceEntry& sphere, int kind, const Vector3& p, float widened);
// The step class of a put-down at p: `ClassifyStep` (ground height under p, p.y); the height in
// *ground.
int LiftPutDownClass(const Vector3& p, float* ground);
// The current map's water level (far below everything without a map).
float LiftWaterLevel();
// The splash at the water level below (x, z): a flat ring, four puffs drifting out, sound 3.
void SpawnLiftSplash(float x, float z);
// One dust of the liftables: scale 0.32 (or the one given), image 0, white, alpha 128.
void CreateLiftDust(const Vector3& p, float scale = LIFT_DUST_SCALE);
// The translation to p alone.
Matrix4 LiftTranslation(const Vector3& p);
// Sends `MsgHeldLost` to the carrier while its handle names a live task; false (and nothing sent)
// for a null or stale handle.
bool TellCarrierHeldLost(const Handle& hCarrier, const Handle& hSelf);

// The push record's result, when there is one: not moved.
void SetPushRefused(PushParam* push);

// The steps the kinds share. Each needs of W the members `previous`, `direction`, `strength` and
// `bounce` besides `Body()` (and `pModel` and `angle` where it draws).

// Follows the carrier's hands: the position, and the model turned by the angle there.
template <class W>
void LiftFollowTurned(W& w, const Vector3& p) {
    w.Body().SetPosition(p.x, p.y, p.z);
    w.pModel->rec.world.matrix = FieldWorld(w.angle, p);
}
// Takes the throw's direction and strength, and starts the bounce again with 0.45 (3 bounces)
// when `restart`.
template <class W>
void LiftTakeThrow(W& w, const ThrowParam& t, bool restart) {
    w.direction = {t.x, t.y, t.z};
    w.strength = t.strength;
    if (restart) w.bounce.Start(LIFT_THROW_LAUNCH);
}
// The put-down at p: true when it stands there (on ground at most 0.2 lower, or lifted onto
// higher ground); false when it must fall from p (the bounce started with 0.1, no strength, and
// the soft-landing flag set, where there is one, for the step classes down to `softLowest`).
// Either way the previous position is the new one.
template <class W>
bool LiftSetDown(W& w, const Vector3& p, int softLowest, std::int32_t* softLanding) {
    float ground = 0.0f;
    const int step = LiftPutDownClass(p, &ground);
    const Vector3 at = step >= 0 ? Vector3{p.x, ground, p.z} : p;
    w.Body().SetPosition(at.x, at.y, at.z);
    w.previous = at;
    if (step >= 0) return true;
    if (softLanding != nullptr && step >= softLowest) *softLanding = 1;
    w.bounce.Start(LIFT_PUT_DOWN_LAUNCH);
    w.strength = 0.0f;
    return false;
}
// The flight's horizontal step: previous := position, position += step; true when the step took it
// below the ground (into higher ground). The position is returned in *p.
template <class W>
bool LiftAdvance(W& w, const Vector3& step, Vector3* p) {
    w.previous = w.Body().GetPosition();
    *p = w.previous + step;
    w.Body().SetPosition(p->x, p->y, p->z);
    return p->y < FieldGroundHeight(p->x, p->y, p->z);
}
// The flight's vertical step from p: y += Bounce::Step; true (with y set onto the ground) when
// that took it below the ground. The position is written back.
template <class W>
bool LiftFall(W& w, Vector3& p) {
    p.y += w.bounce.Step();
    const float ground = FieldGroundHeight(p.x, p.y, p.z);
    const bool landed = p.y < ground;
    if (landed) p.y = ground;
    w.Body().SetPosition(p.x, p.y, p.z);
    return landed;
}

// What a state answers to each question, one field per question. `Invalid` (the default) is a
// question the state does not take: "Invalid State" and -1.
enum class LiftIsName : std::uint8_t { Invalid, Zero, Compare };         // MsgIsName: 0, or 1 for its name
enum class LiftHitTest : std::uint8_t { Invalid, Zero, Probe, Sphere };  // MsgHitTest: 0, the probe test
                                                                         // (kind 1 widened), or the sphere's own radius
enum class LiftProbeReply : std::uint8_t { Invalid, Zero, Probe };       // MsgLiftProbe: 0, or the probe test of kind 1
enum class LiftInfo : std::uint8_t { Invalid, Given };                   // MsgGetPosition, MsgGetName, MsgGetFlags
enum class LiftAck : std::uint8_t { Invalid, Zero };                     // MsgSpell, MsgLockOn: 0
enum class LiftPush : std::uint8_t { Invalid, Refused };                 // MsgPush: 0, the push's result 0

struct LiftAnswers {
    LiftIsName isName = LiftIsName::Invalid;
    LiftHitTest hitTest = LiftHitTest::Invalid;
    LiftProbeReply liftProbe = LiftProbeReply::Invalid;
    LiftInfo position = LiftInfo::Invalid;  // the body's centre
    LiftInfo name = LiftInfo::Invalid;
    LiftInfo flags = LiftInfo::Invalid;     // W::LIFT_FLAGS
    LiftAck spell = LiftAck::Invalid;
    LiftAck lockOn = LiftAck::Invalid;
    LiftPush push = LiftPush::Invalid;
};

template <class W>
struct LiftState {
    void (*enter)(W&) = nullptr;
    void (*leave)(W&) = nullptr;
    void (*frame)(Handle self, W&) = nullptr;
    LiftAnswers answers;
    char (*label)[FIELD_LABEL_SZ] = nullptr;  // MsgGetLabel: "*" and the name in this buffer
    void (*setPosition)(W&, const Vector3&) = nullptr;
    void (*lift)(Handle self, W&, Handle carrier) = nullptr;
    void (*liftDone)(Handle self, W&) = nullptr;
    void (*drop)(Handle self, W&) = nullptr;
    void (*thrown)(Handle self, W&, const ThrowParam&) = nullptr;
    void (*putAt)(Handle self, W&, const Vector3&) = nullptr;
    void (*number)(Handle self, W&, int) = nullptr;  // message 666 with its integer
};

template <class W>
W* LiftWorkOf(Handle self) {
    auto* holder = static_cast<typename W::Holder*>(PG::GetTaskParam(self));
    return holder != nullptr ? holder->GetWork(self) : nullptr;
}

// The questions of the state's answers; true (with the reply) when the message was one the state
// answers.
template <class W>
bool AnswerLiftQuestion(W& w, const TaskMessage& message, const LiftAnswers& answers, Param& reply) {
    const Param type = message.GetType();
    SpaceEntry& body = w.Body();
    reply = 0;
    if (type == MsgIsName.GetId()) {
        if (answers.isName == LiftIsName::Compare) return AnswerFieldCommon(message, body, w.Name(), reply);
        return answers.isName == LiftIsName::Zero;
    }
    if (type == MsgHitTest.GetId()) {
        if (answers.hitTest == LiftHitTest::Probe) {
            const HitTestParam* p = MsgHitTest.FromParam(message);
            reply = p != nullptr ? LiftProbeTest(body, p->code, {p->x, p->y, p->z}, W::PROBE_RADIUS) : 0;
            return true;
        }
        if (answers.hitTest == LiftHitTest::Sphere) return AnswerFieldCommon(message, body, w.Name(), reply);
        return answers.hitTest == LiftHitTest::Zero;
    }
    if (type == MsgLiftProbe.GetId()) {
        if (answers.liftProbe == LiftProbeReply::Probe) {
            const Vector3* p = MsgLiftProbe.FromParam(message);
            reply = p != nullptr ? LiftProbeTest(body, LIFT_PROBE_KIND, *p, W::PROBE_RADIUS) : 0;
            return true;
        }
        return answers.liftProbe == LiftProbeReply::Zero;
    }
    if (type == MsgGetPosition.GetId())
        return answers.position == LiftInfo::Given && AnswerFieldCommon(message, body, w.Name(), reply);
    if (type == MsgGetName.GetId()) return answers.name == LiftInfo::Given && AnswerFieldCommon(message, body, w.Name(), reply);
    if (type == MsgGetFlags.GetId()) {
        if (answers.flags != LiftInfo::Given) return false;
        reply = W::LIFT_FLAGS;
        return true;
    }
    if (type == MsgSpell.GetId()) return answers.spell == LiftAck::Zero;
    if (type == MsgLockOn.GetId()) return answers.lockOn == LiftAck::Zero;
    if (type == MsgPush.GetId() && answers.push == LiftPush::Refused) {
        SetPushRefused(MsgPush.FromParam(message));
        return true;
    }
    return false;
}
// The carrier's orders in a state's table (its members setPosition, lift, liftDone, drop, thrown
// and putAt; a null one is an order the state does not take): true when the state took the message.
template <class W, class State>
bool AnswerLiftOrder(Handle self, W& w, const TaskMessage& message, const State& state) {
    const Param type = message.GetType();
    if (type == MsgSetPosition.GetId() && state.setPosition != nullptr) {
        if (const Vector3* p = MsgSetPosition.FromParam(message)) state.setPosition(w, *p);
        return true;
    }
    if (type == MsgLift.GetId() && state.lift != nullptr) {
        state.lift(self, w, message.GetParam2());
        return true;
    }
    if (type == MsgLiftDone.GetId() && state.liftDone != nullptr) {
        state.liftDone(self, w);
        return true;
    }
    if (type == MsgDrop.GetId() && state.drop != nullptr) {
        state.drop(self, w);
        return true;
    }
    if (type == MsgThrow.GetId() && state.thrown != nullptr) {
        const ThrowParam* p = MsgThrow.FromParam(message);
        state.thrown(self, w, p != nullptr ? *p : ThrowParam{});
        return true;
    }
    if (type == MsgPutAt.GetId() && state.putAt != nullptr) {
        if (const Vector3* p = MsgPutAt.FromParam(message)) state.putAt(self, w, *p);
        return true;
    }
    return false;
}
// A liftable's task process through the state's table.
template <class W>
Param AnswerLiftable(Handle self, const LiftState<W>& state) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<W, typename W::Holder>(self);
        return 0;
    }
    W* w = LiftWorkOf<W>(self);
    if (w == nullptr) return type == TASKMSG_DESTROY ? 0 : AnswerFieldInvalid();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) {
        if (type == TASKMSG_CREATE && state.enter != nullptr) state.enter(*w);
        if (type == TASKMSG_DESTROY && state.leave != nullptr) state.leave(*w);
        if (type == TASKMSG_FRAME && state.frame != nullptr) state.frame(self, *w);
        return 0;
    }
    Param reply = 0;
    if (AnswerLiftQuestion(*w, message, state.answers, reply)) return reply;
    if (type == MsgGetLabel.GetId() && state.label != nullptr) return MsgGetLabel.ToParam(FieldLabelIn(*state.label, w->Name()));
    if (AnswerLiftOrder(self, *w, message, state)) return 0;
    if (type == TASKMSG_NUMBER && state.number != nullptr) {
        state.number(self, *w, static_cast<int>(message.GetParam1()));
        return 0;
    }
    return AnswerFieldInvalid();
}

// What every action state of the hero shares: the module variables that carry motion and timing
// from frame to frame, the run latch, the push counter and the push request, the answers to the
// state event that many states give, and the message protocol of a state process.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/state/statesystem.h"
#include "task/game/objpchar/pchar_records.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

struct PlayerWork;

// The action states' module variables (pchar_records.h) live for one game run: a new run starts them from zero, so that a run
// does not begin with the motion phase or the counters the last run ended on.
void ResetPlayerModuleVariables();

// The categories whose touch stops the hero: 1, 2, 3, 4 and 7.
constexpr std::uint32_t SOLID_CATEGORIES = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 7);

// Run/hold pressed this frame, kept for the master task's event spheres.
struct RunTriggerLatch {
    static int Update();
    static int UpdateAgain();
    static void Clear();
};

// Consecutive frames of touching a category-3 object.
struct PushFrames {
    static void Reset();
    // +1 while the hero's entry touched category 3 in the last hit pass, else back to 0.
    static int Count();
};

// The argument of `MsgPush`; the receiver writes `moved`.
struct PushParam {
    Vector3 vDirection;
    float fStrength = 1.0f;
    std::int32_t moved = 0;
};
// The pushable ahead: the hero faces it and asks it to move (strength 2 with mask 3); 1 when it
// moves, 0 when it does not or nothing is there.
int PushAhead(Handle hSender);

// The hero's entry touched category 1, 2, 3, 4 or 7 in the last hit pass.
bool IsTouchingSolid(const PlayerWork& work);

// The state event: which predicate raised it, and the refusal (answer 7, a target no row has).
constexpr std::uint8_t STATE_EVENT_REFUSE = 7;
inline bool IsFrom(const StateEvent& event, StatePredicate predicate) { return event.predicate == predicate; }
inline void Refuse(StateEvent& event) { event.answer = STATE_EVENT_REFUSE; }

// The answers many states give; each refuses (and answers true) when its rule holds.
// The event leads to a row whose state is not built yet.
bool RefuseUnbuiltRow(StateEvent& event);
// Attack without a sword, defend without a shield.
bool RefuseWithoutEquipment(StateEvent& event);
// A hop, drop or deep jump while no direction is held.
bool RefuseJumpStanding(StateEvent& event);
// A long push unless the object agrees to move.
bool RefusePushUnlessMoved(StateEvent& event, Handle self);

// The parts of a state process: entry (message 1), exit (2), one frame (3) and its answer to the
// state event (after the unbuilt-row check). `command` answers the numeric commands 666 and 667
// (value in the argument); null states report them as any other unknown message.
struct PlayerStateCalls {
    void (*enter)(Handle self);
    void (*leave)(Handle self);
    void (*frame)(Handle self);
    void (*event)(StateEvent& event, Handle self);
    void (*command)(int message, int value, Handle self);
};
// `heldLost` answers `MsgHeldLost` (the held object is gone); a state without it accepts the message
// and does nothing.
Param AnswerPlayerState(Handle self, const PlayerStateCalls& calls, void (*heldLost)(Handle self) = nullptr);

// Shared frame steps: the standing states' ripple step (in shallow water a ring spreads from the
// feet every 11 frames, the counter back to 0); the phase step of a looping motion.
void RippleStep(const PlayerWork& work);
void AdvanceLoopingPhase(float step);
// On leaving a bump or a knock-back: the facing becomes the direction saved at the start
// (`MoveRecord::vWork1`) turned by the angle about the vertical axis.
void FaceSavedDirectionTurned(float angle);
// The walk-in's and the push's move step: a walk along the facing at the speed that keeps to the
// ground, stored, then posed in the motion at the phase and placed, with footsteps.
void WalkAlongFacingStep(float speed, int motion);
// The damage step: a hit found by the hit test takes the life; a knock-back (2) raises its event bit.
// True when a hit was taken.
bool DamageStep(int ignoreFloor);
// The damage step of the states that go on whatever a hit answers (in the air, climbing).
void DamageStepIgnoringResult(int ignoreFloor);
// A lift probe's or item use's answer 1 or 2 raises the lift or heavy-lift bit; true when it did.
bool RaiseLiftEvent(int result);
// The events on which the hero lets go of what he lifts, carries or throws: his life runs out, a
// hit, a knock-back, or deep water.
bool IsReleaseEvent(const StateEvent& event);
// Leave steps of the lifting, carrying and throwing states: the end or the lift bit raised.
void RaiseEndBit(Handle self);
void RaiseLiftBit(Handle self);
// A talk started on the label (its handle kept; an earlier talk still waiting for the talk state
// is ended) and the talk bit raised.
void StartTalkEvent(const char* label);
// The item use of the standing states: its results 1, 2, 3, 4 raise their bits (only 1 and 2 in
// the lock-on state, `liftOnly`).
void ItemUseStep(Handle self, bool liftOnly);
// The mask byte of the game data is 3.
bool IsMask3Worn();

// The held object as the hero's lifting, carrying, putting-down and throwing states see it: the
// handle every message goes to (`s_hLiftObject`, in pchar_records.h), the strength of the throw, the
// step class of the point ahead that a put-down was allowed on, and the messages themselves.
//
// Every send checks the handle first. A held object whose task has gone without a word is handled
// as if it had sent `MsgHeldLost`: the state task is sent that message in its place, and the
// object is sent nothing.
#pragma once

#include "common/math3d.h"
#include "task/game/objpchar/pchar_move.h"
#include "typesafeprocess/p_system/handle.h"

struct PlayerWork;

extern float s_fThrowPower;          // the strength of the current or last throw
extern MoveProcResult s_cProbeAhead;  // the point 0.425 ahead, probed when a put-down or throw was asked for

constexpr float CARRY_PROBE_DISTANCE = 0.425f;  // where a put-down sets the object
constexpr float THROW_POWER_START = 0.15f;
constexpr float THROW_FORCED = 0.1f;            // the release of an interrupted carry
constexpr float THROW_HEAVY = 0.2f;
constexpr float THROW_HOP_FALL = 0.01f;
constexpr int SOUND_LIFT = 17;
constexpr int SOUND_THROW = 0, SOUND_THROW_VOICE = 34;
constexpr int LIFT_VIBRATION = 1000, LIFT_VIBRATION_FRAMES = 60;
constexpr std::uint32_t CARRY_ENTRY_FLAGS = 2;

// The hands point: the midpoint of the two hand bones of the posed model in the world, then
// `ahead` along the facing and `drop` down.
Vector3 HandsPoint(const PlayerWork& work, float ahead, float drop);

// True while the held object's task lives; else the state task `self` is sent `MsgHeldLost`.
bool IsLiftObjectLive(Handle self);

// The messages to the held object, each after the live check (false: nothing was sent), with the
// state task as sender. A throw goes along the hero's facing.
bool SendLift(Handle self);
bool SendLiftDone(Handle self);
bool SendDrop(Handle self);
bool SendThrow(Handle self, float strength);
bool SendPutAt(Handle self, Vector3 point);
bool SendHandsPoint(Handle self, float ahead, float drop);

// The put-down and throw test of the carry states: the point 0.425 ahead probed with
// `IsWalkableLow` into `s_cProbeAhead`; true when it passed.
bool ProbeCarryAhead();

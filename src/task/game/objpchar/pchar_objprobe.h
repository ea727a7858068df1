// The probes for objects in front of the hero: what may be examined or lifted, pushed or talked
// to, 0.3 ahead of him.
#pragma once

#include "common/math3d.h"
#include "typesafeprocess/p_system/handle.h"

class GameRun;
struct PlayerWork;
struct SpaceEntry;

constexpr float OBJECT_PROBE_DISTANCE = 0.3f;
constexpr int TALK_LABEL_SZ = 32;

// A liftable (category 2), else an examinable object (category 1), answering the point ahead.
SpaceEntry* FindExaminable(GameRun& run, Vector3 position, Vector3 direction);
// A pushable object (category 3) answering the point ahead.
SpaceEntry* FindPushable(GameRun& run, Vector3 position, Vector3 direction);
// "*" and the target's name when it agrees to be examined from that direction (`MsgCanExamine`),
// else null. The text lives until the next call.
const char* GetTalkLabel(Vector3 direction, Handle hTarget, Handle hSender);
// The examinable object ahead: the hero faces it and its label is asked for; null when none.
const char* TryTalk(PlayerWork& work, GameRun& run, Handle hSender);
// The hero turns to the object's position.
void FaceObject(PlayerWork& work, Handle hTarget);
// The liftable ahead (category 2, else a pushable of category 3 that agrees to the lift probe):
// 0 none or refused, 1 lifted, 2 a heavy one (its flags' bit 0). The object becomes the held
// object.
int TryLift(PlayerWork& work, GameRun& run, Handle hSender);

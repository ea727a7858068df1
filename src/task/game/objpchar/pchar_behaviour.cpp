/*
 * Defines the static behaviour objects that the hero's state processes read, and the operations
 * that tune them. These set the jumps' starting upward speeds, the side flip's aim and phase, the
 * attack's steering and swing target, the combo windows and the walk-in lengths. Most operations
 * read the shared hero record through s_pPlayerWork and the frame's input through GetSystemCore.
 * Aim, the two Strike methods and SendSwing also exchange messages with other tasks. Each object
 * keeps its own fields (fUpSpeed, vToAim, fPhase, vTarget, bQueued) between the calls of whichever
 * state uses it.
 */
#include "task/game/objpchar/pchar_behaviour.h"

#include "orvcore.h"
#include "orvcore_direction.h"
#include "system/sound/sound_calls.h"
#include "system/tools/geometry_vector.h"
#include "task/game/lockon_target.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_camera.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_heading.h"
#include "task/game/objpchar/pchar_holders.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/task_equipitem.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

// Exactly one instance per class, declared extern in the header, so every state that uses an
// object sees the same fields.
JumpBehaviour1 s_cJumpBehaviour1;
JumpBehaviour2 s_cJumpBehaviour2;
JumpBehaviour3 s_cJumpBehaviour3;
JumpBehaviour4 s_cJumpBehaviour4;
JumpBehaviour5 s_cJumpBehaviour5;
JumpBehaviour6 s_cJumpBehaviour6;
ItemUseBehaviour1 s_cItemUseBehaviour1;
ItemUseBehaviour2 s_cItemUseBehaviour2;
CarryBehaviour1 s_cCarryBehaviour1;
CarryBehaviour2 s_cCarryBehaviour2;
FrontFlipBehaviour1 s_cFrontFlipBehaviour1;
FrontFlipBehaviour2 s_cFrontFlipBehaviour2;
BackFlipBehaviour1 s_cBackFlipBehaviour1;
BackFlipBehaviour2 s_cBackFlipBehaviour2;
SideFlipBehaviourRight s_cSideFlipBehaviourRight;
SideFlipBehaviourLeft s_cSideFlipBehaviourLeft;
AttackBehaviour1 s_cAttackBehaviour1;
AttackBehaviour2 s_cAttackBehaviour2;
AttackComboWindow1 s_cAttackComboWindow1;
AttackComboWindow2 s_cAttackComboWindow2;
AttackComboWindow3 s_cAttackComboWindow3;
AttackComboWindow4 s_cAttackComboWindow4;
WalkInBehaviour1 s_cWalkInBehaviour1;
WalkInBehaviour2 s_cWalkInBehaviour2;

namespace {
constexpr int SOUND_JUMP = 35;
// Frames of the side-flip motion; Advance turns them into phases with MotionPhaseOfFrame measured
// on MOTION_SOKUTEN_L.
constexpr int SIDEFLIP_END_FRAME = 50;
constexpr int SIDEFLIP_AGAIN_FRAME = 10;

// The hero's horizontal facing, unit.
Vector3 Facing(const PlayerWork& work) { return Normalized(Vector3{work.vDir.x, 0.0f, work.vDir.z}); }

// Sends only when the sword handle is set and its task is enabled; the message carries the address
// of the caller's target vector.
void SendSwing(const Vector3& target, Handle hSender) {
    const Handle hSword = s_pPlayerWork->hSword;
    if (!hSword.IsNull() && PG::EnableTaskHandle(hSword)) MsgSwingStart.Send(hSword, &target, hSender);
}
}  // namespace

void JumpBehaviour1::Begin(const MoveProcResult&) { fUpSpeed = 0.14f; }
void JumpBehaviour2::Begin(const MoveProcResult& chk) {
    // The start speed follows the height left to climb. For example, fHeight 1.2 with a probe at y
    // 1.0 gives 0.2, which is below 0.5, so 0.21; a gap of 0.5 or more gives 0.28.
    fUpSpeed = chk.cFDat_.fHeight - chk.vProbe.y < 0.5f ? 0.21f : 0.28f;
}
void JumpBehaviour3::Begin(const MoveProcResult&) {
    // Jumps 3 to 5 play the jump sound; jumps 1, 2 and 6 start silently.
    PlaySe(SOUND_JUMP, 0);
    fUpSpeed = 0.28f;
}
void JumpBehaviour4::Begin(const MoveProcResult&) {
    PlaySe(SOUND_JUMP, 0);
    fUpSpeed = 0.21f;
}
void JumpBehaviour5::Begin(const MoveProcResult&) {
    PlaySe(SOUND_JUMP, 0);
    fUpSpeed = 0.07f;
}
void JumpBehaviour6::Begin(const MoveProcResult&) { fUpSpeed = 0.28f; }

int ItemUseBehaviour1::IsActive() const { return IsLookWorkActive(); }
int ItemUseBehaviour2::IsActive() const { return IsTelescopeWorkActive(); }

void SideFlipBehaviour::Aim(Handle hTarget, Handle hSender) {
    // If the target returns no position, the previous vAim stays, and the distance and direction
    // are measured to that old point.
    if (const Vector3* position = MsgGetPosition.Send(hTarget, hSender)) vAim = *position;
    const PlayerWork& work = *s_pPlayerWork;
    fDistance = Length3(vAim - work.vPos);
    // A target at his own point (or straight above him) keeps the aim he had, his facing at first.
    const bool aimed = vToAim.x != 0.0f || vToAim.z != 0.0f;
    vToAim = AimDirection(work.vPos, vAim, aimed ? vToAim : DirectionFromYaw(work.fYaw));
}

// Only the horizontal part of vToAim goes into the yaw; its y part is ignored.
float SideFlipBehaviour::GetYaw() const { return YawOfDirection({vToAim.x, vToAim.z}); }

Vector3 SideFlipBehaviour::GetAimDirection() const { return {vToAim.x, 0.0f, vToAim.z}; }

// Once the phase passes frame 50's phase, the flip repeats only while run and the flip's direction
// are both held: the phase jumps back to frame 10's and 1 is returned. Otherwise the phase is
// clamped to frame 50's and 0 ends the flip.
int SideFlipBehaviour::Advance() {
    fPhase += 0.02f;
    if (fPhase <= MotionPhaseOfFrame(MOTION_SOKUTEN_L, SIDEFLIP_END_FRAME)) return 1;
    if (GetSystemCore().IsHeldRun() && IsFlipDirectionHeld()) {
        fPhase = MotionPhaseOfFrame(MOTION_SOKUTEN_L, SIDEFLIP_AGAIN_FRAME);
        return 1;
    }
    fPhase = MotionPhaseOfFrame(MOTION_SOKUTEN_L, SIDEFLIP_END_FRAME);
    return 0;
}

bool SideFlipBehaviourRight::IsFlipDirectionHeld() const { return GetSystemCore().IsHeldRight() != 0; }
bool SideFlipBehaviourLeft::IsFlipDirectionHeld() const { return GetSystemCore().IsHeldLeft() != 0; }
void SideFlipBehaviourRight::Pose(PlayerWork& work, const PlayerResources&) { PosePlayer(work, fPhase, MOTION_SOKUTEN_R); }
void SideFlipBehaviourLeft::Pose(PlayerWork& work, const PlayerResources&) { PosePlayer(work, fPhase, MOTION_SOKUTEN_L); }

void AttackBehaviour1::Steer() {
    // Turns the move direction with 0.12 only when CameraRelativeDirection reports input; without
    // input the direction stays.
    if (CameraRelativeDirection(s_cDirections)) TurnMoveDirection(s_cMoveProcResult, s_cDirections, 0.12f);
}

void AttackBehaviour1::Strike(Handle hSender) {
    const PlayerWork& work = *s_pPlayerWork;
    // The target lies 10 units ahead along the flat facing and at the hero's own height, so this
    // swing never aims up or down.
    vTarget = work.vPos + Facing(work) * 10.0f;
    vTarget.y = work.vPos.y;
    SendSwing(vTarget, hSender);
}

void AttackBehaviour2::Steer() {
    // Unlike AttackBehaviour1, uses the keep-yaw turn, so the move direction changes while the
    // hero's yaw is kept.
    if (CameraRelativeDirection(s_cDirections)) TurnMoveDirectionKeepYaw(s_cMoveProcResult, s_cDirections, 1.5707964f);
}

void AttackBehaviour2::Strike(Handle hSender) {
    const PlayerWork& work = *s_pPlayerWork;
    // Aims at the live lock-on target. With no target, or no position from it, the target is 100
    // units along vDir, which, unlike Facing, keeps its y part.
    const Handle hTarget = LiveLockOnTarget();
    const Vector3* position = !hTarget.IsNull() ? MsgGetPosition.Send(hTarget, hSender) : nullptr;
    vTarget = position != nullptr ? *position : work.vPos + work.vDir * 100.0f;
    SendSwing(vTarget, hSender);
}

int AttackComboWindow::Check(float phase) {
    // Past the stage's closing frame the window is shut and returns 0 without reading input. Until
    // then an attack press sets bQueued, which stays set until Reset.
    if (phase > MotionPhaseOfFrame(MOTION_ATTACK5, ClosingFrame())) return 0;
    if (GetSystemCore().IsTriggeredAttack()) bQueued = 1;
    return 1;
}

// The counter is shared by the whole state, so walk-in 1 reports done from count 21 on and walk-in
// 2 from count 5 on.
int WalkInBehaviour1::IsDone() const { return s_nStateCounter > 20; }
int WalkInBehaviour2::IsDone() const { return s_nStateCounter > 4; }

// The sword attack: a combo of up to three cuts on the motion "attack5", advanced 0.02 a frame
// (50 frames for the whole motion). A press of attack before a combo window closes (frames 20, 40
// and 80) carries the cut on past it; without one the attack ends there. The hero lunges 0.16 a
// frame in three stretches of the motion; the sword is told when the swing starts and ends, when
// to sound and when the cut is strong.
#include "orvcore_random.h"
#include "system/sound/sound_calls.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_behaviour.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_fight.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_holders.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/task_equipitem.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr float ATTACK_PHASE_STEP = 0.02f;
constexpr float LUNGE_SPEED = 0.16f;
// The lunges: strictly between these motion frames.
constexpr int LUNGES[3][2] = {{20, 35}, {55, 70}, {80, 100}};
// The swing cues' motion frames; the first strikes, the last is always strong.
constexpr int CUE_FRAMES[4] = {10, 25, 55, 80};

AttackComboWindow* const kComboWindows[4] = {&s_cAttackComboWindow1, &s_cAttackComboWindow2,
                                             &s_cAttackComboWindow3, &s_cAttackComboWindow4};

int s_nComboIndex = 0;
AttackComboWindow* s_pComboWindow = nullptr;
int s_bCueDone[4] = {};

AttackBehaviour& Behaviour(Handle self) { return *static_cast<AttackBehaviour*>(PG::GetTaskParam(self)); }
float Phase(int frame) { return MotionPhaseOfFrame(MOTION_ATTACK5, frame); }

bool IsLunging(float phase) {
    for (const auto& l : LUNGES)
        if (phase > Phase(l[0]) && phase < Phase(l[1])) return true;
    return false;
}

void Cue(int i, Handle self) {
    const Handle hSword = s_pPlayerWork->hSword;
    if (i == 0) Behaviour(self).Strike(self);
    SendEquipmentCommand(hSword, SWORD_SWING_SOUND, self);
    if (i == 3) SendEquipmentCommand(hSword, SWORD_STRONG, self);
    PlaySe(RandomBelow(2) != 0 ? SOUND_CUT_A : SOUND_CUT_B, 0);
}

void AttackEnter(Handle self) {
    s_fMotionPhase = 0.0f;
    s_nStateCounter = 0;
    for (int& done : s_bCueDone) done = 0;
    s_nComboIndex = 0;
    s_pComboWindow = kComboWindows[0];
    s_pComboWindow->Reset();
    if ((s_pPlayerWork->nStatus & PLAYER_STATUS_POWERUP) != 0) SendEquipmentCommand(s_pPlayerWork->hSword, SWORD_STRONG, self);
    EquipReadyTimers::DrawSword();
}

void AttackLeave(Handle self) {
    const Handle hSword = s_pPlayerWork->hSword;
    if (!hSword.IsNull() && PG::EnableTaskHandle(hSword)) MsgSwingEnd.Send(hSword, self);
}

void AttackFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    DamageStep(0);
    if (IsTouchingSolid(work)) work.vPos = record.vStartPos;
    record.LoadFromPcb(work, *s_pGameRun);
    if (s_pComboWindow->Check(s_fMotionPhase) == 0) Behaviour(self).Steer();
    if (IsLunging(s_fMotionPhase)) {
        record.fSpeed = LUNGE_SPEED;
        MoveWalking(record, *s_pGameRun);
    }
    record.StoreToPcb(work, *s_pGameRun, 1);
    if (s_pComboWindow->Check(s_fMotionPhase) == 0) {
        if (s_pComboWindow->bQueued == 0) {
            RaiseEvent(EVENT_END);
            return;
        }
        if (s_nComboIndex < 3) ++s_nComboIndex;
        s_pComboWindow = kComboWindows[s_nComboIndex];
        s_pComboWindow->Reset();
    }
    s_fMotionPhase += ATTACK_PHASE_STEP;
    if (s_fMotionPhase > 1.0f) {
        s_fMotionPhase = 1.0f;
        RaiseEvent(EVENT_END);
    }
    for (int i = 0; i < 4; ++i) {
        if (s_bCueDone[i] != 0 || s_fMotionPhase <= Phase(CUE_FRAMES[i])) continue;
        s_bCueDone[i] = 1;
        Cue(i, self);
    }
    PlacePlayerModel(work);
    PosePlayer(work, s_fMotionPhase, MOTION_ATTACK5);
    FootstepEffects(work, record, *s_pGameRun, s_nStateCounter, 0);
    EquipReadyTimers::Tick(1);
}

void AttackEvent(StateEvent& event, Handle) { SplashIntoDeepWater(event); }

}  // namespace

Param PlayerStateAttack(Handle self) {
    static const PlayerStateCalls calls{&AttackEnter, &AttackLeave, &AttackFrame, &AttackEvent, nullptr};
    return AnswerPlayerState(self, calls);
}

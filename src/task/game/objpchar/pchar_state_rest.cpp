// The hero's states beside locomotion and combat: charging the magic spell (power-up), drinking a
// bottle, pushing an object and resting (sitting down, lying down, sleeping, getting up).
#include "orvcore.h"
#include "fieldsystem/fieldservice.h"
#include "system/control/systemcore_input.h"
#include "system/sound/sound_calls.h"
#include "task/game/effect_light.h"
#include "task/game/effect_spark.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_magic.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_camera.h"
#include "task/game/task_effect.h"
#include "typesafeprocess/p_system/pools.h"

// Light made when the power-up starts, with -1 as its last argument; only PowerUpLeave sends it a
// message and nulls the handle.
Handle s_hPowerLight;
// Stage of the rest, 0 to 4 in the order of the REST_STAGE constants.
int s_nRestStage = 0;

namespace {

constexpr float PHASE_STEP = 0.02f;
// Frames of the loop shared by the charge, which loops between them, and the push, which restarts
// at frame 10.
constexpr int LOOP_FIRST_FRAME = 10, LOOP_LAST_FRAME = 20;
constexpr int SOUND_POWERUP = 32, SOUND_PUSH = 34;
// PowerUpTint puts an alpha byte above the low 24 bits of this value.
constexpr std::uint32_t POWERUP_TINT = 0x00FFFF00;
constexpr std::uint32_t POWERUP_LIGHT = 0xFF00FF00, DRINK_LIGHT = 0xFF00FFFF;
// The charge casts once its counter passes 60; the drink ends after 60 frames, while its light is
// made for 90.
constexpr int POWERUP_CAST_FRAMES = 60, DRINK_FRAMES = 60, DRINK_LIGHT_FRAMES = 90;
// A TASKMSG_NUMBER message with this value ends the drink before its 60 frames.
constexpr int DRINK_END_COMMAND = 99;
constexpr float PUSH_SPEED = 0.055f;
constexpr int PUSH_FRAMES = 30, PUSH_VIBRATION = 1000, PUSH_VIBRATION_FRAMES = 60;
constexpr int REST_STAGE_SIT_DOWN = 0, REST_STAGE_SIT = 1, REST_STAGE_LIE_DOWN = 2, REST_STAGE_ASLEEP = 3,
              REST_STAGE_GET_UP = 4;
// Sitting down stops at frame 80 of MOTION_YASUMU; the seated hero lies down after 90 frames;
// asleep, a mark appears every 20 counts.
constexpr int REST_SIT_FRAME = 80, REST_SIT_FRAMES = 90, SLEEP_MARK_FRAMES = 20, SLEEP_MARK_TYPE = 2;
// Getting up runs the motion backwards at 0.04 per frame, twice the 0.02 of sitting and lying
// down.
constexpr float REST_GET_UP_STEP = 0.04f;

void SetTint(std::uint32_t colour, bool enable) { SetPlayerColour(*s_pPlayerWork, colour, enable); }

// The charge's pose loops between frames 10 and 20 of its motion.
void AdvanceChargePhase() {
    s_fMotionPhase += PHASE_STEP;
    // Once the phase passes frame 20's phase it jumps back to frame 10's, so after the first pass
    // only frames 10 to 20 repeat.
    if (s_fMotionPhase > MotionPhaseOfFrame(MOTION_POWERUP, LOOP_LAST_FRAME))
        s_fMotionPhase = MotionPhaseOfFrame(MOTION_POWERUP, LOOP_FIRST_FRAME);
}

void PoseCharging(PlayerWork& work) {
    PosePlayer(work, s_fMotionPhase, MOTION_POWERUP);
    PlacePlayerModel(work);
}

void PowerUpEnter(Handle) {
    const Vector3 p = s_pPlayerWork->vPos;
    s_nStateCounter = 0;
    s_fMotionPhase = 0.0f;
    PlaySe(SOUND_POWERUP, 0);
    SetTint(POWERUP_TINT, true);
    // The light's handle is kept so that PowerUpLeave can remove it.
    s_hPowerLight = CreateColorLight(p.x, p.y, p.z, POWERUP_LIGHT, -1);
}

void PowerUpLeave(Handle self) {
    SetTint(0xFFFFFF00, false);
    GetSystemCore().soundSystem.StopSoundSlot(SOUND_POWERUP);
    // The message goes only to a light whose handle is still valid; nulling the handle afterwards
    // makes a second leave do nothing.
    if (!s_hPowerLight.IsNull() && PG::EnableTaskHandle(s_hPowerLight))
        PG::SendTaskMessage(s_hPowerLight, TASKMSG_NUMBER, 0, self);
    s_hPowerLight = Handle();
}

void PowerUpFrame(Handle self) {
    PlayerWork& work = *s_pPlayerWork;
    ++s_nStateCounter;
    // Damage is tested before the bump, so a hit wins over touching a solid; an answer of 2 from
    // ApplyDamage means big damage.
    if (DamageTest(work, s_cMoveProcResult, 0) != 0) {
        const int answer = ApplyDamage(work, s_cMoveProcResult, s_pGameData, s_pGameDataField, *s_pGameRun);
        RaiseEvent(answer == 2 ? EVENT_BIGDAMAGE : EVENT_DAMAGE);
        return;
    }
    if (IsTouchingSolid(work)) {
        RaiseEvent(EVENT_BUMP);
        return;
    }
    // The counter drives the tint's alpha; see PowerUpTint for worked values.
    SetTint(PowerUpTint(s_nStateCounter), true);
    // On the 61st frame the spell is cast, the end event raised and a spark burst made half a unit
    // above the feet, without posing that frame.
    if (s_nStateCounter > POWERUP_CAST_FRAMES) {
        CastMagic(work, s_pGameData, s_pGameDataField, self);
        RaiseEvent(EVENT_END);
        CreateSparkBurst(work.vPos.x, work.vPos.y + 0.5f, work.vPos.z, 16, 0.8f, 60, 0, 255, 0, 1, 1);
        return;
    }
    AdvanceChargePhase();
    PoseCharging(work);
    RippleStep(work);
    EquipReadyTimers::Tick(2);
}

void DrinkEnter(Handle) {
    const Vector3 p = s_pPlayerWork->vPos;
    s_nStateCounter = 0;
    s_fMotionPhase = 0.0f;
    // The light's handle is not kept, so it runs out after its 90 frames on its own even when the
    // drink ends earlier.
    CreateColorLight(p.x, p.y, p.z, DRINK_LIGHT, DRINK_LIGHT_FRAMES);
}

void DrinkFrame(Handle) {
    if (++s_nStateCounter > DRINK_FRAMES) {
        RaiseEvent(EVENT_END);
        return;
    }
    AdvanceChargePhase();
    PoseCharging(*s_pPlayerWork);
    EquipReadyTimers::Tick(2);
}

void DrinkCommand(int message, int value, Handle) {
    if (message == TASKMSG_NUMBER && value == DRINK_END_COMMAND) RaiseEvent(EVENT_END);
}

// The start position is saved so that PushFrame can put the hero back on it while a solid is
// touched.
void PushEnter(Handle) {
    s_cMoveProcResult.SaveStart(*s_pPlayerWork);
    s_nStateCounter = 0;
    s_fMotionPhase = 0.0f;
    GetPlayerCameraRequest().RequestBack(false);
    StartVibration(0, PUSH_VIBRATION, PUSH_VIBRATION_FRAMES);
    PlaySe(SOUND_PUSH, 0);
}

void PushLeave(Handle) { StopVibration(); }

void PushFrame(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    MoveRecord& record = s_cMoveProcResult;
    ++s_nStateCounter;
    // Touching a solid puts the hero back on the start position each frame; the counter still
    // runs, so the push still ends after 30 frames.
    if (IsTouchingSolid(work)) work.vPos = record.vStartPos;
    if (s_nStateCounter > PUSH_FRAMES) {
        RaiseEvent(EVENT_END);
        return;
    }
    s_fMotionPhase += PHASE_STEP;
    // The push plays its motion through to 1.0 and then restarts from frame 10's phase.
    if (s_fMotionPhase > 1.0f) s_fMotionPhase = MotionPhaseOfFrame(MOTION_PUSH, LOOP_FIRST_FRAME);
    WalkAlongFacingStep(PUSH_SPEED, MOTION_PUSH);  // along the facing PushAhead set toward the object
}

void RestEnter(Handle) {
    s_fMotionPhase = 0.0f;
    s_nStateCounter = 0;
    s_nRestStage = REST_STAGE_SIT_DOWN;
    RestFlags::Clear();
    s_cMoveProcResult.SaveStart(*s_pPlayerWork);
}

void RestLeave(Handle) { RestFlags::ClearAgain(); }

// The counter is advanced only here while asleep; being zeroed when the hero lies down, the first
// mark comes 20 asleep frames later.
void SleepMarkStep(const PlayerWork& work) {
    if (++s_nStateCounter % SLEEP_MARK_FRAMES != 0) return;
    // The mark sits half a direction length behind the hero and half a unit above his feet.
    const Vector3 p = work.vPos - 0.5f * work.vDir;
    CreateMarkEffect(SLEEP_MARK_TYPE, p.x, p.y + 0.5f, p.z);
}

void RestStep(PlayerWork& work) {
    switch (s_nRestStage) {
        // The phase rises by 0.02 a frame and clamps at frame 80's phase, where the sitting stage
        // holds it.
        case REST_STAGE_SIT_DOWN: {
            const float seated = MotionPhaseOfFrame(MOTION_YASUMU, REST_SIT_FRAME);
            s_fMotionPhase += PHASE_STEP;
            if (s_fMotionPhase > seated) {
                s_fMotionPhase = seated;
                s_nRestStage = REST_STAGE_SIT;
            }
            break;
        }
        case REST_STAGE_SIT:
            if (++s_nStateCounter > REST_SIT_FRAMES) {
                s_nStateCounter = 0;
                s_nRestStage = REST_STAGE_LIE_DOWN;
            }
            // Tested after the timer, so moving on the 91st frame gets the hero up instead of
            // lying down.
            if (IsEvent_Move() != 0) s_nRestStage = REST_STAGE_GET_UP;
            break;
        case REST_STAGE_LIE_DOWN:
            s_fMotionPhase += PHASE_STEP;
            // Lying down runs from frame 80's phase to the end of the motion and clamps at 1.0 for
            // the sleep.
            if (s_fMotionPhase > 1.0f) {
                s_fMotionPhase = 1.0f;
                s_nRestStage = REST_STAGE_ASLEEP;
            }
            break;
        case REST_STAGE_ASLEEP:
            RestFlags::Toggle();
            if (IsEvent_Move() != 0) s_nRestStage = REST_STAGE_GET_UP;
            SleepMarkStep(work);
            break;
        // Getting up reverses from where the phase stands, 1.0 when asleep or frame 80's phase
        // when sitting, and ends the rest when it falls below 0.
        default:
            s_fMotionPhase -= REST_GET_UP_STEP;
            if (s_fMotionPhase < 0.0f) {
                s_fMotionPhase = 0.0f;
                RaiseEvent(EVENT_END);
            }
            break;
    }
}

void RestFrame(Handle) {
    PlayerWork& work = *s_pPlayerWork;
    // Any damage ends the rest at once, whatever ApplyDamage answers.
    if (DamageTest(work, s_cMoveProcResult, 0) != 0) {
        ApplyDamage(work, s_cMoveProcResult, s_pGameData, s_pGameDataField, *s_pGameRun);
        RaiseEvent(EVENT_END);
        return;
    }
    RestStep(work);
    PosePlayer(work, s_fMotionPhase, MOTION_YASUMU);
    PlacePlayerModel(work);
    EquipReadyTimers::Tick(2);
}

}  // namespace

// Only the low byte of 15300 / frames counts: 60 frames give 255 and alpha 0, 61 give 250 and
// alpha 5, 59 give 259, masked to 3, and alpha 252; zero or negative frames give alpha 255.
std::uint32_t PowerUpTint(int frames) {
    const int quotient = frames > 0 ? 15300 / frames : 0;
    const std::uint32_t alpha = 255u - (static_cast<std::uint32_t>(quotient) & 0xFFu);
    return alpha << 24 | POWERUP_TINT;
}

// The power-up has no event or command handler, so every event is answered as the table's default
// does.
Param PlayerStatePowerUp(Handle self) {
    static const PlayerStateCalls calls{&PowerUpEnter, &PowerUpLeave, &PowerUpFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateDrink(Handle self) {
    // Only the drink handles a command, through the fifth slot.
    static const PlayerStateCalls calls{&DrinkEnter, nullptr, &DrinkFrame, nullptr, &DrinkCommand};
    return AnswerPlayerState(self, calls);
}

Param PlayerStatePush(Handle self) {
    static const PlayerStateCalls calls{&PushEnter, &PushLeave, &PushFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

Param PlayerStateRest(Handle self) {
    static const PlayerStateCalls calls{&RestEnter, &RestLeave, &RestFrame, nullptr, nullptr};
    return AnswerPlayerState(self, calls);
}

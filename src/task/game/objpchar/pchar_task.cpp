/*
 * Answers the hero's object-protocol messages from the single shared PlayerWork and runs his
 * per-frame chores: firing the event sphere at his feet, telling the space entries he stands in,
 * pulsing the examine mark and updating the debug text. Vector and mesh replies point into
 * file-static storage, so each stays valid only until the next reply of that kind. The input task
 * runs on its own each frame to detect a double tap of up and blink the hero.
 * ResetPlayerTaskCounters and IsDoubleTapUp let other code use the same counters.
 */
#include "task/game/objpchar/pchar_task.h"

#include "common/report.h"
#include "orvcore.h"
#include "spacesystem/spaceentry.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/spellcasting/spellname.h"
#include "system/tools/geometry_vector.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_body.h"
#include "task/game/objpchar/pchar_face.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/sub_camera.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_holders.h"
#include "task/game/objpchar/pchar_magic.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_objprobe.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/task_effect.h"
#include "task/game/task_option.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

TypedMessage<void, MeshSprite*> MsgGetModelSprite;
TypedMessage<void, const ModelMeshRecord*> MsgGetModelMesh;

namespace {

// Height of the eye above the hero's position, picked by EyeHeight from the equipped mask: masks 2
// and 3 have their own heights and every other mask uses this one.
constexpr float EYE_HEIGHT = 0.8f;
constexpr float EYE_HEIGHT_MASK2 = 1.7f;
constexpr float EYE_HEIGHT_MASK3 = 1.0f;
// Flag bits of an event sphere as read by RunEventSpheres: async starts the label as a task of its
// own, on-run and on-sleep hold it back until the run latch or the rest pulse is set, and off
// suppresses it.
constexpr std::uint32_t SPHERE_ASYNC = 1u << 0;
constexpr std::uint32_t SPHERE_ON_RUN = 1u << 1;
constexpr std::uint32_t SPHERE_ON_SLEEP = 1u << 2;
constexpr std::uint32_t SPHERE_OFF = 1u << 31;
constexpr float MARK_RAISE = 1.25f;
constexpr int EXAMINE_MARK_TYPE = 1;

// Answer overwrites this for every position, head or direction query, so a caller must copy the
// vector before it sends the next such query.
Vector3 s_vAnswer;  // the vector replies
ModelMeshRecord s_cMeshAnswer;
int s_nExamineCounter = 0;
// Double-tap state: the tap is armed by a first press of up, the counter holds the frames since
// that press, and the double-tap flag is set by a second press inside the window.
int s_bTapArmed = 0;
int s_nTapCounter = 0;
int s_bDoubleTap = 0;

const Vector3* Answer(Vector3 v) {
    s_vAnswer = v;
    return &s_vAnswer;
}

float EyeHeight() {
    // With no game data the mask counts as none, so the default height is used.
    const std::uint8_t mask = s_pGameData != nullptr ? s_pGameData->status.mask.equip : OUTFIT_EQUIP_NONE;
    if (mask == 2) return EYE_HEIGHT_MASK2;
    if (mask == 3) return EYE_HEIGHT_MASK3;
    return EYE_HEIGHT;
}

void SetVisible(int shown) {
    // Any nonzero value is turned into 1 before the player is shown.
    if (s_pPlayerWork != nullptr) SetPlayerVisible(*s_pPlayerWork, shown != 0 ? 1 : 0);
}

// A pick-up: its sound and the request to the game data, sent as the hero.
void PickUp(int code, Handle self) {
    struct Gain {
        int code, sound;
        TypedMessage<int, void>* request;
        int amount;
    };
    // For example, PICKUP_HEART plays SOUND_PICKUP_HEART and sends MsgAddLife with 2. An unknown
    // code plays nothing, and without a game-data field the sound still plays but nothing is
    // added.
    static const Gain kGains[] = {
        {PICKUP_HEART, SOUND_PICKUP_HEART, &MsgAddLife, 2},       {PICKUP_GOLD, SOUND_PICKUP_GOLD, &MsgAddGold, 1},
        {PICKUP_MAGIC, SOUND_PICKUP_ITEM, &MsgAddMagic, 1},       {PICKUP_BOMB, SOUND_PICKUP_ITEM, &MsgAddBombs, 1},
        {PICKUP_HEART_CONTAINER, SOUND_PICKUP_CONTAINER, &MsgAddMaxLife, 2},
    };
    for (const Gain& gain : kGains) {
        if (gain.code != code) continue;
        PlaySe(gain.sound, 0);
        if (s_pGameDataField != nullptr) gain.request->Send(s_pGameDataField->GetTaskHandle(), gain.amount, self);
        return;
    }
}

// 777: 0 and 1 switch the colour override, 2 takes the camera's directions again (these answer
// 1); 3 to 5 bind a character option to the hero, the silhouette, the planar shadow, the blob
// shadow (these answer 0).
Param Command777(int value) {
    PlayerWork& work = *s_pPlayerWork;
    switch (value) {
        case 0:
        case 1:
            SetColorOverride(work, value);
            return 1;
        case 2:
            CameraRelativeDirection(s_cDirections);
            PlacePlayerModel(work);
            return 1;
        case 3:
            CreateSilhouetteOption(work.hTask);
            return 0;
        case 4:
            CreatePlanarShadowOption(work.hTask);
            return 0;
        case 5:
            CreateShadowOption(work.hTask, PLAYER_SHADOW_SIZE);
            return 0;
        default:
            VM_ASSERT(!"777");
            return 0;
    }
}

// The first event sphere that answers the feet fires unless it waits for a run press, for the
// hero falling asleep, or is off.
void RunEventSpheres(PlayerWork& work, Handle self) {
    GameRun& run = *s_pGameRun;
    SpaceEntry* sphere = run.GetSpaceSystem().FindAnsweringEntry(work.vPos.x, work.vPos.y, work.vPos.z, 6, 0);
    if (sphere == nullptr) return;
    const Handle hSphere = sphere->hOwner;
    const char* label = MsgGetLabel.Send(hSphere, self);
    const std::uint32_t flags = static_cast<std::uint32_t>(MsgGetFlags.Send(hSphere, self));
    // Only the first answering entry is looked at, so when it is held back no other sphere is
    // tried. For example, flags ON_RUN|ASYNC do nothing while s_nRunLatch is 0; once the latch is
    // set, the label starts as its own task.
    if (((flags & SPHERE_ON_RUN) != 0 && s_nRunLatch == 0) || ((flags & SPHERE_ON_SLEEP) != 0 && s_bRestPulse == 0) ||
        (flags & SPHERE_OFF) != 0 || label == nullptr)
        return;
    if ((flags & SPHERE_ASYNC) != 0) {
        StartStageLabelTask(run.stage, label);
    } else {
        RunStageLabel(run.stage, label);
    }
}

// While something ahead can be examined or lifted, its mark pulses above it: on the first frame
// it is found and every EXAMINE_MARK_FRAMES after.
void ExamineMarkStep(const PlayerWork& work) {
    const SpaceEntry* found = FindExaminable(*s_pGameRun, work.vPos, work.vDir);
    if (found == nullptr) {
        s_nExamineCounter = 0;
        return;
    }
    // The counter is 0 when the target is first found, so the mark shows at once and then at
    // counts 30, 60 and so on. Losing the target resets the counter, so the next find marks again
    // straight away.
    if (s_nExamineCounter % EXAMINE_MARK_FRAMES == 0) {
        const Vector3 c = found->GetPosition();
        CreateMarkEffect(EXAMINE_MARK_TYPE, c.x, c.y + MARK_RAISE, c.z);
    }
    ++s_nExamineCounter;
}

void PlayerFrame(Handle self) {
    if (s_pPlayerWork == nullptr || s_pGameRun == nullptr) return;
    PlayerWork& work = *s_pPlayerWork;
    // The frame flags are cleared before the spheres run, so each frame's flags come only from
    // that frame.
    work.nFrameFlags = 0;
    RunEventSpheres(work, self);
    if (s_pPlayerWork == nullptr) return;  // a label may have ended the map
    // Runs after the spheres, and only if the map survived them; every entry containing the feet
    // gets the hero's task handle.
    s_pGameRun->GetSpaceSystem().SendToEntriesAtPoint(work.vPos.x, work.vPos.y, work.vPos.z, work.hTask);
    ExamineMarkStep(work);
    s_cDebugText.Update(work);
}

Param AnswerSpell(const SpellParam& spell) {
    // Spell 200 reads the first bytes of the spell's word as an int for the debug text.
    if (spell.spell == 200) s_cDebugText.Show(*reinterpret_cast<const int*>(spell.word));
    if (spell.spell == 65) RequestSword();
    if (spell.spell == 66) RequestShield();
    if (spell.spell == 67) RequestMask();
    return 0;
}

}  // namespace

void ResetPlayerTaskCounters() {
    s_nExamineCounter = 0;
    s_bTapArmed = 0;
    s_nTapCounter = 0;
    s_bDoubleTap = 0;
}

bool IsDoubleTapUp() { return s_bDoubleTap != 0; }

Param PlayerTask(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        PlayerFrame(self);
        return 0;
    }
    // The name query is answered before the work check, so it still works when no hero exists.
    if (type == MsgIsName.GetId()) {
        const char* name = MsgIsName.FromParam(message);
        return name != nullptr && SpellNameEquals(PLAYER_TASK_NAME, name) ? 1 : 0;
    }
    if (s_pPlayerWork == nullptr) {
        VM_ASSERT(!"Invalid State");
        return -1;
    }
    PlayerWork& work = *s_pPlayerWork;
    if (type == MsgGetSector.GetId()) return MsgGetSector.ToParam(work.pSector);
    if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(Answer(work.vPos));
    if (type == MsgGetHeadPosition.GetId()) return MsgGetHeadPosition.ToParam(Answer(GetHeadPosition(work)));
    if (type == MsgGetDirection.GetId()) return MsgGetDirection.ToParam(Answer(work.vDir));
    if (type == MsgSetDirection.GetId()) {
        if (const Vector3* d = MsgSetDirection.FromParam(message)) work.vDir = *d;
        return 0;
    }
    if (type == MsgGetPitch.GetId()) return MsgGetPitch.ToParam(work.fPitch);
    if (type == MsgSetPitch.GetId()) {
        work.fPitch = MsgSetPitch.FromParam(message);
        return 0;
    }
    if (type == MsgGetYaw.GetId()) return MsgGetYaw.ToParam(work.fYaw);
    if (type == MsgSetYaw.GetId()) {
        // Setting the yaw also rebuilds vDir, but MsgSetDirection does not update fYaw, so the two
        // can disagree after a direction is set.
        work.fYaw = MsgSetYaw.FromParam(message);
        work.vDir = DirectionFromYaw(work.fYaw);
        return 0;
    }
    // Only the eye-height key has a value here; any other key answers 0.
    if (type == MsgGetValue.GetId())
        return MsgGetValue.ToParam(MsgGetValue.FromParam(message) == VALUE_EYE_HEIGHT ? EyeHeight() : 0.0f);
    if (type == MsgSetVisible.GetId()) {
        SetVisible(MsgSetVisible.FromParam(message));
        return 0;
    }
    if (type == MsgIsVisible.GetId()) return IsPlayerVisible(work);
    if (type == MsgGetFlags.GetId()) return static_cast<Param>(work.nStatus);
    if (type == MsgSetColor.GetId()) {
        const ColorParam* colour = MsgSetColor.FromParam(message);
        if (work.pSpr != nullptr && colour != nullptr) {
            // Only the alpha of the request is read: a nonzero alpha turns the sprite colour on
            // and zero turns it off. The colour value written is the same constant either way.
            work.pSpr->rec.colour = 0x96FF0000;
            if (colour->a != 0.0f) {
                work.pSpr->rec.attribute |= ATR_ENABLE_COLOR;
            } else {
                work.pSpr->rec.attribute &= ~ATR_ENABLE_COLOR;
            }
        }
        return 0;
    }
    if (type == MsgGetModelSprite.GetId()) return MsgGetModelSprite.ToParam(work.pSpr);
    if (type == MsgGetModelMesh.GetId()) {
        s_cMeshAnswer.hMesh = work.hMesh;
        // With no sprite, the mesh item answers 0.
        s_cMeshAnswer.nItem = work.pSpr != nullptr ? work.pSpr->rec.meshIndex : 0;
        return MsgGetModelMesh.ToParam(static_cast<const ModelMeshRecord*>(&s_cMeshAnswer));
    }
    if (type == MsgGetCameraRequest.GetId()) {
        CameraWorkRequest& request = GetPlayerCameraRequest();
        request.ground.Assign(s_cMoveProcResult.cGround);  // the ground the frame's move began on
        return MsgGetCameraRequest.ToParam(&request);
    }
    if (type == TASKMSG_NUMBER) {
        const Param value = message.GetParam1();
        // 0 hides the hero and 1 shows him; any other value is ignored.
        if (value == 0 || value == 1) SetVisible(static_cast<int>(value));
        return 0;
    }
    // Passed on to the hero's current state task, and its answer is returned unchanged.
    if (type == TASKMSG_NUMBER2) return PG::SendTaskMessage(work.hState, type, message.GetParam1(), message.GetParam2());
    if (type == 777) return Command777(static_cast<int>(message.GetParam1()));
    if (type == 778) {
        SetPlayerFace(work, static_cast<int>(message.GetParam1()));
        return 0;
    }
    if (type == MsgPickUp.GetId()) {
        PickUp(MsgPickUp.FromParam(message), self);
        return 0;
    }
    if (type == MsgRepeaterTick.GetId()) {
        // The damage blink, the magic flash and the poison tick, each taking its own code.
        const RepeaterTick* tick = MsgRepeaterTick.FromParam(message);
        // A missing tick or game run answers 1; otherwise the poison tick's result is the answer.
        if (tick == nullptr || s_pGameRun == nullptr) return 1;
        OnDamageBlink(*tick, work);
        OnMagicFlash(*tick, work);
        return OnPoisonTick(*tick, work, *s_pGameRun);
    }
    if (type == MsgSpell.GetId()) return AnswerSpell(*MsgSpell.FromParam(message));
    VM_ASSERT(!"Invalid State");
    return -1;
}

Param PlayerInputTask(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        s_bTapArmed = 0;
        s_nTapCounter = 0;
        s_bDoubleTap = 0;
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) {
        VM_ASSERT(!"Invalid State");
        return -1;
    }
    const SystemCore& core = GetSystemCore();
    // The double tap lasts only while up is held; letting go clears it.
    if (s_bDoubleTap != 0 && core.IsHeldUp() == 0) s_bDoubleTap = 0;
    if (s_bTapArmed != 0) {
        // The counter rises before the press is checked, so a press on the frame that disarms
        // still counts. For example, after arming at count 0, a press when the count reaches 31
        // still sets the double tap. A second press also disarms, so a third press starts a new
        // arm.
        if (++s_nTapCounter > DOUBLE_TAP_FRAMES) s_bTapArmed = 0;
        if (core.IsTriggeredUp()) {
            s_bTapArmed = 0;
            s_bDoubleTap = 1;
            s_nTapCounter = 0;
        }
    } else if (core.IsTriggeredUp()) {
        s_bTapArmed = 1;
        s_nTapCounter = 0;
    }
    // The blink runs every frame, whatever the tap state.
    if (s_pPlayerWork != nullptr) BlinkPlayer(*s_pPlayerWork);
    return 0;
}

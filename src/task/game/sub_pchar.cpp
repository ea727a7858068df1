#include "task/game/sub_pchar.h"

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/geometry_vector.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_face.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_task.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/task_option.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

PlayerPcb* s_pPlayerPcb = nullptr;
Handle s_hPlayerInputTask;
bool s_bReleasing = false;  // ReleasePlayer's own delete message is not a second release

constexpr unsigned PLAYER_SPELLS[] = {66, 65, 67, 200};
constexpr int PLAYER_GLOW_FLAG = 31;  // global flag: the hero is made with a glow circling him

// The master task: a delete message takes the hero apart and ends the task (the delete that
// ReleasePlayer itself sends is answered with nothing); `PlayerTask` answers every other message.
Param PlayerMasterTask(Handle self) {
    if (PG::GetTaskMessage(self).GetType() != MsgDelete.GetId()) return PlayerTask(self);
    if (s_bReleasing) return 0;
    ReleasePlayer();
    PG::KillTask(self);
    return 0;
}

}  // namespace

void CreatePlayer(float x, float y, float z, float angle, int flags) {
    GameRun& run = *s_pGameRun;
    PlayerPcb* pPcb = PlayerPcb::Create();
    VM_VERIFY(pPcb);
    const Handle hTask = PG::CreateTask(&PlayerMasterTask, PLAYER_TASK_PRIORITY, nullptr);
    s_pPlayerPcb = pPcb;
    s_pPlayerWork = pPcb->GetWork(hTask);
    s_hPlayerTask = hTask;
    PlayerWork& work = *s_pPlayerWork;
    s_hPlayerInputTask = PG::CreateTask(&PlayerInputTask, PLAYER_INPUT_TASK_PRIORITY, nullptr);
    work.hTask = hTask;

    GetGroundHeight(x, y, z, run.GetSpaceSystem());
    y = GetLastGroundData().fHeight;
    work.pSector = GetLastGroundSpace();
    work.cGround.Assign(GetLastGroundData());
    work.vPos = {x, y, z};
    work.vDir = DirectionFromYaw(angle);
    work.fYaw = angle;

    // The model first: the start state's entry and its first frame find him built.
    CreatePlayerView(work, work.vPos, work.vDir);
    CreatePlayerEquipment(work);
    StartPlayerFace(work);
    // A poison of the run goes on with the remaining ticks on a new map.
    if ((run.heroCondition & 1) != 0) StartPoison(work, run, 0);
    PlacePlayerModel(work);
    const StateDesc* initial = (flags & 1) != 0 ? &DescWalkIn2 : (flags & 2) != 0 ? &DescRestStart : &DescWalkIn1;
    work.hState = s_cStateSystem.Create(initial);

    work.cEntry.Attach(run.GetSpaceSystem().GetRoot(), 0, hTask, x, y, z, PLAYER_ENTRY_RADIUS);
    RegisterGameObject(work.entry, hTask);

    s_pPlayerField = CreateSpellField(run.spells, PLAYER_SPELL_FIELD_NAME, hTask);
    for (unsigned spell : PLAYER_SPELLS) AddSpellReceiver(run.spells, s_pPlayerField, spell, hTask);
    LinkSpellField(run.spells, nullptr, s_pPlayerField);

    CreateEquipmentTask();
    RunTriggerLatch::Clear();
    RestFlags::Clear();
    ResetPlayerTaskCounters();
    if (s_pGameData != nullptr && s_pGameData->gflg.Test(PLAYER_GLOW_FLAG)) CreateGlowOption(hTask);
    s_cDebugText.Create();
}

void ReleasePlayer() {
    if (s_pPlayerWork == nullptr || s_bReleasing) return;
    s_bReleasing = true;
    PlayerWork& work = *s_pPlayerWork;
    s_cDebugText.Release();
    DeleteGameObject(work.entry);
    if (work.cEntry.pSpace != nullptr) work.cEntry.Detach();
    KillEquipmentTask();
    // The state's leave step runs here and may still pose the model, end a swing or lower the
    // shield: the view and the equipment go only after it.
    s_cStateSystem.Release();
    ReleasePlayerView(work);
    DeletePlayerEquipment(work);
    // The input task and the spell field go with the hero: a later hero gets his own, and no spell
    // is delivered to a task that is gone.
    if (PG::EnableTaskHandle(s_hPlayerInputTask)) PG::KillTask(s_hPlayerInputTask);
    if (s_pGameRun != nullptr && s_pPlayerField != nullptr) RemoveSpellField(s_pGameRun->spells, s_pPlayerField);
    s_pPlayerField = nullptr;
    PlayerPcb::Destroy(s_pPlayerPcb);
    s_pPlayerPcb = nullptr;
    s_pPlayerWork = nullptr;
    s_bReleasing = false;
}

void ForgetPlayer() {
    s_pPlayerWork = nullptr;
    s_pPlayerPcb = nullptr;
    s_hPlayerTask = Handle();
    s_hPlayerInputTask = Handle();
    s_pGameRun = nullptr;
    s_pGameDataField = nullptr;
    s_pGameData = nullptr;
    s_pItemUse = nullptr;
    s_pPlayerField = nullptr;
    s_cDebugText = PlayerDebugText{};
    s_hLiftObject = Handle();
    s_bReleasing = false;
    s_bWalkInLock = 0;
}

#include "task/game/sub_pchar.h"

#include <cstdio>

#include "common/report.h"
#include "debug_display_flags.h"
#include "fieldsystem/fieldservice.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/geometry_vector.h"
#include "system/tools/util.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_task.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/task_option.h"
#include "task/gamedata_record.h"

const char* const kPlayerMotionNames[PLAYER_MOTION_NUM] = {
    "run4",     "walk2",    "wait",      "swim",      "swim_wait", "sitdown",   "jump",    "jump2",
    "jump_noboru", "jump_noboru2", "hashigo", "korobu", "bigDamage", "lifting", "lifting4", "throwing",
    "lift_walk", "attack5", "defense",   "defense2",  "zenncyuu",  "zennten",   "bakuten", "sokuten_r",
    "sokuten_l", "powerUp", "push",      "yasumu",
};

PlayerWork* s_pPlayerWork = nullptr;
Handle s_hPlayerTask;
GameRun* s_pGameRun = nullptr;
SpellField* s_pGameDataField = nullptr;
GameData* s_pGameData = nullptr;
ItemButtonState* s_pItemUse = nullptr;
SpellField* s_pPlayerField = nullptr;
StateSystem s_cStateSystem;
PlayerResources s_cPlayerResources;
PlayerDebugText s_cDebugText;
Handle s_hLiftObject;

namespace {

PlayerPcb* s_pPlayerPcb = nullptr;
CameraWorkRequest s_cCameraRequest;
Handle s_hPlayerInputTask;
bool s_bReleasing = false;  // ReleasePlayer's own delete message is not a second release

constexpr int PLAYER_DEBUG_TEXT_X = 140;
constexpr int PLAYER_DEBUG_TEXT_Y = 490;
constexpr int PLAYER_DEBUG_NAME_MAX = 30;
constexpr unsigned PLAYER_SPELLS[] = {66, 65, 67, 200};
constexpr int PLAYER_GLOW_FLAG = 31;  // global flag: the hero is made with a glow circling him

}  // namespace

void PlayerDebugText::Create() {
    szText[0] = L'\0';
    pText = PG::NewSprite<TextSprite>();
    pText->rec.text = szText;
    pText->rec.x = PLAYER_DEBUG_TEXT_X;
    pText->rec.y = PLAYER_DEBUG_TEXT_Y;
    pText->rec.colour = PLAYER_DEBUG_COLOUR;
    PG::LinkSprite(pText, 1, 0);
    pLine = PG::NewSprite<LineSprite>();
    pLine->rec.colour = PLAYER_DEBUG_COLOUR;
    PG::LinkSprite(pLine, PLAYER_DEBUG_LINE_PRIORITY, 0);
    Show(IsDebugDisplayShown());
}

void PlayerDebugText::Release() {
    for (Sprite* sprite : {static_cast<Sprite*>(pText), static_cast<Sprite*>(pLine)}) {
        if (sprite == nullptr) continue;
        PG::UnlinkSprite(sprite);
        PG::FreeSprite(sprite);
    }
    pText = nullptr;
    pLine = nullptr;
}

void PlayerDebugText::Show(int shown) {
    if (pText != nullptr) SetSpriteShown(pText->rec.attribute, shown != 0);
    if (pLine != nullptr) SetSpriteShown(pLine->rec.attribute, shown != 0);
}

void PlayerDebugText::Update(const PlayerWork& work) {
    char name[PLAYER_DEBUG_NAME_MAX + 1] = {};
    if (work.pSector != nullptr) std::snprintf(name, sizeof name, "%s", work.pSector->szName);
    char text[PLAYER_DEBUG_TEXT_SZ];
    std::snprintf(text, sizeof text, "(%0.2f,%0.2f,%0.2f):%s", work.vPos.x, work.vPos.y, work.vPos.z, name);
    AnsiToWide(szText, PLAYER_DEBUG_TEXT_SZ, text);
}

CameraWorkRequest& GetPlayerCameraRequest() { return s_cCameraRequest; }

bool IsPlayerAlive() { return !s_hPlayerTask.IsNull() && PG::EnableTaskHandle(s_hPlayerTask); }

int PlayerMotionLength(int motion) {
    if (motion < 0 || motion >= PLAYER_MOTION_NUM) return 1;
    const KeyFileServiceP1::ResourceHandle& h = s_cPlayerResources.hMotion[motion];
    if (h.IsNull() || !KeyFileServiceP1::IsValid(h)) return 1;
    const int length = KeyFileServiceP1::GetData(h)->GetLength();
    return length > 0 ? length : 1;
}

float MotionPhaseOfFrame(int motion, int n) {
    return static_cast<float>(n) / static_cast<float>(PlayerMotionLength(motion));
}

void CreatePlayer(float x, float y, float z, float angle, int flags) {
    GameRun& run = *s_pGameRun;
    PlayerPcb* pPcb = PlayerPcb::Create();
    VM_VERIFY(pPcb);
    const Handle hTask = PG::CreateTask(&PlayerTask, PLAYER_TASK_PRIORITY, nullptr);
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
    ReleasePlayerView(work);
    DeleteGameObject(work.entry);
    if (work.cEntry.pSpace != nullptr) work.cEntry.Detach();
    KillEquipmentTask();
    s_cStateSystem.Release();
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

bool IsPlayerReleasing() { return s_bReleasing; }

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

/*
 * The resident player service: a P0 task that loads the hero's model and motion files when the
 * game run starts and frees them when it ends. It keeps pointers to the run, the "GAMEDATA" spell
 * field, the game data and the item-use buttons, and refreshes them on each stage change. It also
 * answers command lookups with its one "@PCHR" command object. "@PCHR ITEM" refuses to place a
 * hero until a run start or a stage change has set `s_pGameRun`.
 */
#include "task/game/task_pchar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "orvcore.h"
#include "orvservice.h"
#include "orvservice_parse.h"
#include "system/file/input_file.h"
#include "system/script/script_chain.h"
#include "system/script/script_command.h"
#include "system/script/script_words.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/game_run.h"
#include "task/game/game_script.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_holders.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/sub_game.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_useitem.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr const char* PLAYER_FILE_STEM = "chr/Tobrin/Tobrin_";
// The motion loaded, and freed, after all the others.
constexpr int PLAYER_LAST_MOTION = MOTION_BIGDAMAGE;  // loaded after the others
constexpr int PATH_SZ = 96;  // the stem and the longest motion's name with its extension

// Builds the path as stem plus suffix, cut to 95 characters by `snprintf`. The handle is always
// created, even when the file cannot be read. Opening the file first means a missing file is
// reported without `Load` being tried; a `Load` that returns 0 is also reported.
template <class Service>
void LoadFile(typename Service::ResourceHandle& handle, const char* suffix) {
    char path[PATH_SZ];
    std::snprintf(path, sizeof path, "%s%s", PLAYER_FILE_STEM, suffix);
    handle = Service::Create();
    InputFile probe;
    if (!probe.OpenReadFile(path) || Service::Load(handle, path) == 0)
        ReportFileError(path, "cannot be read: the hero goes without it");
}

// A motion must last at least one frame: phases divide by its length.
void LoadMotion(int n) {
    // 64 characters for the motion's name and ".kgy".
    char suffix[PATH_SZ - 32];
    std::snprintf(suffix, sizeof suffix, "%s.kgy", kPlayerMotionNames[n]);
    KeyFileServiceP1::ResourceHandle& h = s_cPlayerResources.hMotion[n];
    LoadFile<KeyFileServiceP1>(h, suffix);
    KeyFile* keys = KeyFileServiceP1::IsValid(h) ? KeyFileServiceP1::GetData(h) : nullptr;
    // Keeps the motion when it did not load (already reported by `LoadFile`), when it has no keys,
    // or when its length is positive. Only a non-empty file whose length is 0 or less is reported
    // and its data released.
    if (keys == nullptr || keys->GetNum() == 0 || keys->GetLength() > 0) return;
    char path[PATH_SZ];
    std::snprintf(path, sizeof path, "%s%s", PLAYER_FILE_STEM, suffix);
    ReportFileError(path, "has a motion length of 0 or less: the hero goes without it");
    keys->Release(*P1::GetMcb());
}

GameData* FindGameData() { return MsgGetGameData.Send(gServiceP0.FindTask("GAMEDATA", true), Handle()); }

// "@PCHR".
class PchrCommand : public ScriptCommand {
public:
    // Matches only a line whose head is exactly "@PCHR".
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@PCHR") == 0 ? this : nullptr;
    }
    void ListWords(ScriptWordList& words) const override {
        words.Head("@PCHR");
        words.Sub("ITEM");
        words.Sub("ROTATE");
    }
    // Returns 1 when the line was handled and 0 otherwise. For ROTATE the hero's task must exist,
    // and an angle that is not a number becomes 0.
    int Execute(ScriptContext& context) override {
        if (std::strcmp(context.token1, "ITEM") == 0) return Item(context);
        if (std::strcmp(context.token1, "ROTATE") == 0) {
            const Handle hPchr = gServiceP0.FindSubTask(PLAYER_TASK_NAME, false);
            VM_VERIFY(!hPchr.IsNull());
            MsgSetYaw.Send(hPchr, static_cast<float>(std::atof(context.token2)), Handle());
            return 1;
        }
        return 0;
    }

private:
    // The third word must be the hero's task name. Tokens 3 to 6 are x, y, z and the angle, and
    // token 7 is the bit list; the flags start at 0, so a missing list gives 0.
    static int Item(ScriptContext& context) {
        if (std::strcmp(context.token2, PLAYER_TASK_NAME) != 0) return 0;
        // Before the first stage or scene change the run's map is not known: nothing to stand on.
        if (s_pGameRun == nullptr) {
            VM_REPORT("@PCHR ITEM: the map is not known yet (no stage or scene change has run)");
            return 0;
        }
        // One hero per map: a second would take over the one state machine under live tasks.
        if (IsPlayerAlive()) {
            VM_REPORT("@PCHR ITEM: a hero is already placed on this map");
            return 0;
        }
        const auto number = [&](int n) { return static_cast<float>(std::atof(context.Token(n))); };
        std::uint32_t flags = 0;
        ParseBitList(flags, context.Token(7));
        CreatePlayer(number(3), number(4), number(5), number(6), static_cast<int>(flags));
        return 1;
    }
};

// The one command object, returned by `FindPlayerCommand`.
PchrCommand s_PchrCommand;

// Leaves `s_pGameData` alone; only the run's end clears it.
void ForgetRunRecords() {
    s_pGameRun = nullptr;
    s_pGameDataField = nullptr;
    s_pItemUse = nullptr;
}

}  // namespace

void LoadPlayerResources() {
    PlayerResources& r = s_cPlayerResources;
    LoadFile<MeshFileServiceP1>(r.hMesh, "wait.mgy");
    LoadFile<BoneDataSetServiceP1>(r.hBones, "wait.bgy");
    LoadFile<MotionTreeServiceP1>(r.hTree, "wait.tgy");
    LoadFile<MaterialSetServiceP1>(r.hMaterial, "wait.matgy");
    LoadFile<AttachSetServiceP1>(r.hAttach, "wait.avbgy");
    for (int n = 0; n < PLAYER_MOTION_NUM; ++n)
        if (n != PLAYER_LAST_MOTION) LoadMotion(n);
    LoadMotion(PLAYER_LAST_MOTION);
}

void FreePlayerResources() {
    PlayerResources& r = s_cPlayerResources;
    MeshFileServiceP1::Release(r.hMesh);
    MotionTreeServiceP1::Release(r.hTree);
    BoneDataSetServiceP1::Release(r.hBones);
    MaterialSetServiceP1::Release(r.hMaterial);
    AttachSetServiceP1::Release(r.hAttach);
    for (int n = 0; n < PLAYER_MOTION_NUM; ++n)
        if (n != PLAYER_LAST_MOTION) KeyFileServiceP1::Release(r.hMotion[n]);
    KeyFileServiceP1::Release(r.hMotion[PLAYER_LAST_MOTION]);
    // Clears the record so that no released handle is kept.
    r = PlayerResources{};
}

// Clears any earlier hero and resource record before the task exists.
Handle CreatePlayerService() {
    ForgetPlayer();
    s_cPlayerResources = PlayerResources{};
    return P0::CreateTask(&PlayerServiceProc, 14, nullptr);
}

ScriptCommand* FindPlayerCommand(ScriptContext& context) { return s_PchrCommand.IsMatch(context); }

// Frame and create need nothing. Every message that is not recognised asserts and answers −1.
Param PlayerServiceProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_FRAME) return 0;
    if (type == TASKMSG_DESTROY || type == TASKMSG_RESET) {
        // Gives back the play-state lock a walk-in still holds, but only while the run is known.
        if (s_bWalkInLock != 0 && s_pGameRun != nullptr) s_pGameRun->UnlockPlayState();
        s_bWalkInLock = 0;
        if (!IsPlayerAlive()) s_pPlayerWork = nullptr;  // a pool reset took him without a word
        ForgetRunRecords();
        return 0;
    }
    // The order matters: the run and the game data are set before the files load and the module's
    // timers and variables are reset.
    if (type == MsgGameRunStart.GetId()) {
        s_pGameRun = MsgGameRunStart.FromParam(message);
        s_pGameData = FindGameData();
        LoadPlayerResources();
        EquipReadyTimers::Clear();
        ResetPlayerModuleVariables();
        return 0;
    }
    if (type == MsgGameRunEnd.GetId()) {
        FreePlayerResources();
        ForgetRunRecords();
        s_pGameData = nullptr;
        return 0;
    }
    // Re-fetches the run-level pointers for the new stage. The item-use field is dereferenced
    // without a check, so it must exist.
    if (type == MsgStageChanged.GetId()) {
        SpellcastingSystem& spells = GetSystemCore().spellSystem;
        s_pGameRun = MsgStageChanged.FromParam(message);
        s_pGameDataField = FindSpellField(spells, "GAMEDATA");
        s_pGameData = FindGameData();
        s_pItemUse = MsgGetItemButtons.Send(FindSpellField(spells, USEITEM_FIELD_NAME)->GetTaskHandle(), Handle());
        return 0;
    }
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        return 0;
    }
    // Queries the service has no answer to; all of them get 0.
    if (type == MsgIsName.GetId() || type == MsgFindFlag.GetId() || type == MsgServiceNotice.GetId()) return 0;
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(FindPlayerCommand(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    VM_ASSERT(!"Invalid State");
    return -1;
}

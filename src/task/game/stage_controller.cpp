#include "task/game/stage_controller.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/report.h"
#include "orvcore.h"
#include "orvservice.h"
#include "platform/file.h"
#include "runflags.h"
#include "system/file/file_path.h"
#include "system/file/input_file.h"
#include "system/script/scriptcore.h"
#include "task/game/game_debug_hud.h"
#include "task/game/game_run.h"
#include "task/game/sub_game.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Copies at most 25 characters and terminates.
void CopyName(char (&to)[STAGE_NAME_SZ], const char* from) {
    const std::size_t n = strnlen(from, STAGE_NAME_SZ - 1);
    std::memmove(to, from, n);  // a name may be copied onto itself (a scene restarted)
    std::memset(to + n, 0, STAGE_NAME_SZ - n);
}

void LoadStageText(StageController& stage, const char* path) {
    const bool inside = IsWorldPath(path);
    if (!inside) ReportFileError(path, "refused as a stage script: outside the world folder");
    const int bRet = inside ? ScriptTextServiceP1::Load(stage.hScript, path) : 0;
    if (bRet == 0 && inside) ReportFileError(path, "cannot be read as a stage script");
    VM_VERIFY(bRet);
}

StageLabelTrace g_trace = nullptr;
void* g_traceUser = nullptr;

void TraceLabel(const char* label) {
    if (g_trace != nullptr) g_trace(label, g_traceUser);
}

// The game pools discarded for the next labels: with `resetP2` the assets of the stage and the map
// flags as well, else only the game objects.
void DiscardPlay(GameRun& run, bool resetP2) {
    if (resetP2) {
        gServiceP2.Reset();
        run.ClearMapFlags();
    } else {
        gServicePG.Reset();
    }
}

}  // namespace

void StageController::Clear() {
    stageRequest = 0;
    std::memset(stagePath, 0, sizeof stagePath);
    sceneRequest = 0;
    sceneFileChange = 0;
    sceneBits = 0;
    std::memset(sceneFile, 0, sizeof sceneFile);
    std::memset(sceneLabel, 0, sizeof sceneLabel);
    eventRequest = 0;
    std::memset(eventLabel, 0, sizeof eventLabel);
}

bool IsSceneFileGiven(const char* file) {
    return file[0] != '\0' && std::strncmp(file, "//", 2) != 0 && std::strncmp(file, "NULL", 4) != 0;
}

void StageController::RequestStage(const char* path) {
    PauseGamePools();
    CopyName(stagePath, path);
    stageRequest = 1;
    UpdateGameCaption(*this);
}

void StageController::RequestScene(const char* label, const char* file, std::uint32_t bits) {
    PauseGamePools();
    CopyName(sceneLabel, label);
    sceneBits = bits;
    if (IsSceneFileGiven(file)) {
        CopyName(sceneFile, file);
        sceneFileChange = 1;
    }
    sceneRequest = 1;
    UpdateGameCaption(*this);
}

void StageController::RequestEvent(const char* label) {
    PauseGamePools();
    CopyName(eventLabel, label);
    eventRequest = 1;
}

void StageController::SetSceneLabel(const char* label) { CopyName(sceneLabel, label); }

const ScriptText* StageController::Text() const {
    if (!ScriptTextServiceP1::IsValid(hScript)) return nullptr;
    return ScriptTextServiceP1::GetData(hScript);
}

void SetStageLabelTrace(StageLabelTrace trace, void* user) {
    g_trace = trace;
    g_traceUser = user;
}

void RunStageLabel(const StageController& stage, const char* label) {
    TraceLabel(label);
    const int bRet = GetSystemCore().scriptSystem.RunScript(stage.Text(), label, 0);
    VM_VERIFY(bRet);
}

Handle StartStageLabelTask(const StageController& stage, const char* label) {
    TraceLabel(label);
    const Handle hScr = GetSystemCore().scriptSystem.RequestScript(stage.Text(), label, 0);
    VM_VERIFY(P1::EnableTaskHandle(hScr));
    return hScr;
}

bool StageHasLabel(const StageController& stage, const char* label) {
    const ScriptText* text = stage.Text();
    if (text == nullptr || label[0] != '*') return false;
    ScriptCore reader;
    reader.Attach(*text);
    return reader.FindLabel(label);
}

bool IsStageScriptUsable(const char* path, const char* source) {
    std::string why;
    if (!IsWorldPath(path)) {
        why = "outside the world folder";
    } else {
        InputFile file;
        ClearFileError();
        if (!file.OpenReadFile(path) || file.GetReadFileSizeUpTo(TEXTBUFF_SIZE - 1) < 0) why = FileErrorText();
    }
    if (why.empty()) return true;
    ReportFileError(source, ("stage script \"" + std::string(path) + "\" refused: " + why).c_str());
    return false;
}

void StartStage(GameRun& run, const char* path, const char* label) {
    StageController& stage = run.stage;
    LoadStageText(stage, path);
    CopyName(stage.stagePath, path);
    RunStageLabel(stage, "*enter");
    RunStageLabel(stage, label);
    UpdateGameCaption(stage);
}

void StartPlay(GameRun& run, Handle hOwner) {
    gServiceP2.Reset();
    CreateGameRunTasks(run);
    run.ClearMapFlags();
    BeginPlay(run);
    CreateMapSpellField(run, hOwner);
    const Handle hData = gServiceP0.FindTask("GAMEDATA", true);
    const GameData* data = MsgGetGameData.Send(hData, Handle());
    char path[STAGE_PATH_SZ];
    std::memcpy(path, data->szStagePath, sizeof path);
    StartStage(run, path, "*start");
}

void RunStageChange(GameRun& run, Handle hOwner) {
    StageController& stage = run.stage;
    if (stage.stageRequest == 0) return;
    RunStageLabel(stage, "*exit");
    // The scene label belonged to the old stage's script; a scene request made with the stage
    // request keeps its own.
    if (stage.sceneRequest == 0) std::memset(stage.sceneLabel, 0, sizeof stage.sceneLabel);
    gServiceP2.Reset();
    CreateGameRunTasks(run);
    run.ClearMapFlags();
    BeginPlay(run);
    CreateMapSpellField(run, hOwner);
    MsgSetStagePath.Send(gServiceP0.FindTask("GAMEDATA", true), stage.stagePath, Handle());
    NotifyGameTasks(MsgStageChanged, run);
    stage.stageRequest = 0;
    LoadStageText(stage, stage.stagePath);
    RunStageLabel(stage, "*enter");
    RunStageLabel(stage, "*start");
    ResumeGamePools();
}

void RunSceneChange(GameRun& run, Handle hOwner) {
    StageController& stage = run.stage;
    if (stage.sceneRequest == 0) return;
    const bool fileChange = stage.sceneFileChange != 0;
    if (fileChange) RunStageLabel(stage, "*exit");
    DiscardPlay(run, fileChange);
    BeginPlay(run);
    CreateMapSpellField(run, hOwner);
    NotifyGameTasks(MsgStageChanged, run);
    CreateGameRunTasks(run);
    if (fileChange) {
        if ((stage.sceneBits & 1u) != 0) GetSystemCore().musicPlayer.UnloadMusic();
        char path[2 * STAGE_NAME_SZ];
        std::snprintf(path, sizeof path, "%s%s", DirectoryOfPath(stage.stagePath), stage.sceneFile);
        LoadStageText(stage, path);
        RunStageLabel(stage, "*enter");
    }
    RunStageLabel(stage, stage.sceneLabel);
    stage.sceneRequest = 0;
    stage.sceneFileChange = 0;
    ResumeGamePools();
}

void RunEvent(GameRun& run) {
    StageController& stage = run.stage;
    if (stage.eventRequest == 0) return;
    StartStageLabelTask(stage, stage.eventLabel);
    stage.eventRequest = 0;
    ResumeGamePools();
}

/*
 * Keeps the stage, scene and event requests that scripts make, and loads and runs stage scripts.
 * Each Request method pauses the game pools, copies its name with truncation, sets its flag and,
 * except for events, updates the debug caption; stage_change consumes the flags later.
 * RunStageLabel runs a label of the loaded script at once, and StartStageLabelTask starts one as a
 * task. Both report the label to an optional trace callback first. Script paths must lie in the
 * world folder; LoadStageScript stops on a refused or unreadable file.
 */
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
#include "typesafeprocess/p_system/pools.h"

namespace {

// Copies at most 25 characters and terminates.
void CopyName(char (&to)[STAGE_NAME_SZ], const char* from) {
    const std::size_t n = strnlen(from, STAGE_NAME_SZ - 1);
    // Zero-filling the whole tail leaves no bytes of an earlier, longer name behind.
    std::memmove(to, from, n);  // a name may be copied onto itself (a scene restarted)
    std::memset(to + n, 0, STAGE_NAME_SZ - n);
}

// The debug display's caption "stage path[scene file](scene label)".
void PushCaption(const StageController& stage) {
    char text[GAME_HUD_CAPTION_SZ];
    // snprintf truncates a caption longer than the buffer.
    std::snprintf(text, sizeof text, "%s[%s](%s)", stage.stagePath, stage.sceneFile, stage.sceneLabel);
    SetGameCaption(text);
}

// A null trace turns tracing off.
StageLabelTrace g_trace = nullptr;
void* g_traceUser = nullptr;

void TraceLabel(const char* label) {
    if (g_trace != nullptr) g_trace(label, g_traceUser);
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
    // An empty file, one starting with "//", or one starting with "NULL" counts as not given;
    // "NULLX" is not given either.
    return file[0] != '\0' && std::strncmp(file, "//", 2) != 0 && std::strncmp(file, "NULL", 4) != 0;
}

void StageController::RequestStage(const char* path) {
    // The pools stay paused until the change has run.
    PauseGamePools();
    CopyName(stagePath, path);
    stageRequest = 1;
    PushCaption(*this);
}

void StageController::RequestScene(const char* label, const char* file, std::uint32_t bits) {
    PauseGamePools();
    CopyName(sceneLabel, label);
    sceneBits = bits;
    // With no file given, the scene file and the file-change flag keep their earlier values.
    if (IsSceneFileGiven(file)) {
        CopyName(sceneFile, file);
        sceneFileChange = 1;
    }
    sceneRequest = 1;
    PushCaption(*this);
}

void StageController::RequestEvent(const char* label) {
    PauseGamePools();
    CopyName(eventLabel, label);
    eventRequest = 1;
}

void StageController::SetSceneLabel(const char* label) { CopyName(sceneLabel, label); }

const ScriptText* StageController::Text() const {
    // Null when the script handle is not valid.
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
    // Stops when RunScript returns 0.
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
    // Only labels starting with '*' can be found. A separate reader searches the text without
    // running it.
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
        // The error state is cleared first so an older error is not reported.
        ClearFileError();
        // At most TEXTBUFF_SIZE − 1 bytes are checked; a negative size is a failure.
        if (!file.OpenReadFile(path) || file.GetReadFileSizeUpTo(TEXTBUFF_SIZE - 1) < 0) why = FileErrorText();
    }
    if (why.empty()) return true;
    ReportFileError(source, ("stage script \"" + std::string(path) + "\" refused: " + why).c_str());
    return false;
}

void LoadStageScript(StageController& stage, const char* path) {
    const bool inside = IsWorldPath(path);
    if (!inside) ReportFileError(path, "refused as a stage script: outside the world folder");
    // Outside the world folder no load is tried, so bRet stays 0 and the verify stops.
    const int bRet = inside ? ScriptTextServiceP1::Load(stage.hScript, path) : 0;
    if (bRet == 0 && inside) ReportFileError(path, "cannot be read as a stage script");
    VM_VERIFY(bRet);
}

void StartStage(StageController& stage, const char* path, const char* label) {
    LoadStageScript(stage, path);
    // The path is copied after the load so the stage path and caption name the script that loaded.
    // A long path is cut to the name size.
    CopyName(stage.stagePath, path);
    // "*enter" always runs before the given label.
    RunStageLabel(stage, "*enter");
    RunStageLabel(stage, label);
    PushCaption(stage);
}

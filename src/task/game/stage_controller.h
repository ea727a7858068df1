// The stage controller of a game run: the stage script that is loaded, the stage, scene and event
// requests that scripts make, and the changes that carry them out in the state task's frame.
//
// A stage is a script file with the labels "*enter", "*start" and "*exit"; a scene is a label,
// optionally in another file of the stage's folder; an event is a label run as a script task
// beside the game. Labels of the stage, scene and "*exit" run synchronously to their "@END".
// A request pauses the game pools until its change has run.
#pragma once

#include <cstdint>

#include "system/resource/script_resource.h"
#include "typesafeprocess/p_system/handle.h"

class GameRun;

constexpr int STAGE_NAME_SZ = 26;  // 25 characters and a terminator

struct StageController {
    ScriptTextServiceP1::ResourceHandle hScript;
    std::int32_t stageRequest = 0;
    char stagePath[STAGE_NAME_SZ] = {};
    std::int32_t sceneRequest = 0;
    std::int32_t sceneFileChange = 0;
    std::uint32_t sceneBits = 0;  // bit 0: stop the music when the file changes
    char sceneFile[STAGE_NAME_SZ] = {};
    char sceneLabel[STAGE_NAME_SZ] = {};
    std::int32_t eventRequest = 0;
    char eventLabel[STAGE_NAME_SZ] = {};

    // Every name and request cleared (the script handle stays).
    void Clear();
    // Pause the game pools, keep the path (25 characters), set the request, update the caption.
    void RequestStage(const char* path);
    // Pause, keep label and bits, set the request; a file that is not empty and begins neither
    // with "//" nor with "NULL" becomes the scene file and marks a file change; update the caption.
    void RequestScene(const char* label, const char* file, std::uint32_t bits);
    // Pause, keep the label, set the request.
    void RequestEvent(const char* label);
    const char* GetSceneLabel() const { return sceneLabel; }
    void SetSceneLabel(const char* label);
    // The loaded stage text, or null while none is.
    const ScriptText* Text() const;
};

// True when a counting scene file: not empty, not beginning with "//" or "NULL".
bool IsSceneFileGiven(const char* file);

// Runs a label of the loaded stage script synchronously; stops on "bRet" when the run does not
// end at "@END".
void RunStageLabel(const StageController& stage, const char* label);
// Starts the label as a script task; its marker task's handle. Stops on
// "P1::EnableTaskHandle(hScr)" when none was started.
Handle StartStageLabelTask(const StageController& stage, const char* label);
// True when the loaded stage text has the label (a text beginning with "*").
bool StageHasLabel(const StageController& stage, const char* label);

// Tests: called with each label before it runs (synchronously or as a script task); null stops it.
using StageLabelTrace = void (*)(const char* label, void* user);
void SetStageLabelTrace(StageLabelTrace trace, void* user);

// True when a stage script can be started from the path: it stays inside the world folder, and a
// file (not a folder) small enough for a script text stands there. Otherwise false, reported
// naming `source` (the save slot that holds the path) and the path.
bool IsStageScriptUsable(const char* path, const char* source);

// Loads the stage script (stops on "bRet" when it cannot be, or when the path leads outside the
// world folder), keeps the path, runs "*enter" and then `label`, and updates the caption.
void StartStage(GameRun& run, const char* path, const char* label);

// The changes of the state task's main frame. Each does nothing while its request is clear; the
// new labels run with `hOwner` (the state task) owning the new map spell field.
void RunStageChange(GameRun& run, Handle hOwner);
void RunSceneChange(GameRun& run, Handle hOwner);
void RunEvent(GameRun& run);
// The play start of the state task's first frame: P2 reset, run tasks, map flags cleared,
// `BeginPlay`, "PG", then the game data's stage from "*start".
void StartPlay(GameRun& run, Handle hOwner);

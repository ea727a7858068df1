// The stage controller of a game run: the stage script that is loaded and the stage, scene and event
// requests that scripts make; the changes that carry them out in the state task's frame are the
// game run's (stage_change.h).
//
// A stage is a script file with the labels "*enter", "*start" and "*exit"; a scene is a label,
// optionally in another file of the stage's folder; an event is a label run as a script task
// beside the game. Labels of the stage, scene and "*exit" run synchronously to their "@END".
// A request pauses the game pools until its change has run. A stage or scene request, and a stage
// started, push the caption "stage path[scene file](scene label)" to the debug texts.
#pragma once

#include <cstdint>

#include "system/resource/script_resource.h"
#include "typesafeprocess/p_system/handle.h"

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

// Loads the stage script into the controller's resource; stops on "bRet" when it cannot be read,
// or when the path leads outside the world folder (both reported naming the file).
void LoadStageScript(StageController& stage, const char* path);
// Loads the stage script, keeps the path, runs "*enter" and then `label`, and updates the caption.
void StartStage(StageController& stage, const char* path, const char* label);

/*
 * Holds the program's one game run in a file-local object. StartGameRun and EndGameRun bracket a
 * run, and both call BeginPlay. BeginPlay clears the local flags and resets the space system,
 * field and spell system. It also stops sound and vibration, blacks out the main screen and takes
 * a fresh time seed. It then applies the pending replay mode through ApplyReplayMode and sets the
 * mode back to normal, so a mode set beforehand affects exactly one BeginPlay. ForgetGameRun only
 * resets fields: it releases no resource and frees no texture slot.
 */
#include "task/game/game_run.h"

#include <cstring>

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore.h"
#include "orvcore_random.h"
#include "orvservice.h"
#include "platform/file.h"
#include "runflags.h"
#include "system/control/replay_device.h"
#include "system/file/input_file.h"
#include "system/resource/resource.h"
#include "system/tools/frame_timer.h"
#include "task/screen_task.h"
#include "task/task_posteffect.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

GameRun s_GameRun;

constexpr const char* MAP_SPELL_FIELD_NAME = "PG";

// The replay part of `BeginPlay`.
void ApplyReplayMode(GameRun& run) {
    ReplayRecord& record = GetSystemCore().replayRecord;
    if (run.replayMode == GAME_REPLAY_RECORD) {
        // Recording stores the fresh seed and the current scene label, so a later playback can
        // seed identically and start at the same label.
        record.seed = run.seed;
        record.SetLabel(run.stage.GetSceneLabel());
        SeedRandom(static_cast<std::uint32_t>(run.seed));
        gReplayDevice.StartRecording();
        return;
    }
    // A playback record without a label falls through to normal play.
    if (run.replayMode == GAME_REPLAY_PLAYBACK && record.HasLabel()) {
        if (IsReplayLabelRunnable(run)) {
            char label[REPLAY_LABEL_SZ + 1];
            record.GetLabel(label);
            // Playback seeds from the recorded seed, not run.seed, and replaces the scene label so
            // the scene change starts where the recording did.
            SeedRandom(static_cast<std::uint32_t>(record.seed));
            run.stage.SetSceneLabel(label);
            gReplayDevice.StartPlayback();
            return;
        }
        // A replay of a label this stage script does not have would stop the game at the scene
        // change: the scene starts again as it is, without the replay.
        const char* name = run.stage.Text() != nullptr ? run.stage.Text()->name : "(no stage script)";
        ReportFileError(name, "has no label of the replay: the scene starts normally");
    }
    // Reached in normal mode and for a playback that cannot run: the device stops and the random
    // generator takes the time seed.
    gReplayDevice.Stop();
    SeedRandom(static_cast<std::uint32_t>(run.seed));
}

}  // namespace

GameRun& GetGameRun() { return s_GameRun; }

void GameRun::ClearMapFlags() {
    mflg = 0;
    std::memset(mvar, 0, sizeof mvar);
}

std::int32_t GameRun::GetPlayTime() const {
    // A nonzero elapsed time means EndGameRun has run, and the frozen value is returned.
    if (elapsedTime != 0) return elapsedTime;
    // Unsigned subtraction survives the millisecond clock wrapping: start 0xFFFFFF00 and now 0x100
    // give 0x200, i.e. 512 ms.
    return static_cast<std::int32_t>(GetTimeMs() - static_cast<std::uint32_t>(startTime));
}

void GameRun::AddFieldSpellReceiver(unsigned spell, Handle hTask) {
    // pMapField is null from every BeginPlay until CreateMapSpellField sets it.
    if (pMapField == nullptr) VM_STOP("field");
    AddSpellReceiver(spells, pMapField, spell, hTask);
}

void GameRun::RemoveFieldSpellReceiver(unsigned spell, Handle hTask) {
    if (pMapField == nullptr) VM_STOP("field");
    RemoveSpellReceiver(spells, pMapField, spell, hTask);
}

int GameRun::LoadHeightFieldFile(int n, const char* path) {
    // A bad slot returns before the probe, so nothing is reported for it.
    if (n < 0 || n >= HEIGHTFIELD_SLOT_NUM) return 0;
    {
        InputFile probe;
        // The probe only tests readability and goes out of scope before LoadHeightField opens the
        // file itself.
        if (!probe.OpenReadFile(path)) {
            ReportFileError(path, "cannot be read: the height field stays empty");
            return 0;
        }
    }
    return LoadHeightField(n, path);
}

void StartGameRun(GameRun& run) {
    run.stage.hScript = ScriptTextServiceP1::Create();
    run.stage.Clear();
    // The texture slots are taken before BeginPlay, and EndGameRun gives them back before its own
    // BeginPlay.
    for (std::int32_t& slot : run.gameTextures) slot = cResTexture.AllocTextureSlot();
    run.ClearMapFlags();
    BeginPlay(run);
    GetSystemCore().musicPlayer.UnloadMusic();
    run.heroCondition = 0;
    run.elapsedTime = 0;
    // The start time is taken after BeginPlay and the music unload, so play time counts from the
    // end of setup.
    run.startTime = static_cast<std::int32_t>(GetTimeMs());
    run.lock = 0;
}

void EndGameRun(GameRun& run) {
    for (std::int32_t& slot : run.gameTextures) {
        cResTexture.FreeTextureSlot(slot);
        slot = 0;
    }
    const std::uint32_t elapsed = GetTimeMs() - static_cast<std::uint32_t>(run.startTime);
    // A run of more than 24 days keeps the largest time an int32 holds (0 would read as running).
    run.elapsedTime = elapsed > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(elapsed);
    BeginPlay(run);
    ScriptTextServiceP1::Release(run.stage.hScript);
    // An empty handle replaces the released one, so no stale handle stays in the stage controller.
    run.stage.hScript = ScriptTextServiceP1::ResourceHandle();
}

void BeginPlay(GameRun& run) {
    run.lflg = 0;
    std::memset(run.lvar, 0, sizeof run.lvar);
    run.GetSpaceSystem().ResetSpaceSystem();
    run.ResetField();
    InitSpellcastingSystem(run.spells);
    run.pMapField = nullptr;
    SetFogEnable(0);
    SystemCore& core = GetSystemCore();
    core.soundSystem.StopAllSoundSlots();
    core.countdown.StopVibration();
    const Handle hScreen = gServiceP0.FindSubTask("::MainScreen", true);
    const ColorParam black{0.0f, 0.0f, 0.0f, 255.0f};
    MsgSetColor.Send(hScreen, &black, Handle());
    SendMainScreen(POSTEFFECT_OPAQUE);
    // The seed comes from the millisecond clock. In playback only the random generator uses the
    // recorded seed, and run.seed keeps this value.
    run.seed = static_cast<std::int32_t>(GetTimeMs());
    ApplyReplayMode(run);
    run.replayMode = GAME_REPLAY_NORMAL;
}

bool IsReplayLabelRunnable(const GameRun& run) {
    const ReplayRecord& record = GetSystemCore().replayRecord;
    // Without a label the copy is skipped and no stage lookup happens.
    if (!record.HasLabel()) return false;
    char label[REPLAY_LABEL_SZ + 1];
    record.GetLabel(label);
    return StageHasLabel(run.stage, label);
}

void ForgetGameRun(GameRun& run) {
    run.stage.hScript = ScriptTextServiceP1::ResourceHandle();
    run.stage.Clear();
    InitSpellcastingSystem(run.spells);
    run.pMapField = nullptr;
    run.ClearMapFlags();
    run.lflg = 0;
    std::memset(run.lvar, 0, sizeof run.lvar);
    run.lock = 0;
    run.elapsedTime = 0;
    run.replayMode = GAME_REPLAY_NORMAL;
}

void CreateMapSpellField(GameRun& run, Handle hOwner) {
    SpellField* field = CreateSpellField(run.spells, MAP_SPELL_FIELD_NAME, hOwner);
    LinkSpellField(run.spells, nullptr, field);
    run.pMapField = field;
}

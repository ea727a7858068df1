#include "task/game/game_state.h"

#include <cstdio>

#include "common/report.h"
#include "orvcore.h"
#include "orvservice.h"
#include "platform/file.h"
#include "runflags.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/game.h"
#include "task/game/game_debug_hud.h"
#include "task/game/game_run.h"
#include "task/game/stage_change.h"
#include "task/game/task_gameend.h"
#include "task/game/task_gameover.h"
#include "task/game/task_itemgamen.h"
#include "task/game/task_optiongamen.h"
#include "task/game/task_outfitgamen.h"
#include "task/gamedata_record.h"
#include "task/gamedata_service.h"
#include "task/screen_task.h"
#include "task/task_gamen.h"
#include "task/task_posteffect.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Whether this run's end-game menu or game-over screen has finished the game screen already: the
// state task waits in its state until the run end ends it.
bool s_finished = false;
// The replay keys' restart was refused while they are held (reported once).
bool s_restartRefused = false;
TaskProc s_state = &GameStateStart;

void SwitchTo(Handle self, TaskProc state) {
    s_state = state;
    P1::ChangeTaskProcess(self, state);
}

// "::MainScreen" opaque at once, then the game screen finished with n (once).
void FinishGame(int n) {
    if (s_finished) return;
    s_finished = true;
    SendMainScreen(POSTEFFECT_OPAQUE);
    GamenManager* manager = GetGameGamenManager();
    if (manager != nullptr && manager->IsRunning()) manager->Finish(static_cast<std::uint8_t>(n));
}

void OpenItemScreen(Handle self, int page) {
    CreateItemScreen(page);
    SwitchTo(self, &GameStateItemScreen);
}

void OpenOutfitScreen(Handle self, int page) {
    CreateOutfitScreen(page);
    SwitchTo(self, &GameStateOutfitScreen);
}

void MainFrame(Handle self) {
    GameRun& run = GetGameRun();
    const SystemCore& core = GetSystemCore();
    if (!run.IsPlayStateLocked()) {
        if (core.IsTriggeredEndGame()) {
            SwitchTo(self, &GameStatePause);
            return;
        }
        if (core.IsTriggeredScreens()) {
            if (GetLastGameScreen() == 0) {
                OpenItemScreen(self, 0);
            } else {
                OpenOutfitScreen(self, 0);
            }
            return;
        }
    }
    RunStageChange(run, self);
    RunSceneChange(run, self);
    RunEvent(run);
    GetGameDebugHud().Update(run.GetPlayTime());
}

// A restart runs the current scene label again, or in playback the replay's own label, which
// takes its place. With neither (a stage change leaves no scene label; a stage script may lack
// either label) the scene change would stop the game: the restart is refused with a report naming
// the script, once while the keys stay held.
bool CanRestartScene(const GameRun& run, std::int32_t mode) {
    const StageController& stage = run.stage;
    if (mode == GAME_REPLAY_PLAYBACK && IsReplayLabelRunnable(run)) return true;
    if (StageHasLabel(stage, stage.GetSceneLabel())) return true;
    if (!s_restartRefused) {
        s_restartRefused = true;
        char what[128];
        std::snprintf(what, sizeof what, "has no scene label \"%s\"%s to start again: the replay keys do nothing",
                      stage.GetSceneLabel(), mode == GAME_REPLAY_PLAYBACK ? " nor the replay's label" : "");
        ReportFileError(stage.Text() != nullptr ? stage.Text()->name : "(no stage script)", what);
    }
    return false;
}

// Run + attack + a direction in the end-game menu: the current scene starts again in that replay
// mode. True when the held keys leave the menu's result unread this frame.
bool ReplayChoice(Handle self) {
    const SystemCore& core = GetSystemCore();
    if (!core.IsHeldRun() || !core.IsHeldAttack()) s_restartRefused = false;
    if (!core.IsHeldRun()) return false;
    if (!core.IsHeldAttack()) return true;
    GameRun& run = GetGameRun();
    std::int32_t mode;
    if (core.IsHeldUp()) {
        mode = GAME_REPLAY_NORMAL;
    } else if (core.IsHeldLeft()) {
        mode = GAME_REPLAY_PLAYBACK;
    } else if (core.IsHeldRight()) {
        mode = GAME_REPLAY_RECORD;
    } else {
        return true;
    }
    if (!CanRestartScene(run, mode)) return true;
    run.replayMode = mode;
    run.stage.RequestScene(run.stage.GetSceneLabel(), "", 0);
    SwitchTo(self, &GameStateMain);
    return true;
}

void PauseFrame(Handle self) {
    if (s_finished || ReplayChoice(self)) return;
    switch (GetGameEndResult()) {
        case 3:
            SwitchTo(self, &GameStateMain);
            break;
        case 1:
            FinishGame(2);
            break;
        case 2:
            FinishGame(1);
            break;
        default:
            break;
    }
}

void GameOverFrame() {
    const int r = GetGameOverResult();
    if (r == 0 || s_finished) return;
    GameData* data = MsgGetGameData.Send(gServiceP0.FindTask("GAMEDATA", true), Handle());
    data->status.life = GAME_OVER_LIFE;
    FinishGame(r);
}

// Spells reach every state (spell 100 while a menu or screen is open): answered, nothing done.
bool TakeSpell(Handle, const TaskMessage& message) { return message.GetType() == MsgSpell.GetId(); }

// In play, the hero's death (`SPELL_GAMEDATA_DEAD`) opens the game-over screen.
bool TakePlaySpell(Handle self, const TaskMessage& message) {
    if (message.GetType() != MsgSpell.GetId()) return false;
    if (MsgSpell.FromParam(message)->spell == static_cast<std::int32_t>(SPELL_GAMEDATA_DEAD))
        SwitchTo(self, &GameStateGameOver);
    return true;
}

// The in-game screens: the game pools stand still while one is open.
void LeaveScreen(Handle) {
    ResumeGamePools();
    SetGameDrawEnable(1);
}

void ItemScreenFrame(Handle self) {
    switch (GetItemScreenResult()) {
        case 1:
            SwitchTo(self, &GameStateOptionScreen);
            break;
        case 2:
            OpenOutfitScreen(self, 1);
            break;
        case 3:
            SwitchTo(self, &GameStateMain);
            break;
        default:
            break;
    }
}

void OutfitScreenFrame(Handle self) {
    const int result = GetOutfitScreenResult();
    if (result == 2) {
        OpenItemScreen(self, 1);
    } else if (result == 3) {
        SwitchTo(self, &GameStateMain);
    }
}

void OptionScreenFrame(Handle self) {
    const int result = GetOptionScreenResult();
    if (result >= 1 && result <= 3) OpenItemScreen(self, -1);
}

}  // namespace

TaskProc CurrentGameState() { return s_state; }

Param GameStateStart(Handle self) {
    static const TaskStateCalls calls{
        [](Handle) {
            s_finished = false;
            s_state = &GameStateStart;
        },
        nullptr,
        [](Handle task) {
            StartPlay(GetGameRun(), task);
            SwitchTo(task, &GameStateMain);
        },
        &TakeSpell,
    };
    return AnswerTaskState<P1>(self, calls);
}

Param GameStateMain(Handle self) {
    static const TaskStateCalls calls{[](Handle) { GetGameDebugHud().Create(); },
                                      [](Handle) { GetGameDebugHud().Destroy(); }, &MainFrame, &TakePlaySpell};
    return AnswerTaskState<P1>(self, calls);
}

Param GameStatePause(Handle self) {
    static const TaskStateCalls calls{
        [](Handle) {
            PauseGamePools();
            CreateGameEndMenu();
        },
        [](Handle) {
            DestroyGameEndMenu();
            ResumeGamePools();
        },
        &PauseFrame,
        &TakeSpell,
    };
    return AnswerTaskState<P1>(self, calls);
}

Param GameStateGameOver(Handle self) {
    static const TaskStateCalls calls{[](Handle) { CreateGameOver(); }, [](Handle) { DestroyGameOver(); },
                                      [](Handle) { GameOverFrame(); }, &TakeSpell};
    return AnswerTaskState<P1>(self, calls);
}

Param GameStateItemScreen(Handle self) {
    static const TaskStateCalls calls{
        [](Handle) {
            SetLastGameScreen(0);
            PauseGamePools();
        },
        &LeaveScreen,
        &ItemScreenFrame,
        &TakeSpell,
    };
    return AnswerTaskState<P1>(self, calls);
}

Param GameStateOutfitScreen(Handle self) {
    static const TaskStateCalls calls{
        [](Handle) {
            SetLastGameScreen(1);
            PauseGamePools();
        },
        &LeaveScreen,
        &OutfitScreenFrame,
        &TakeSpell,
    };
    return AnswerTaskState<P1>(self, calls);
}

Param GameStateOptionScreen(Handle self) {
    static const TaskStateCalls calls{
        [](Handle) {
            PauseGamePools();
            SetGameDrawEnable(0);
            CreateOptionScreen();
        },
        &LeaveScreen,
        &OptionScreenFrame,
        &TakeSpell,
    };
    return AnswerTaskState<P1>(self, calls);
}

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

void PauseGamePools() { SetGameTaskPause(1, 0); }
void ResumeGamePools() { SetGameTaskPause(0, 0); }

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
    GetGameDebugHud().Update();
}

// A restart runs the current scene label again. With none (a stage change leaves none), or with
// one the loaded stage script lacks, the scene change would stop the game: the restart is refused
// with a report naming the script, once while the keys stay held.
bool CanRestartScene(const StageController& stage) {
    if (StageHasLabel(stage, stage.GetSceneLabel())) return true;
    if (!s_restartRefused) {
        s_restartRefused = true;
        char what[96];
        std::snprintf(what, sizeof what, "has no scene label \"%s\" to start again: the replay keys do nothing",
                      stage.GetSceneLabel());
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
    if (!CanRestartScene(run.stage)) return true;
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

// A state's three parts: entered (message 1), left (message 2) and one frame (message 3).
struct StateCalls {
    void (*enter)();
    void (*leave)();
    void (*frame)(Handle self);
};

void Nothing() {}

// The answer of a state: its parts, and 0 for spells (spell 100 while a menu or screen is open).
Param AnswerState(Handle self, const StateCalls& calls) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        calls.enter();
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        calls.leave();
        return 0;
    }
    if (type == TASKMSG_FRAME) {
        calls.frame(self);
        return 0;
    }
    if (type == MsgSpell.GetId()) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}

// The in-game screens: the game pools stand still while one is open.
void LeaveScreen() {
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
    static const StateCalls calls{
        [] {
            s_finished = false;
            s_state = &GameStateStart;
        },
        &Nothing,
        [](Handle task) {
            StartPlay(GetGameRun(), task);
            SwitchTo(task, &GameStateMain);
        },
    };
    return AnswerState(self, calls);
}

Param GameStateMain(Handle self) {
    static const StateCalls calls{[] { GetGameDebugHud().Create(); }, [] { GetGameDebugHud().Destroy(); }, &MainFrame};
    const TaskMessage message = P1::GetTaskMessage(self);
    if (message.GetType() == MsgSpell.GetId()) {
        if (MsgSpell.FromParam(message)->spell == static_cast<std::int32_t>(SPELL_GAMEDATA_DEAD))
            SwitchTo(self, &GameStateGameOver);
        return 0;
    }
    return AnswerState(self, calls);
}

Param GameStatePause(Handle self) {
    static const StateCalls calls{
        [] {
            PauseGamePools();
            CreateGameEndMenu();
        },
        [] {
            DestroyGameEndMenu();
            ResumeGamePools();
        },
        &PauseFrame,
    };
    return AnswerState(self, calls);
}

Param GameStateGameOver(Handle self) {
    static const StateCalls calls{[] { CreateGameOver(); }, &DestroyGameOver, [](Handle) { GameOverFrame(); }};
    return AnswerState(self, calls);
}

Param GameStateItemScreen(Handle self) {
    static const StateCalls calls{
        [] {
            SetLastGameScreen(0);
            PauseGamePools();
        },
        &LeaveScreen,
        &ItemScreenFrame,
    };
    return AnswerState(self, calls);
}

Param GameStateOutfitScreen(Handle self) {
    static const StateCalls calls{
        [] {
            SetLastGameScreen(1);
            PauseGamePools();
        },
        &LeaveScreen,
        &OutfitScreenFrame,
    };
    return AnswerState(self, calls);
}

Param GameStateOptionScreen(Handle self) {
    static const StateCalls calls{
        [] {
            PauseGamePools();
            SetGameDrawEnable(0);
            CreateOptionScreen();
        },
        &LeaveScreen,
        &OptionScreenFrame,
    };
    return AnswerState(self, calls);
}

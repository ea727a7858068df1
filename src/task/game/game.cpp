/*
 * Runs the resident game screen task and the start and end of each game run. GameTaskProc answers
 * the run lookup, the script command and flag lookups and spells itself, and hands every other
 * message to AnswerScreenTask with StartRun and EndRun as the start and end calls. StartRun and
 * EndRun fill and clear the file's shared state: the screen manager, the state task, the spell
 * field and the last screen. CreateGameTask resets that state before the task exists. RelaySpell
 * passes spells on into the run's own spell system.
 */
#include "task/game/game.h"

#include <cstdint>

#include "common/report.h"
#include "orvcore.h"
#include "orvservice.h"
#include "orv_debug_screen.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/game_debug_hud.h"
#include "task/game/game_run.h"
#include "task/game/game_script.h"
#include "task/game/game_state.h"
#include "task/game/sub_game.h"
#include "task/game/task_itemgamen.h"
#include "task/game/task_optiongamen.h"
#include "task/game/task_outfitgamen.h"
#include "task/game/task_statusview.h"
#include "task/game/task_useitem.h"
#include "task/gamedata_record.h"
#include "task/gamedata_service.h"
#include "task/screen_task.h"
#include "task/task_gamen.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

TypedMessage<void, GameRun*> MsgGetGameRun;

namespace {

// Shared by StartRun, EndRun and the getters; CreateGameTask resets them and EndRun clears them.
Handle s_hGameTask;
GamenManager* s_pGamenManager = nullptr;
Handle s_hGameState;
SpellField* s_pGameSpellField = nullptr;
int s_nLastGameScreen = 0;

// The state task is created before the spell field because the field is owned by its handle. The
// field is then linked at the root only after both receivers are added.
void StartRun(GamenManager* pManager) {
    GameRun& run = GetGameRun();
    s_pGamenManager = pManager;
    StartGameRun(run);
    NotifyGameTasks(MsgGameRunStart, run);
    CreateStatusView();
    CreateUseItemTask();
    s_nLastGameScreen = 0;
    s_hGameState = P1::CreateTask(&GameStateStart, GAME_STATE_TASK_PRIORITY, nullptr);
    SpellcastingSystem& spells = GetSystemCore().spellSystem;
    s_pGameSpellField = CreateSpellField(spells, GAME_SPELL_FIELD_NAME, s_hGameState);
    AddSpellReceiver(spells, s_pGameSpellField, SPELL_ALL_CATCH, s_hGameTask);
    AddSpellReceiver(spells, s_pGameSpellField, SPELL_GAMEDATA_DEAD, s_hGameState);
    LinkSpellField(spells, nullptr, s_pGameSpellField);
}

// The manager is cleared first. The field is removed before the state task is killed, and the kill
// happens only when the handle is still live.
void EndRun() {
    GameRun& run = GetGameRun();
    s_pGamenManager = nullptr;
    if (s_pGameSpellField != nullptr) RemoveSpellField(GetSystemCore().spellSystem, s_pGameSpellField);
    s_pGameSpellField = nullptr;
    if (!s_hGameState.IsNull() && P1::EnableTaskHandle(s_hGameState)) P1::KillTask(s_hGameState);
    s_hGameState = Handle();
    // The in-game screens end with the run, as the end-game menu and game over do with the state.
    DestroyItemScreen();
    DestroyOutfitScreen();
    DestroyOptionScreen();
    DeleteUseItemTask();
    DestroyStatusView();
    NotifyGameTasks(MsgGameRunEnd, run);
    EndGameRun(run);
    // The play time is added last, after EndGameRun, through AddPlayTime, so a long total stays at
    // INT32_MAX instead of wrapping.
    GameData* data = MsgGetGameData.Send(gServiceP0.FindTask("GAMEDATA", true), Handle());
    data->nPlayTime = AddPlayTime(data->nPlayTime, run.elapsedTime);
}

// Every spell that reaches "GAME" is cast again in the run's own spell system; spell 200 (the
// debug display switched) also shows or hides the event spheres and the debug texts.
void RelaySpell(const SpellParam& spell) {
    // The debug-screen spell's word is read as an int, the shown flag. It is acted on here even
    // when the run has no spells to relay into.
    GameRun& run = GetGameRun();
    if (spell.spell == static_cast<std::int32_t>(SPELL_DEBUG_SCREEN)) {
        const int shown = *reinterpret_cast<const int*>(spell.word);
        run.GetSpaceSystem().SendToCategoryEntries(shown);
        GetGameDebugHud().SetVisible(shown);
    }
    // With no root in the run's spell system nothing is recast; the origin becomes a null handle
    // when the spell has none.
    if (run.spells.pRoot == nullptr) return;
    const Handle hOrigin = spell.pOrigin != nullptr ? spell.pOrigin->GetTaskHandle() : Handle();
    CastSpell(run.spells, nullptr, static_cast<unsigned>(spell.spell), spell.word, hOrigin);
}

}  // namespace

// The sum is taken in 64 bits and clamped at both ends: INT32_MAX - 10 plus a run of 100 gives
// INT32_MAX.
std::int32_t AddPlayTime(std::int32_t playTime, std::int32_t runTime) {
    const std::int64_t sum = static_cast<std::int64_t>(playTime) + runTime;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(sum);
}

// The shared state, the run and the debug display are reset before the task is created, so a fresh
// task never sees a previous run.
Handle CreateGameTask() {
    s_pGamenManager = nullptr;
    s_hGameState = Handle();
    s_pGameSpellField = nullptr;
    s_nLastGameScreen = 0;
    ForgetGameRun(GetGameRun());
    GetGameDebugHud() = GameDebugHud{};
    s_hGameTask = P0::CreateTask(&GameTaskProc, 14, nullptr);
    return s_hGameTask;
}

GamenManager* GetGameGamenManager() { return s_pGamenManager; }
Handle GetGameStateTask() { return s_hGameState; }
int GetLastGameScreen() { return s_nLastGameScreen; }
void SetLastGameScreen(int n) { s_nLastGameScreen = n; }

// The specific messages are tried first; any other type, including the start and end of a screen,
// goes to AnswerScreenTask with the "GAME" name and the start and end calls.
Param GameTaskProc(Handle self) {
    static const ScreenTaskCalls calls{GAME_TASK_NAME, &StartRun, &EndRun};
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgGetGameRun.GetId()) return MsgGetGameRun.ToParam(&GetGameRun());
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(FindGameCommand(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(FindGameFlag(MsgFindFlag.FromParam(message)));
    if (type == MsgSpell.GetId()) {
        RelaySpell(*MsgSpell.FromParam(message));
        return 0;
    }
    return AnswerScreenTask(self, calls);
}

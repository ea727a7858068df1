// The game run: the one object that holds a play from the screen flow's start of the game screen
// to its end. On the field part (area, water, space system) it keeps the stage controller, the
// run's own spell system, the game texture slots, the map and local flags and variables, the
// play-state lock, the random seed, the times and the replay mode.
//
// Map flags and variables (MFLG, MVAR) are cleared at run start and whenever another stage or
// scene file is loaded; local ones (LFLG, LVAR) by every `BeginPlay`.
#pragma once

#include <cstdint>

#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/game_run_field.h"
#include "task/game/stage_controller.h"

constexpr int GAME_TEXTURE_MAX = 8;
constexpr int MAPFLAG_NUM = 32;  // MFLG00..31, MVAR00..31, LFLG00..31, LVAR00..31

// The replay modes a `BeginPlay` applies.
constexpr int GAME_REPLAY_NORMAL = 0;
constexpr int GAME_REPLAY_RECORD = 1;
constexpr int GAME_REPLAY_PLAYBACK = 2;

class GameRun : public GameRunField {
public:
    GameRun() = default;

    // MFLG and MVAR to 0.
    void ClearMapFlags();
    // The elapsed time once the run has ended (not 0), else now - start time, in milliseconds.
    std::int32_t GetPlayTime() const;
    void LockPlayState() { lock = 1; }
    void UnlockPlayState() { lock = 0; }
    int IsPlayStateLocked() const { return lock; }
    // Registers or removes a receiver in the map spell field; stops on "field" while there is none.
    void AddFieldSpellReceiver(unsigned spell, Handle hTask);
    void RemoveFieldSpellReceiver(unsigned spell, Handle hTask);
    // Loads a height-field file into slot n (0 to 9); 1, or 0 when the file cannot be read (named
    // on the debug output) or n is no slot.
    int LoadHeightFieldFile(int n, const char* path);

    StageController stage;
    SpellcastingSystem spells;
    SpellField* pMapField = nullptr;  // "PG" of the run's spell system while play runs
    std::int32_t gameTextures[GAME_TEXTURE_MAX] = {};
    std::uint32_t mflg = 0;
    std::uint8_t mvar[MAPFLAG_NUM] = {};
    std::uint32_t lflg = 0;
    std::uint8_t lvar[MAPFLAG_NUM] = {};
    std::int32_t lock = 0;
    std::int32_t seed = 0;
    std::int32_t heroCondition = 0;
    std::int32_t heroCounter = 0;
    std::int32_t elapsedTime = 0;
    std::int32_t startTime = 0;
    std::int32_t replayMode = GAME_REPLAY_NORMAL;
};

// The one game run of the program.
GameRun& GetGameRun();

// Run start: a stage-script resource with every name and request cleared, the 8 game texture
// slots taken from the texture bank, the map flags cleared, `BeginPlay`, the music stopped and
// forgotten, hero condition 0, elapsed time 0, start time now, the lock off.
void StartGameRun(GameRun& run);
// Run end: the texture slots given back, elapsed time = now - start time, `BeginPlay`, the
// stage-script resource released.
void EndGameRun(GameRun& run);
// Resets the run for new play: local flags cleared; space system and field reset; the run's spell
// system re-initialised (no map spell field); fog off, every sound slot and the vibration
// stopped; "::MainScreen" opaque black at once; seed = now; the replay mode applied (record,
// playback or the device stopped) and set back to normal.
void BeginPlay(GameRun& run);
// True when the replay record holds a scene label that the loaded stage script has: a playback
// starts there, whatever the current scene label is.
bool IsReplayLabelRunnable(const GameRun& run);
// Forgets what an earlier start-up in the same process left in the run (a test build starts up
// more than once): no script, names, requests, lock or replay mode, an empty spell system.
void ForgetGameRun(GameRun& run);
// Creates the spell field "PG" owned by the task, links it under the run's root and makes it the
// map spell field.
void CreateMapSpellField(GameRun& run, Handle hOwner);

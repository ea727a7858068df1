// What a monster kind's traits say: the named records in which a kind differs from the others
// (its sphere, model, flash, death, the messages its main task passes on, its record and tasks),
// the defaults they start from, and the optional hooks the template looks for (`mons_kind.h`).
#pragma once

#include <cstdint>
#include <iterator>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "system/script/script_chain.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite.h"
#include "typesafeprocess/p_system/taskmessage.h"

constexpr int MONSTER_TASK_PRIORITY = 5;  // the AI task and the flash task
constexpr int MONSTER_GAME_TEXTURE = 3;
constexpr int MONSTER_DEATH_SOUND = 4;

// A kind's variations, each one named record: a kind's traits say only the records in which it
// differs from MonsterTraitsDefaults.

// The sphere the main task answers through.
struct MonsterSphere {
    int category = 7;
    float radius = 0.5f;
};

// The model: the game texture it is drawn with (its sprite's attribute word is 0), and how it is
// made and placed.
struct MonsterModel {
    int gameTexture = MONSTER_GAME_TEXTURE;
    bool lit = true;               // the mesh copy pre-lit at creation
    bool halfTurn = true;          // placed with the half turn (PlaceModel)
    bool yawFromDirection = false; // placed facing the creation direction, else at yaw 0
    float shadow = 0.0f;           // the blob shadow's size; 0: none
};

// The hit flash.
struct MonsterFlash {
    std::uint32_t colour = 0xDCFF0000;
    int limit = 30;               // the flash ends once the counter exceeds it
    bool sparks = false;          // a hit flash and red sparks as it starts
    bool restResets = true;       // the flash at rest sets the shared counter to 0
    bool spawnFlashing = false;   // the flash task is made after the placing and starts flashing
                                  // when bit 0 of the creator's flag is set
};
constexpr MonsterFlash MONSTER_PLAIN_FLASH{};
constexpr MonsterFlash MONSTER_SPARKING_FLASH{.sparks = true};

// The death's order and sound.
struct MonsterDeath {
    int sound = MONSTER_DEATH_SOUND;  // -1: none
    bool dropsFirst = false;          // the drops before game data hears of it
    bool hearsSpell = false;          // the death state answers MsgSpell with 0
};
constexpr MonsterDeath MONSTER_SILENT_DEATH{.sound = -1};

// What the main task does with a message it does not answer itself.
enum class MonsterPassOn {
    None,             // "Invalid State", -1
    AllButFlags,      // to the AI state; MsgGetFlags answered 0 (nothing to lift)
    All,              // to the AI state, MsgGetFlags too (the state says what lifts it)
};

// Where the record lives and the order the creation makes the tasks in.
struct MonsterTasks {
    bool poolMemory = false;   // the record in PG's memory ("pPcb"), not in a control block
    bool playerFirst = false;  // the hero looked up before the AI and flash tasks are made
    int aiPriority = MONSTER_TASK_PRIORITY;
};

// The values most kinds share; a kind's traits derive from it and hide what differs.
struct MonsterTraitsDefaults {
    static constexpr MonsterSphere SPHERE{};
    static constexpr MonsterModel MODEL{};
    static constexpr MonsterFlash FLASH = MONSTER_PLAIN_FLASH;
    static constexpr MonsterDeath DEATH{};
    static constexpr MonsterPassOn PASS_ON = MonsterPassOn::None;
    static constexpr MonsterTasks TASKS{};
    static constexpr int MOTION_SLOTS = 1;  // the set's motion handles (kinds with motions give their own)
    // MsgHitTest: the query's point inside the sphere, whatever its kind.
    static bool HitTest(SpaceEntry& sphere, int /*kind*/, Vector3 p) { return sphere.ContainsPoint(p.x, p.y, p.z) != 0; }
};

// Traits of the kinds whose record keeps vPos, vDir and vPrevPos: creation stores the position
// in vPos and vPrevPos and the direction in vDir, MsgGetPosition answers vPos and MsgCanExamine
// reads vDir.
template <class W>
struct PositionedTraits : MonsterTraitsDefaults {
    using Work = W;
    static void Store(W& w, Vector3 p, Vector3 direction) {
        w.vPos = p;
        w.vDir = direction;
        w.vPrevPos = p;
    }
    static const Vector3* Position(const W& w) { return &w.vPos; }
    static Vector3 Facing(const W& w) { return w.vDir; }
};

// Optional hooks a kind's traits may give:
//   static int View(ScriptContext& line);      // its own "VIEW" operands (1 done, 0 not)
//   static int Execute(ScriptContext& line);   // a command line of its own instead of DOC and VIEW
//   static constexpr const char* SCRIPT_WORDS[] = {"VIEW"};  // the words of its own lines
//   static bool Answer(Handle self, Work& w, const TaskMessage& message, Param& reply);
//                                              // MainProc's answers of its own (true: answered)
//   static constexpr int MOTION_ORDER[] = {1, 0, 3, 2};  // the order DOC CREATE loads the motions
//   static void ReleaseMore(Work& w);          // parts of its own (more spheres, a marker) released
//                                              // before the pattern's parts
//   static void AfterNotice(Work& w, Vector3 centre);  // the death's effects after game data
//                                              // heard of it (a kind that drops first)
template <class K>
concept MonsterOwnCommand = requires(ScriptContext& line) { K::Execute(line); };
template <class K>
concept MonsterOwnAnswers = requires(Handle self, typename K::Work& w, const TaskMessage& message, Param& reply) {
    K::Answer(self, w, message, reply);
};
template <class K>
concept MonsterMoreParts = requires(typename K::Work& w) { K::ReleaseMore(w); };
template <class K>
concept MonsterAfterNotice = requires(typename K::Work& w, Vector3 centre) { K::AfterNotice(w, centre); };
template <class K>
concept MonsterMotionOrder = requires { std::size(K::MOTION_ORDER); };

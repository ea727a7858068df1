// The busiest stage the game can hold, built in the running game on a copy of the sample world:
// a scene file of its own ("stagebz.txt" in the sample stage's folder) loads the sets of five
// monster kinds and gives the meadow's ground, the hero (far off to the south-east, where nothing
// reaches him) and the camera, held on a fixed view over the meadow's west. Then "@ZEL",
// "@TURTLE", "@SNAIL", "@BIGEYE" and "@BLACKTONTON" lines place monsters in equal shares, every
// other one inside the camera's 7.0 view sphere (where they are posed and drawn) and the rest far
// from it, until PG holds half of its tasks, control blocks or sprites; then grass, pots, stones,
// trees and chests fill it up to its limits. What each placement costs is read from PG's counters
// after one frame (the most any one of its kind cost so far counts), and nothing is placed that
// would take PG past a limit less a reserve: room for what the stage makes as it runs (shots,
// hit flashes, dust). Tasks are the limit that binds (every object takes at least one task for
// each control block and sprite it holds), so the reserve is of tasks: as the monsters in view
// shoot they add about 15 tasks, and up to 41 under some draws, so PG is filled to 240 tasks and
// keeps 60 spare; with 24 spare some draws reached 300, where the next task stops the game. The monsters' shots and moves are drawn from the run's
// random numbers, which are seeded afresh once the scene has begun (a fixed seed unless one is
// given), so that the stage is the same in every run; the soak tests run it over many seeds.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "orvcore_random.h"
#include "platform/application.h"
#include "support/pool_figures.h"
#include "support/stage_scenes.h"

constexpr PoolFigures BUSY_STAGE_RESERVE{60, 0, 0, 0};
constexpr std::uint32_t BUSY_STAGE_SEED = 1;

struct BusyKind {
    BusyKind(const char* word, const char* prefix, const char* tail) : word(word), prefix(prefix), tail(tail) {}

    const char* word;    // the line's head and object word: "@ZEL VIEW", "@FIELD ITEM POT"
    const char* prefix;  // of the placed objects' names
    const char* tail;    // after the position: yaw, space
    int placed = 0;
    PoolFigures cost;    // the most one placement took
};

struct BusyStage {
    std::array<BusyKind, 5> monsters{{{"@ZEL VIEW", "BZ", ""},
                                      {"@TURTLE VIEW", "BT", ""},
                                      {"@SNAIL VIEW", "BS", ""},
                                      {"@BIGEYE VIEW", "BE", ""},
                                      {"@BLACKTONTON VIEW", "BB", " Root"}}};
    std::array<BusyKind, 5> fieldObjects{{{"@FIELD ITEM GRASS", "FG", " 0.5"},
                                          {"@FIELD ITEM POT", "FP", " 0"},
                                          {"@FIELD ITEM STONE", "FS", " 0"},
                                          {"@FIELD ITEM TREE", "FT", " 1.2"},
                                          {"@FIELD ITEM TREASURE", "FC", " 3.14159"}}};
    int monstersInView = 0;
    PoolFigures empty;  // PG with the scene's hero, camera and winds only
    PoolFigures full;   // PG once filled

    int MonsterCount() const {
        int n = 0;
        for (const BusyKind& k : monsters) n += k.placed;
        return n;
    }
    int FieldObjectCount() const {
        int n = 0;
        for (const BusyKind& k : fieldObjects) n += k.placed;
        return n;
    }
    std::string Text() const {
        std::string text = "PG empty: " + empty.Text() + "\nPG full: " + full.Text() + "\n";
        for (const auto* kinds : {&monsters, &fieldObjects})
            for (const BusyKind& k : *kinds)
                text += std::string("  ") + k.word + ": " + std::to_string(k.placed) + " placed, each up to tasks " +
                        std::to_string(k.cost.tasks) + ", control blocks " + std::to_string(k.cost.ccbs) +
                        ", sprites " + std::to_string(k.cost.sprites) + ", memory units " +
                        std::to_string(k.cost.memory) + "\n";
        return text + "  monsters inside the 7.0 view sphere: " + std::to_string(monstersInView) + " of " +
               std::to_string(MonsterCount()) + "\n";
    }
};

namespace busy_stage {

// The fixed view: from (52, 3, 58) toward (52, 0, 68).
constexpr float kEye[3] = {52.0f, 3.0f, 58.0f};
constexpr float kLookAt[3] = {52.0f, 0.0f, 68.0f};

inline const char* const kSceneFile = "stagebz.txt";

inline void WriteSceneFile(const std::string& path) {
    const char* lines[] = {
        "// The busy stage: five monster kinds' sets, the meadow, the hero and the camera.",
        "*enter",
        "@GAME TEXTURE LOAD 0 chr/Tobrin/Tobrin.bmp",
        "@GAME TEXTURE LOAD 3 mons/monsters.bmp",
        "@ZEL DOC CREATE",
        "@ZELHEAD DOC CREATE",
        "@TURTLE DOC CREATE",
        "@SNAIL DOC CREATE",
        "@BIGEYE DOC CREATE",
        "@BLACKTONTON DOC CREATE",
        "@END",
        "*busy",
        "@GAME HEIGHTFIELD0 LOAD map/stage0/stage0.tcs",
        "@GAME SPACE Root HEIGHTFIELD 0",
        "@FIELD WATERSURFACE HEIGHT -0.1",
        "@SENDMSG ::MainScreen 666 1",
        "@PCHR ITEM PCHR 125 0 40 0",
        "@CAMERA ITEM CAMERA PCHR",
        "@FIELD ITEM GRASS MORPH",
        "@FIELD ITEM TREE MORPH",
        "@END",
        "*exit",
        "@END",
    };
    std::ofstream out(path, std::ios::binary);
    for (const char* line : lines) out << line << "\r\n";
}

// A point of the camera's view line `ahead` units from the eye.
inline std::array<float, 3> Ahead(float ahead) {
    const float d[3] = {kLookAt[0] - kEye[0], kLookAt[1] - kEye[1], kLookAt[2] - kEye[2]};
    const float n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return {kEye[0] + d[0] / n * ahead, kEye[1] + d[1] / n * ahead, kEye[2] + d[2] / n * ahead};
}

inline float DistanceTo(const std::array<float, 3>& c, float x, float y, float z) {
    return std::sqrt((x - c[0]) * (x - c[0]) + (y - c[1]) * (y - c[1]) + (z - c[2]) * (z - c[2]));
}

// Ground points (x, z), in the order they are taken.
using Slots = std::vector<std::array<float, 2>>;

// Inside the 7.0 view sphere (centre 7.0 ahead of the eye), nearest its centre first, and
// outside the 4.0 sphere (5.6 ahead) where it can be, whose touch makes some kinds shoot.
inline Slots InViewSlots() {
    const auto outer = Ahead(7.0f), inner = Ahead(5.6f);
    Slots slots;
    for (float x = outer[0] - 6.0f; x <= outer[0] + 6.0f; x += 1.2f)
        for (float z = outer[2] - 6.0f; z <= outer[2] + 6.0f; z += 1.2f)
            if (DistanceTo(outer, x, 0.5f, z) < 6.0f) slots.push_back({x, z});
    std::stable_sort(slots.begin(), slots.end(), [&](const auto& a, const auto& b) {
        const bool aOut = DistanceTo(inner, a[0], 0.5f, a[1]) > 4.5f, bOut = DistanceTo(inner, b[0], 0.5f, b[1]) > 4.5f;
        return aOut > bOut;
    });
    return slots;
}
// The meadow's middle, beyond the reach of every view sphere.
inline Slots FarSlots() {
    Slots slots;
    for (float z = 84.0f; z <= 100.0f; z += 2.0f)
        for (float x = 20.0f; x <= 44.0f; x += 2.0f) slots.push_back({x, z});
    return slots;
}
// The level grass east of the monsters, partly inside the camera's widest view sphere.
inline Slots FieldSlots() {
    Slots slots;
    for (float z = 72.0f; z <= 100.0f; z += 1.6f)
        for (float x = 56.0f; x <= 90.0f; x += 1.6f) slots.push_back({x, z});
    return slots;
}

inline bool Fits(const PoolFigures& now, const PoolFigures& cost, const PoolFigures& reserve, std::uint32_t memoryUnits) {
    return now.tasks + cost.tasks <= PG_TASK_LIMIT - reserve.tasks && now.ccbs + cost.ccbs <= PG_CCB_LIMIT - reserve.ccbs &&
           now.sprites + cost.sprites <= PG_SPRITE_LIMIT - reserve.sprites &&
           now.memory + cost.memory <= memoryUnits - reserve.memory;
}

// Places one object of the kind at the slot, runs a frame and keeps what it cost.
inline void Place(Application& app, BusyKind& kind, const std::array<float, 2>& at) {
    const PoolFigures before = ReadPoolFigures<PG>();
    char position[64];
    std::snprintf(position, sizeof position, " %.2f 0 %.2f", at[0], at[1]);
    RunLinesAsLabel(GetSystemCore().scriptSystem,
                    {std::string(kind.word) + " " + kind.prefix + std::to_string(kind.placed) + position + kind.tail});
    app.RunFrames(1);
    const PoolFigures after = ReadPoolFigures<PG>();
    ++kind.placed;
    kind.cost.tasks = std::max(kind.cost.tasks, after.tasks - before.tasks);
    kind.cost.ccbs = std::max(kind.cost.ccbs, after.ccbs - before.ccbs);
    kind.cost.sprites = std::max(kind.cost.sprites, after.sprites - before.sprites);
    kind.cost.memory = std::max<std::uint32_t>(kind.cost.memory, after.memory > before.memory ? after.memory - before.memory : 0);
}

}  // namespace busy_stage

// From a running game (on the sample stage, the world copy in `world`): writes the scene file,
// enters it, seeds the random numbers, holds the camera on its view and fills PG as described
// above. False when the scene did not begin. It may be built again in the same game: entering
// the scene starts PG afresh.
inline bool BuildBusyStage(Application& app, const std::string& world, BusyStage& stage,
                           std::uint32_t seed = BUSY_STAGE_SEED, const PoolFigures& reserve = BUSY_STAGE_RESERVE) {
    using namespace busy_stage;
    const StageScene scene{"script/stage0/", kSceneFile, "*busy"};
    WriteSceneFile(world + "/" + scene.folder + scene.file);
    if (!EnterScene(app, scene, StageScenes{})) return false;
    SeedRandom(seed);
    char view[128];
    std::snprintf(view, sizeof view, "@CAMERA LOOKAT %g %g %g %g %g %g", kEye[0], kEye[1], kEye[2], kLookAt[0],
                  kLookAt[1], kLookAt[2]);
    RunLinesAsLabel(GetSystemCore().scriptSystem, {view});
    app.RunFrames(2);
    stage.empty = ReadPoolFigures<PG>();
    std::uint32_t used = 0, free = 0;
    PG::GetMemoryUsage(&used, &free);
    const std::uint32_t memoryUnits = used + free;

    const Slots inView = InViewSlots(), far = FarSlots(), field = FieldSlots();
    std::size_t nextInView = 0, nextFar = 0, nextField = 0;
    // Monsters, a round of one of each kind at a time, until PG is half full.
    const auto halfFull = [](const PoolFigures& f) {
        return 2 * f.tasks >= PG_TASK_LIMIT || 2 * f.ccbs >= PG_CCB_LIMIT || 2 * f.sprites >= PG_SPRITE_LIMIT;
    };
    while (!halfFull(ReadPoolFigures<PG>())) {
        PoolFigures round;
        for (const BusyKind& k : stage.monsters) {
            round.tasks += k.cost.tasks;
            round.ccbs += k.cost.ccbs;
            round.sprites += k.cost.sprites;
            round.memory += k.cost.memory;
        }
        if (!Fits(ReadPoolFigures<PG>(), round, reserve, memoryUnits)) break;
        for (BusyKind& k : stage.monsters) {
            const bool inside = stage.MonsterCount() % 2 == 0 && nextInView < inView.size();
            if (!inside && nextFar == far.size()) break;
            Place(app, k, inside ? inView[nextInView++] : far[nextFar++]);
            if (inside) ++stage.monstersInView;
        }
    }
    // Field objects in turn, each kind while it still fits.
    for (bool placed = true; placed && nextField < field.size();) {
        placed = false;
        for (BusyKind& k : stage.fieldObjects) {
            if (nextField == field.size() || !Fits(ReadPoolFigures<PG>(), k.cost, reserve, memoryUnits)) continue;
            Place(app, k, field[nextField++]);
            placed = true;
        }
    }
    stage.full = ReadPoolFigures<PG>();
    return true;
}

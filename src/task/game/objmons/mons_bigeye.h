// BigEye: a floating eye of 3 hit points placed by "@BIGEYE". It bobs 0.5 up and down round a
// point 1.0 above where it was placed, hovering 60 frames (a ring of three to five shots on
// counts 30 and 60 while the camera's 4.0 view sphere touches it) and drifting 150 frames in one
// of eight directions at 0.05 a frame (rising ground turns it, the hero and blocking objects hold
// it), for ever. It never follows the ground. Killed, it leaves a dust cloud and a heart, silently.
//
// Its set is one mesh file, "mons/BigEye/BigEye.mgy": item 0 the floating eye, which the BigEye's
// sprite draws as it stands (no copy, no skeleton, unlit, no shadow), item 1 the small eye that
// the SmallEyes circling a partner draw, so "@BIGEYE DOC CREATE" comes before the first BigEye
// and the first "@SMALLEYE VIEW".
//
//   @BIGEYE DOC CREATE
//   @BIGEYE VIEW BEYE0 40 0 70 [space]
//   @BIGEYE DOC RELEASE
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/script/script_command.h"
#include "task/game/objmons/mons_kind.h"
#include "xgy/mesh.h"
#include "xgy/xgy_resources.h"

namespace bigeye {

constexpr const char* MESH_FILE = "mons/BigEye/BigEye.mgy";
constexpr int EYE_ITEM = 0;        // the floating eye
constexpr int SMALL_EYE_ITEM = 1;  // the SmallEye's model

constexpr int HIT_POINTS = 3;
constexpr float BASE_RAISE = 1.0f;   // the bobbing's centre above the placing
constexpr float BOB_STEP = 0.2f;     // radians a frame
constexpr float BOB_HEIGHT = 0.5f;
constexpr int HOVER_FRAMES = 60;     // the 61st frame turns to the drift
constexpr int DRIFT_FRAMES = 150;    // the 151st frame turns to the hover
constexpr float DRIFT_SPEED = 0.05f;
constexpr int SHOT_INTERVAL = 30;
constexpr float SHOT_RADIUS = 1.0f;
constexpr int SHOT_MIN = 3;
constexpr int SHOT_EXTRA = 3;        // 3 + RandomBelow(3) shots
constexpr float HEART_RAISE = 1.0f;

struct Doc {
    MeshFileServiceP2::ResourceHandle hMesh;
};
inline Doc doc;

// The mesh file in a new P2 resource (the old one released first); a file that cannot be read is
// named and leaves the handle null.
void LoadDoc();
void ReleaseDoc();
// The loaded mesh file; null while the set is released or empty.
MeshFile* DocMesh();
// True while the set's mesh holds the item (a sprite may draw it).
bool HasItem(int item);

struct Work : MonsterWork {
    Vector3 vPos;
    float fBaseY = 0.0f;  // the placing's height + 1.0: the centre of the bobbing
    Vector3 vDir;         // the drift's step; (0, 0, 1) at creation
    float fYaw = 0.0f;
    Vector3 vPrevPos;
    std::int32_t nCount = 0;  // shared by the AI states and the flash
    float fBob = 0.0f;        // the bobbing's angle
    std::int32_t nHitPoints = 0;
    Handle hPlayer;
    Handle hAI;
    Handle hFlash;
};

Param HoverProc(Handle self);
Param DriftProc(Handle self);

struct Traits : MonsterTraitsDefaults {
    using Work = bigeye::Work;
    static constexpr const char* WORD = "@BIGEYE";
    static constexpr int HIT_POINTS = bigeye::HIT_POINTS;
    static constexpr MonsterFlash FLASH = MONSTER_SPARKING_FLASH;
    // The dust and the heart only; a spell is accepted while it dies, as in its other states.
    static constexpr MonsterDeath DEATH{.sound = -1, .hearsSpell = true};
    // "DOC CREATE", "DOC RELEASE", "VIEW name x y z [space]": 1; anything else 0.
    static int Execute(ScriptContext& line);
    static const Vector3* Position(const Work& w) { return &w.vPos; }
    static Vector3 Facing(const Work& w) { return w.vDir; }
    static void Drops(Work& w, Vector3 centre);
};

using Kind = MonsterKind<Traits>;

// "@BIGEYE": the kind's command.
ScriptCommand* CommandObject();

// One BigEye at (x, y, z) under the space (empty: "Root"); its main task. Hovering from the start.
Handle CreateBigEye(const char* name, float x, float y, float z, const char* space);

}  // namespace bigeye

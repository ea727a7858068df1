// The logo screen: the resident task "LOGO" in P0 at priority 14, registered with the P1 service,
// started and ended by the screen manager ("@GAMEN LOGO"). It shows the logo model (two meshes of
// "common/logo.mgy" posed by "common/logo.kgy" along "common/logo.tgy") turning back to face the
// camera over the 160 × 32 logo picture of the common texture, cut into 32 one-pixel rows that
// swing sideways and settle; when they have settled (frame 257) the chime (sound slot 9) plays, a
// sparkle rises and the model plays its motion. After 300 frames, or at once when attack is
// pressed, "::MainScreen" closes over the picture and 31 frames later the screen ends with 0,
// taking a sparkle that is still rising with it.
//
// A mesh file with fewer than two meshes, or a key file with fewer tracks than the two meshes or
// the motion tree need, is refused when the screen starts (reported, naming the file): the screen
// then shows nothing and ends with 0 in its first frame.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "typesafeprocess/p_system/structset.h"
#include "xgy/motion_matrix.h"
#include "xgy/xgy_resources.h"

class GamenManager;

constexpr int LOGO_MESH_NUM = 2;
constexpr int LOGO_ROW_NUM = 32;
constexpr int LOGO_SPHEREMAP_SLOT = 10;   // texture slot of the sphere maps
constexpr int LOGO_SPARKLE_SLOT = 9;      // texture slot of the effect pictures
constexpr int LOGO_CHIME_SOUND = 9;
constexpr int LOGO_WAIT_FRAMES = 300;     // the waiting state ends above this count
constexpr int LOGO_END_FRAMES = 30;       // the end state finishes above this count
constexpr const char* LOGO_MESH_FILE = "common/logo.mgy";
constexpr const char* LOGO_TREE_FILE = "common/logo.tgy";
constexpr const char* LOGO_KEY_FILE = "common/logo.kgy";
constexpr const char* LOGO_MUSIC_FILE = "bgm\\1300.mid";
constexpr const char* LOGO_SPHEREMAP_FILE = "common/spheremaps.bmp";
constexpr const char* LOGO_SPHEREMAP2_FILE = "common/spheremaps2.bmp";

// What the screen holds while it runs; all empty (null) between runs.
struct LogoWork {
    GamenManager* pManager = nullptr;
    MeshFileServiceP1::ResourceHandle hMesh;
    KeyFileServiceP1::ResourceHandle hKeys;
    MotionTree tree;                              // in gMCB
    StructSet<TransformMatrix> localPoses;        // in P1's memory, one per key track
    StructSet<TransformMatrix> worldPoses;
    MeshSprite* meshes[LOGO_MESH_NUM] = {};
    Sprite2D* rows[LOGO_ROW_NUM] = {};
    Handle hAnimTask;
    Handle hControlTask;
    Handle hSparkleTask;                          // the sparkle's task; it may have ended by itself
    float amplitude = 0.0f;
    float motionTime = 0.0f;
    std::int32_t frameCounter = 0;  // shared by the control states
    std::int32_t chimeFlag = 0;
    std::int32_t sphereMapCell = 0;
    std::int32_t wireFrame = 0;     // 1 when the model is drawn as a wire frame
    std::int32_t refused = 0;       // 1 when the mesh or key file did not fit the model
};

// Creates the resident task in P0 at priority 14.
Handle CreateLogoTask();
// 1, 2, 3 and 10 answer 0; `MsgGamenStart` builds and starts the screen, `MsgGamenEnd` takes it
// down; `MsgDelete` ends the task; `MsgIsName` answers 1 for "LOGO"; `MsgFindCommand` and
// `MsgFindFlag` answer null; `MsgServiceNotice` 0; anything else is reported "Invalid State"
// and answered -1.
Param LogoTaskProc(Handle self);

// One sparkle at the position: a billboard of the effect pictures that rises for 40 frames; its
// task. No free control block in P1 stops on "pCcb".
Handle SpawnLogoSparkle(Vector3 position);

// The x of picture row i for the amplitude: neighbouring rows swing in opposite directions.
int LogoRowX(int i, float amplitude);

// The screen's state (tests).
const LogoWork& GetLogoWork();

// The screen's parts, shared by its source files.
LogoWork& LogoWorkRef();
Param LogoAnimTaskProc(Handle self);

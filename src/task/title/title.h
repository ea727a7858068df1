// The title screen: the resident task "TITLE" in P0 at priority 14, registered with the P1
// service, started and ended by the screen manager ("@GAMEN TITLE"). Over a turning title model
// (mesh 0 of "common/title.mgy") and a shimmering sphere it shows the title picture, a blinking
// prompt, its second line and a column of the picture under which a drop forms (20 frames),
// falls (15 frames) and splashes, over and over. Attack or the screens key plays the decide
// sound (13), "::MainScreen" closes, and the screen ends with 0 sixteen frames later; sound slot 1
// is stopped on the way out. The music "bgm\feather.mid" loops while it runs.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "xgy/xgy_resources.h"

class GamenManager;

constexpr const char* TITLE_TEXTURE_FILE = "common/title.bmp";
constexpr const char* TITLE_MESH_FILE = "common/title.mgy";
constexpr const char* TITLE_MUSIC_FILE = "bgm\\feather.mid";
constexpr int TITLE_DECIDE_SOUND = 13;
constexpr int TITLE_STOPPED_SOUND = 1;
constexpr int TITLE_END_FRAMES = 30;     // the end state finishes above this count
constexpr int TITLE_COLUMN_X = 160;
constexpr int TITLE_COLUMN_Y = 70;
constexpr int TITLE_DROP_X = TITLE_COLUMN_X + 32;
constexpr int TITLE_DROP_Y = TITLE_COLUMN_Y + 32;
constexpr int TITLE_DROP_FRAME_NUM = 9;  // 0 to 4 the drop, 5 to 8 its splash
constexpr float TITLE_DROP_FLOOR = 200.0f;

enum TitleSpriteIndex { TITLE_PICTURE, TITLE_PROMPT, TITLE_SECOND_LINE, TITLE_COLUMN, TITLE_DROP, TITLE_2D_NUM };

// What the screen holds while it runs; all empty (null) between runs.
struct TitleWork {
    GamenManager* pManager = nullptr;
    std::int32_t textureSlot = -1;
    MeshFileServiceP1::ResourceHandle hMesh;
    MeshSprite* model = nullptr;
    MeshSprite* sphere = nullptr;
    Sprite2D* sprites[TITLE_2D_NUM] = {};
    Handle hAnimTask;
    Handle hControlTask;
    Handle hDropTask;
    float t = 0.0f;
    float angleX = 0.0f;
    float angleY = 0.0f;
    std::int32_t frameCounter = 0;  // advanced by the animation task and by the end state
    std::int32_t dropCounter = 0;
    std::int32_t dropIndex = 0;
    float dropHeight = 0.0f;
    float dropSpeed = 0.0f;
};

// Creates the resident task in P0 at priority 14.
Handle CreateTitleTask();
// 1, 2, 3 and 10 answer 0; `MsgGamenStart` builds and starts the screen, `MsgGamenEnd` takes it
// down; `MsgDelete` ends the task; `MsgIsName` answers 1 for "TITLE"; `MsgFindCommand` and
// `MsgFindFlag` answer null; `MsgServiceNotice` 0; anything else is reported "Invalid State"
// and answered -1.
Param TitleTaskProc(Handle self);

// The screen's state (tests).
const TitleWork& GetTitleWork();

// The screen's parts, shared by its source files.
TitleWork& TitleWorkRef();
// Shows drop frame j (0 .. 8) of the title texture.
void ShowTitleDropFrame(TitleWork& o, int j);
Param TitleDropGrowState(Handle self);
Param TitleDropFallState(Handle self);
Param TitleDropSplashState(Handle self);

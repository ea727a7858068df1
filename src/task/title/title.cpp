/*
 * Builds, animates and takes down the title screen, with all its state in the one record
 * `g_title`. The resident P0 task answers the screen manager through `AnswerScreenTask`.
 * `StartTitle` loads the texture, music and mesh, makes the sprites, and then starts three P1
 * tasks at priority 4: the animation, the control task (wait state, then end state) and the drop,
 * whose states reach the record through `TitleWorkRef`. `EndTitle` kills those tasks before it
 * frees what they touch.
 */
#include "task/title/title.h"

#include <cmath>

#include "common/report.h"
#include "orvcore.h"
#include "orvservice.h"
#include "platform/file.h"
#include "render_camera.h"
#include "system/resource/model_slots.h"
#include "system/resource/resource.h"
#include "system/sound/sound_calls.h"
#include "task/screen_task.h"
#include "task/task_gamen.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "xgy/motion_matrix.h"

namespace {

constexpr int TITLE_TASK_PRIORITY = 14;
constexpr int TITLE_WORK_PRIORITY = 4;
constexpr char TITLE_TASK_NAME[] = "TITLE";
constexpr int TITLE_MODEL_PRIORITY = 22;
constexpr int TITLE_SPRITE_PRIORITY = 21;
constexpr int TITLE_SPHEREMAP_SLOT = 10;
constexpr int TITLE_PROMPT_BLINK = 10;  // frames between the prompt's toggles
// Added to t each frame. The model turns t radians about X and Y, and the sphere's colour follows
// sin(t), one full cycle in about 63 frames (2π / 0.1).
constexpr float TITLE_TIME_STEP = 0.1f;
constexpr float TITLE_SPHERE_SCALE = 1.5f;
constexpr float TITLE_MODEL_DEPTH = 2.0f;
constexpr std::uint32_t TITLE_MODEL_ATTRIBUTE = 0x38000;   // colour, vertex colour, no texture
constexpr std::uint32_t TITLE_SPHERE_ATTRIBUTE = 0x120000; // sphere map, colour

// Where each 2D piece stands and which rectangle of the title texture it shows.
struct TitlePiece {
    int x, y;
    std::int16_t rect[4];
    std::uint32_t attribute;
};
// Indexed by `TitleSpriteIndex`, so the order must match the enum. Each rect is u, v, width and
// height in the title texture.
constexpr TitlePiece TITLE_PIECES[TITLE_2D_NUM] = {
    {0, 48, {0, 192, 256, 48}, 0x6000000},                                  // the title picture
    {112, 176, {0, 240, 64, 16}, 0x4000000},                                // the prompt
    {80, 208, {64, 240, 112, 16}, 0x4000000},                               // its second line
    {TITLE_COLUMN_X, TITLE_COLUMN_Y, {176, 0, 80, 128}, 0x6000000},         // the column
    {TITLE_DROP_X, TITLE_DROP_Y, {160, 0, 16, 16}, 0x6000000},              // the drop, frame 0
};

// StartTitle overwrites this record whole and EndTitle empties its resources, so nothing survives
// between runs.
TitleWork g_title;

// The colour closes; the counter also grows in the animation task, so the screen ends in the
// 16th frame of this state. Leaving stops sound slot 1.
Param TitleEndState(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        // Zeroed here so the count starts at entry, not from the frames the animation task counted
        // before.
        g_title.frameCounter = 0;
        SendMainScreen(0);
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        GetSystemCore().soundSystem.StopSoundSlot(TITLE_STOPPED_SOUND);
        return 0;
    }
    if (type == TASKMSG_FRAME) {
        // By frame 16 the counter holds 31 or 32, depending on whether the animation task ran
        // first that frame. Both values pass 30, so the finishing frame does not depend on task
        // order.
        if (++g_title.frameCounter > TITLE_END_FRAMES) FinishScreenOnce(g_title.pManager);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

// Fully covered at first, the colour fades away; attack or the screens key decides.
Param TitleWaitState(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        // Zeroes the time, angles and counter that the animation task advances, so the wait begins
        // with the model unturned and the prompt's blink from its start.
        g_title.t = g_title.angleX = g_title.angleY = 0.0f;
        g_title.frameCounter = 0;
        SendMainScreen(5);
        SendMainScreen(1);
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        const SystemCore& core = GetSystemCore();
        if (core.IsTriggeredAttack() || core.IsTriggeredScreens()) {
            PlaySe(TITLE_DECIDE_SOUND, 0);
            P1::ChangeTaskProcess(self, &TitleEndState);
        }
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

// One frame of animation. The prompt's hide flag flips on every 10th frame, so it shows for 10
// frames and hides for 10. Both world matrices are built from fresh matrices each frame, so
// nothing accumulates.
void AnimateTitle(TitleWork& o) {
    ++o.frameCounter;
    o.t += TITLE_TIME_STEP;
    o.angleX = o.angleY = o.t;
    if (o.frameCounter % TITLE_PROMPT_BLINK == 0) o.sprites[TITLE_PROMPT]->rec.attribute ^= ATR_HIDE;

    TransformMatrix model;
    model.RotateZXY(o.angleX, o.angleY, 0.0f);
    model.Translate(0.0f, 0.0f, TITLE_MODEL_DEPTH);
    o.model->rec.world.matrix = model.m;

    TransformMatrix sphere;
    sphere.Scale(TITLE_SPHERE_SCALE, TITLE_SPHERE_SCALE, TITLE_SPHERE_SCALE);
    sphere.Translate(0.0f, 0.0f, TITLE_MODEL_DEPTH);
    o.sphere->rec.world.matrix = sphere.m;
    // c runs from 0 to 255 with sin(t); at t = 0 it is 127 (127.5 truncated). The word puts alpha
    // 255 - c, red and green c, and blue 255 - c. At sin = 1 that is alpha 0 with full red and
    // green; at sin = -1 it is alpha 255 with full blue.
    const std::uint32_t c = static_cast<std::uint8_t>(static_cast<int>((std::sin(o.t) + 1.0f) * 255.0f / 2.0f));
    o.sphere->rec.colour = (255 - c) << 24 | c << 16 | c << 8 | (255 - c);
}

Param TitleAnimTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        g_title.t = g_title.angleX = g_title.angleY = 0.0f;
        g_title.frameCounter = 0;
        gRenderCamera.SetViewParams({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f});
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        AnimateTitle(g_title);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

// A mesh file without a mesh 0 leaves its sprite hidden for good (the drawer would stop on it).
MeshSprite* MakeMeshSprite(const Handle& hMesh, const char* fileName, int textureSlot,
                           std::uint32_t colour, std::uint32_t attribute, int priority) {
    const MeshFile* pMeshFile = static_cast<MeshFile*>(MsgGetResourceData.Send(hMesh, Handle()));
    if (pMeshFile == nullptr || pMeshFile->GetNum() < 1) {
        ReportFileError(fileName, "holds no mesh; it is not drawn");
        attribute |= ATR_HIDE;
    }
    MeshSprite* sprite = P1::NewSprite<MeshSprite>();
    VM_VERIFY(sprite);
    sprite->rec.hMesh = hMesh;
    sprite->rec.meshIndex = 0;
    sprite->rec.textureSlot = static_cast<std::uint8_t>(textureSlot);
    sprite->rec.colour = colour;
    sprite->rec.attribute = attribute;
    P1::LinkSprite(sprite, priority, 0);
    return sprite;
}

void MakeSprites() {
    g_title.model =
        MakeMeshSprite(g_title.hMesh, TITLE_MESH_FILE, 0, 0xffff6464, TITLE_MODEL_ATTRIBUTE, TITLE_MODEL_PRIORITY);
    g_title.sphere = MakeMeshSprite(GetCommonMeshFile(), "common/common.mgy", TITLE_SPHEREMAP_SLOT, 0x96c8c8ff,
                                    TITLE_SPHERE_ATTRIBUTE, TITLE_SPRITE_PRIORITY);
    // The sphere gets its scale now, without the depth offset that AnimateTitle adds from its
    // first frame on.
    TransformMatrix sphere;
    sphere.Scale(TITLE_SPHERE_SCALE, TITLE_SPHERE_SCALE, TITLE_SPHERE_SCALE);
    g_title.sphere->rec.world.matrix = sphere.m;
    // One 2D sprite per piece, all at sprite priority 21 and drawn from the screen's texture slot,
    // which must already be loaded.
    for (int i = 0; i < TITLE_2D_NUM; ++i) {
        const TitlePiece& piece = TITLE_PIECES[i];
        Sprite2D* sprite = P1::NewSprite<Sprite2D>();
        VM_VERIFY(sprite);
        sprite->rec.x = piece.x;
        sprite->rec.y = piece.y;
        SetSpriteImage(sprite, static_cast<std::uint8_t>(g_title.textureSlot), piece.rect);
        sprite->rec.attribute = piece.attribute;
        sprite->rec.alpha = 255;
        sprite->rec.colour = 0x00ffffff;
        P1::LinkSprite(sprite, TITLE_SPRITE_PRIORITY, 0);
        g_title.sprites[i] = sprite;
    }
}

// The order matters: the sprites need the texture slot and mesh handle, and the tasks come last
// because their create and frame steps read the sprites.
void StartTitle(GamenManager* pManager) {
    g_title = TitleWork();  // nothing of an earlier run is held any more
    g_title.pManager = pManager;
    g_title.textureSlot = cResTexture.AllocTextureSlot();
    cResTexture.LoadTextureSlot(g_title.textureSlot, TITLE_TEXTURE_FILE);
    MusicPlayer& music = GetSystemCore().musicPlayer;
    music.LoadMusic(TITLE_MUSIC_FILE);
    PlayBgm(1);
    g_title.hMesh = MeshFileServiceP1::Create();
    MeshFileServiceP1::Load(g_title.hMesh, TITLE_MESH_FILE);
    MakeSprites();
    g_title.hAnimTask = P1::CreateTask(&TitleAnimTaskProc, TITLE_WORK_PRIORITY, nullptr);
    g_title.hControlTask = P1::CreateTask(&TitleWaitState, TITLE_WORK_PRIORITY, nullptr);
    g_title.hDropTask = P1::CreateTask(&TitleDropGrowState, TITLE_WORK_PRIORITY, nullptr);
}

// The tasks are killed first so none of them runs against freed sprites or slots. Every field ends
// empty, matching the record's state between runs.
void EndTitle() {
    g_title.pManager = nullptr;
    P1::KillTask(g_title.hAnimTask);
    P1::KillTask(g_title.hControlTask);
    P1::KillTask(g_title.hDropTask);
    g_title.hAnimTask = g_title.hControlTask = g_title.hDropTask = Handle();
    GetSystemCore().musicPlayer.StopMusic();
    // Skipped when no slot is held, so a second EndTitle never frees slot -1.
    if (g_title.textureSlot >= 0) cResTexture.FreeTextureSlot(g_title.textureSlot);
    g_title.textureSlot = -1;
    MeshFileServiceP1::Release(g_title.hMesh);
    g_title.hMesh = MeshFileServiceP1::ResourceHandle();
    for (Sprite2D*& sprite : g_title.sprites) {
        FreeScreenSprite(sprite);
        sprite = nullptr;
    }
    FreeScreenSprite(g_title.model);
    FreeScreenSprite(g_title.sphere);
    g_title.model = g_title.sphere = nullptr;
}

}  // namespace

// The drop's states change the record through this mutable accessor; tests get the const one.
TitleWork& TitleWorkRef() { return g_title; }
const TitleWork& GetTitleWork() { return g_title; }

Handle CreateTitleTask() { return P0::CreateTask(&TitleTaskProc, TITLE_TASK_PRIORITY, nullptr); }

Param TitleTaskProc(Handle self) {
    // AnswerScreenTask answers the messages, running StartTitle and EndTitle when the screen
    // manager starts and ends the screen.
    static constexpr ScreenTaskCalls calls = {TITLE_TASK_NAME, &StartTitle, &EndTitle};
    return AnswerScreenTask(self, calls);
}

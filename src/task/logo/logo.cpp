#include "task/logo/logo.h"

#include <new>

#include "common/report.h"
#include "orvcore.h"
#include "orvcore_random.h"
#include "orvservice.h"
#include "platform/file.h"
#include "system/resource/defresource.h"
#include "system/resource/resource.h"
#include "system/sound/sound_calls.h"
#include "task/screen_task.h"
#include "task/task_gamen.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int LOGO_TASK_PRIORITY = 14;
constexpr int LOGO_WORK_PRIORITY = 4;
constexpr char LOGO_TASK_NAME[] = "LOGO";
constexpr int LOGO_MESH_PRIORITY = 23;
constexpr int LOGO_ROW_PRIORITY = 21;
constexpr int LOGO_ROW_X = 64;
constexpr int LOGO_ROW_Y = 176;
constexpr int LOGO_ROW_WIDTH = 160;
// The common texture takes the first slot handed out at start-up.
constexpr int COMMON_TEXTURE_SLOT = RESTEXTURE_FIXED;
constexpr std::uint32_t LOGO_MESH_COLOUR = 0xff64ff64;
constexpr std::uint32_t LOGO_MESH_ATTRIBUTE = 0x110000;  // vertex colour and the sphere map
constexpr std::uint32_t LOGO_ROW_ATTRIBUTE = 0x6000000;  // texture alpha, 256-unit space

LogoWork g_logo;

Param LogoWaitState(Handle self);
Param LogoEndState(Handle self);

// The colour closes over the picture; 31 frames later the screen finishes.
Param LogoEndState(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        g_logo.frameCounter = 0;
        SendMainScreen(0);
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        if (++g_logo.frameCounter > LOGO_END_FRAMES) {
            // Once only: the manager's next turn takes the screen down.
            FinishScreenOnce(g_logo.pManager);
        }
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

// The covering colour fades away; after 300 frames or on attack the end state follows.
Param LogoWaitState(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        SendMainScreen(1);
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        ++g_logo.frameCounter;
        if (g_logo.frameCounter > LOGO_WAIT_FRAMES || GetSystemCore().IsTriggeredAttack())
            P1::ChangeTaskProcess(self, &LogoEndState);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

// A refused model: the screen ends in its first frame.
Param LogoRefusedState(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        FinishScreenOnce(g_logo.pManager);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

// The model needs both meshes, and the key file a pose for both meshes and for every node of
// the motion tree (the poses are read by node and by mesh index).
bool LogoAssetsFit(MeshFile& meshes, KeyFile& keys, MotionTree& tree) {
    const int meshNum = meshes.GetNum();
    if (meshNum < LOGO_MESH_NUM) {
        ReportFileError(LOGO_MESH_FILE, "has fewer meshes than the logo needs; the logo is skipped");
        VM_ASSERT(meshNum >= LOGO_MESH_NUM);
        return false;
    }
    const int trackNum = keys.GetNum();
    if (trackNum < LOGO_MESH_NUM || trackNum < tree.GetNum()) {
        ReportFileError(LOGO_KEY_FILE, "has fewer key tracks than the logo model needs; the logo is skipped");
        VM_ASSERT(trackNum >= LOGO_MESH_NUM && trackNum >= tree.GetNum());
        return false;
    }
    return true;
}

// Sphere map r ≠ 0: one of the sixteen of the first sheet; else one of the first eight of the
// second, the eighth of which draws the model as a wire frame.
void ChooseSphereMap() {
    const int r = RandomBelow(2);
    if (r != 0) {
        cResTexture.LoadTextureSlot(LOGO_SPHEREMAP_SLOT, LOGO_SPHEREMAP_FILE);
        g_logo.sphereMapCell = RandomBelow(16);
        g_logo.wireFrame = 0;
    } else {
        cResTexture.LoadTextureSlot(LOGO_SPHEREMAP_SLOT, LOGO_SPHEREMAP2_FILE);
        g_logo.sphereMapCell = RandomBelow(8);
        g_logo.wireFrame = g_logo.sphereMapCell == 7 ? 1 : 0;
    }
}

void MakeSprites() {
    for (int i = 0; i < LOGO_MESH_NUM; ++i) {
        MeshSprite* sprite = P1::NewSprite<MeshSprite>();
        VM_VERIFY(sprite);
        sprite->rec.hMesh = g_logo.hMesh;
        sprite->rec.meshIndex = static_cast<std::uint8_t>(i);
        sprite->rec.textureSlot = LOGO_SPHEREMAP_SLOT;
        sprite->rec.atlasCell = static_cast<std::uint8_t>(g_logo.sphereMapCell);
        sprite->rec.colour = LOGO_MESH_COLOUR;
        sprite->rec.attribute = g_logo.wireFrame != 0 ? ATR_FILL_WIREFRAME : LOGO_MESH_ATTRIBUTE;
        sprite->rec.world.matrix = Matrix4::Identity();
        P1::LinkSprite(sprite, LOGO_MESH_PRIORITY, 0);
        g_logo.meshes[i] = sprite;
    }
    for (int i = 0; i < LOGO_ROW_NUM; ++i) {
        Sprite2D* row = P1::NewSprite<Sprite2D>();
        VM_VERIFY(row);
        row->rec.x = LOGO_ROW_X;
        row->rec.y = LOGO_ROW_Y + i;
        const std::int16_t rect[4] = {0, static_cast<std::int16_t>(i), LOGO_ROW_WIDTH, 1};
        SetSpriteImage(row, COMMON_TEXTURE_SLOT, rect);
        row->rec.attribute = LOGO_ROW_ATTRIBUTE;
        row->rec.alpha = 255;
        row->rec.colour = 0x00ffffff;
        P1::LinkSprite(row, LOGO_ROW_PRIORITY, 0);
        g_logo.rows[i] = row;
    }
}

void StartLogo(GamenManager* pManager) {
    // A fresh record: nothing of an earlier run is held any more (each run ends with its end).
    g_logo.~LogoWork();
    ::new (&g_logo) LogoWork();
    g_logo.pManager = pManager;
    MusicPlayer& music = GetSystemCore().musicPlayer;
    music.LoadMusic(LOGO_MUSIC_FILE);
    PlayBgm(0);

    g_logo.hMesh = MeshFileServiceP1::Create();
    MeshFileServiceP1::Load(g_logo.hMesh, LOGO_MESH_FILE);
    const int bRet = LoadMotionTree(g_logo.tree, LOGO_TREE_FILE, gMCB);
    VM_VERIFY(bRet);
    g_logo.hKeys = KeyFileServiceP1::Create();
    KeyFileServiceP1::Load(g_logo.hKeys, LOGO_KEY_FILE);
    KeyFile& keys = *KeyFileServiceP1::GetData(g_logo.hKeys);
    MeshFile& meshes = *MeshFileServiceP1::GetData(g_logo.hMesh);
    g_logo.refused = LogoAssetsFit(meshes, keys, g_logo.tree) ? 0 : 1;

    if (g_logo.refused == 0) {
        g_logo.localPoses.Create(keys.GetNum(), *P1::GetMcb());
        g_logo.worldPoses.Create(keys.GetNum(), *P1::GetMcb());
        ChooseSphereMap();
        MakeSprites();
        g_logo.hAnimTask = P1::CreateTask(&LogoAnimTaskProc, LOGO_WORK_PRIORITY, nullptr);
        g_logo.hControlTask = P1::CreateTask(&LogoWaitState, LOGO_WORK_PRIORITY, nullptr);
    } else {
        g_logo.hControlTask = P1::CreateTask(&LogoRefusedState, LOGO_WORK_PRIORITY, nullptr);
    }
}

void EndLogo() {
    g_logo.pManager = nullptr;
    cResTexture.LoadTextureSlot(LOGO_SPHEREMAP_SLOT, LOGO_SPHEREMAP_FILE);
    P1::KillTask(g_logo.hAnimTask);
    P1::KillTask(g_logo.hControlTask);
    // A sparkle still rising goes with the screen (its leave frees its picture and record).
    if (!g_logo.hSparkleTask.IsNull() && P1::EnableTaskHandle(g_logo.hSparkleTask)) P1::KillTask(g_logo.hSparkleTask);
    g_logo.hAnimTask = Handle();
    g_logo.hControlTask = Handle();
    g_logo.hSparkleTask = Handle();
    GetSystemCore().musicPlayer.StopMusic();
    MeshFileServiceP1::Release(g_logo.hMesh);
    KeyFileServiceP1::Release(g_logo.hKeys);
    g_logo.hMesh = MeshFileServiceP1::ResourceHandle();
    g_logo.hKeys = KeyFileServiceP1::ResourceHandle();
    ReleaseMotionTree(g_logo.tree, gMCB);
    g_logo.localPoses.Release(*P1::GetMcb());
    g_logo.worldPoses.Release(*P1::GetMcb());
    for (Sprite2D*& row : g_logo.rows) {
        FreeScreenSprite(row);
        row = nullptr;
    }
    for (MeshSprite*& mesh : g_logo.meshes) {
        FreeScreenSprite(mesh);
        mesh = nullptr;
    }
    g_logo.refused = 0;
}

}  // namespace

LogoWork& LogoWorkRef() { return g_logo; }
const LogoWork& GetLogoWork() { return g_logo; }

Handle CreateLogoTask() { return P0::CreateTask(&LogoTaskProc, LOGO_TASK_PRIORITY, nullptr); }

Param LogoTaskProc(Handle self) {
    static constexpr ScreenTaskCalls calls = {LOGO_TASK_NAME, &StartLogo, &EndLogo};
    return AnswerScreenTask(self, calls);
}

/*
 * Runs the water plane as a field task with two states that share one WaterSurfaceWork: idle,
 * which animates every frame, and level change, which moves the game run's water level by the
 * work's rate each frame until its time runs out and then returns to idle. CreateWaterSurface
 * makes the task, a one-slot mesh resource holding a flat grid, and a scrolling mesh sprite that
 * draws that grid. Animate then moves the sprite to the current water level, steps the texture
 * cell and applies the run's bob or wave. Answer routes both states' messages, and ReleaseParts
 * frees the sprite and the mesh.
 */
#include "task/game/objfield/obj_watersurface.h"

#include <cmath>
#include <cstring>

#include "task/game/game_run.h"
#include "task/game/objfield/field_object.h"
#include "task/game/task_field.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/pools.h"

void WaterSurfaceWork::ReleaseParts() {
    FreeFieldSprite(pSprite);
    if (!hMesh.IsNull()) MeshFileServicePG::Release(hMesh);
    // Resetting to an empty handle makes GridOf return null afterwards, so a later Animate cannot
    // reach the released mesh.
    hMesh = MeshFileServicePG::ResourceHandle();
}

namespace {

// The grid is item 0 of the resource. This returns null for an empty handle, missing data or a set
// with no items, and then the wave animation does nothing.
MeshItem* GridOf(const WaterSurfaceWork& w) {
    if (w.hMesh.IsNull()) return nullptr;
    MeshFile* set = MeshFileServicePG::GetData(w.hMesh);
    return set != nullptr && set->GetNum() > 0 ? set->Get(0) : nullptr;
}

// With no current game run the level reads as 0.
float Level() { return s_pCurrentGameRun != nullptr ? s_pCurrentGameRun->GetWaterLevel() : 0.0f; }

void Animate(WaterSurfaceWork& w) {
    // The base height follows the level every frame, so a level change made here or elsewhere
    // shows at once.
    if (w.pSprite != nullptr) w.pSprite->rec.baseHeight = Level();
    AnimateWaterTexture(w);
    const int animation = s_pCurrentGameRun != nullptr ? s_pCurrentGameRun->GetWaterAnimation() : 0;
    if (animation == WATER_ANIMATION_BOB) {
        BobWaterSurface(w);
    } else if (animation == WATER_ANIMATION_WAVES) {
        if (MeshItem* grid = GridOf(w)) WaveWaterGrid(*grid);
    }
}

void Idle(Handle, WaterSurfaceWork& w) {
    // Time only feeds the bob, as sin(time) advancing 0.1 a frame.
    w.time += WATER_TIME_STEP;
    Animate(w);
}

// Entering a level change restarts the time, so every change lasts the same number of frames
// whatever the idle time was.
void EnterLevel(WaterSurfaceWork& w) { w.time = 0.0f; }
void ChangeLevel(Handle self, WaterSurfaceWork& w) {
    w.time += WATER_TIME_STEP;
    // The frame whose time passes WATER_LEVEL_TIME only switches back to idle; it neither moves
    // the level nor animates.
    if (w.time > WATER_LEVEL_TIME) {
        PG::ChangeTaskProcess(self, &WaterIdleState);
        return;
    }
    if (s_pCurrentGameRun != nullptr) s_pCurrentGameRun->SetWaterLevel(s_pCurrentGameRun->GetWaterLevel() + w.rate);
    Animate(w);
}

Param Answer(Handle self, const FieldStateSteps<WaterSurfaceWork>& steps, bool idle) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    Param reply = 0;
    // State steps are answered first; only messages they leave go on to the name and number
    // checks.
    if (AnswerFieldSteps<WaterSurfaceWork>(self, message, steps, reply)) return reply;
    WaterSurfaceWork* w = FieldWorkOf<WaterSurfaceWork>(self);
    if (type == MsgIsName.GetId()) {
        const char* asked = MsgIsName.FromParam(message);
        return asked != nullptr && std::strcmp(asked, WATER_NAME) == 0 ? 1 : 0;
    }
    if (type == TASKMSG_NUMBER) {
        const Param code = message.GetParam1();
        // Code 0 raises and code 1 lowers, but only while idle. During a change, or for any other
        // code, the message is taken and answered with 0.
        if (idle && (code == 0 || code == 1)) {
            w->rate = code == 0 ? WATER_LEVEL_STEP : -WATER_LEVEL_STEP;
            PG::ChangeTaskProcess(self, &WaterLevelState);
        }
        return 0;
    }
    return AnswerFieldInvalid();
}

}  // namespace

float& WaterWaveClock() {
    static float s_fClock = 0.0f;
    return s_fClock;
}

int BuildWaterGrid(MeshItem& item, MCB& mcb) {
    if (CreateMeshItem(item, WATER_GRID_VERTICES, WATER_GRID_FACES, mcb) == 0) return 0;
    // Divisor that maps column 0 to u = 0 and column 24 to u = 48, the full repeat count.
    constexpr float last = static_cast<float>(WATER_GRID_SIDE - 1);
    for (int r = 0; r < WATER_GRID_SIDE; ++r) {
        for (int c = 0; c < WATER_GRID_SIDE; ++c) {
            MeshVertex& v = item.pVertices[r * WATER_GRID_SIDE + c];
            v = MeshVertex{};
            v.position = {static_cast<float>(c) * WATER_CELL, 0.0f, static_cast<float>(r) * WATER_CELL};
            v.normal = {0.0f, 1.0f, 0.0f};
            v.color = WATER_VERTEX_COLOUR;
            v.u = static_cast<float>(c) / last * WATER_TEXTURE_REPEAT;
            v.v = static_cast<float>(r) / last * WATER_TEXTURE_REPEAT;
        }
    }
    std::uint16_t* index = item.pIndices;
    // Each cell starting at vertex v emits two triangles: v, v+26 (one row down, one column
    // right), v+1, then v, v+25 (directly below), v+26. The offsets 25 and 26 are WATER_GRID_SIDE
    // and WATER_GRID_SIDE + 1. For example, row 1, column 2 starts at v = 27 and gives 27, 53, 28
    // and 27, 52, 53.
    for (int r = 0; r < WATER_GRID_SIDE - 1; ++r) {
        for (int c = 0; c < WATER_GRID_SIDE - 1; ++c) {
            const auto v = static_cast<std::uint16_t>(r * WATER_GRID_SIDE + c);
            const std::uint16_t triangles[6] = {v, static_cast<std::uint16_t>(v + 26), static_cast<std::uint16_t>(v + 1),
                                                v, static_cast<std::uint16_t>(v + 25), static_cast<std::uint16_t>(v + 26)};
            for (std::uint16_t i : triangles) *index++ = i;
        }
    }
    MeshItemChanged(item);
    return 1;
}

void AnimateWaterTexture(WaterSurfaceWork& w) {
    w.texturePhase += w.textureSpeed;
    // Cells lie four to a row, so a phase of 13.2 gives n = 13, column 1 and row 3, for start U
    // 0.125 and start V 0.375. The phase advances even when there is no sprite.
    const int n = static_cast<int>(w.texturePhase) % WATER_TEXTURE_CELLS;
    if (w.pSprite == nullptr) return;
    w.pSprite->rec.startU = static_cast<float>(n % 4) * WATER_TEXTURE_CELL;
    w.pSprite->rec.startV = static_cast<float>(n / 4) * WATER_TEXTURE_CELL;
}

void BobWaterSurface(WaterSurfaceWork& w) {
    // The offset ranges from 0 to 0.4 above the base height and never goes below it.
    if (w.pSprite != nullptr) w.pSprite->rec.heightOffset = std::sin(w.time) * WATER_BOB + WATER_BOB;
}

void WaveWaterGrid(MeshItem& grid) {
    float& clock = WaterWaveClock();
    // The clock advances before the size check, so it steps even for a grid too small to wave.
    // Because the clock is shared, it gains one step per waving surface per frame.
    clock += WATER_WAVE_STEP;
    if (grid.nVerticesNum < WATER_GRID_VERTICES || grid.pVertices == nullptr) return;
    for (int i = 0; i < WATER_GRID_SIDE; ++i) {
        // Row 0, column 0 gets sin(clock + 3.14); neighbouring vertices differ by 1.57 in phase,
        // about a quarter turn.
        const float row = clock + WATER_WAVE_SPACING * static_cast<float>(i + 1);
        for (int j = 0; j < WATER_GRID_SIDE; ++j)
            grid.pVertices[i * WATER_GRID_SIDE + j].position.y = std::sin(row + WATER_WAVE_SPACING * static_cast<float>(j + 1));
    }
    MeshItemChanged(grid);
}

Handle CreateWaterSurface() {
    Handle hTask;
    WaterSurfaceWork& w = CreateFieldObject<WaterSurfaceWork>(&WaterIdleState, WATER_PRIORITY, &hTask);
    w.hTask = hTask;
    w.hMesh = MeshFileServicePG::Create();
    // One slot, which BuildWaterGrid fills below as item 0, the sprite's meshIndex.
    MeshFileServicePG::Allocate(w.hMesh, 1);
    w.pSprite = PG::NewSprite<ScrollMeshSprite>();
    VM_VERIFY(w.pSprite);
    ScrollMeshDrawRec& rec = w.pSprite->rec;
    rec.hMesh = w.hMesh;
    rec.meshIndex = 0;
    rec.textureSlot = WATER_TEXTURE_SLOT;
    rec.baseHeight = Level();
    rec.heightOffset = 0.0f;
    rec.startU = 0.0f;
    rec.startV = 0.0f;
    rec.extra = WATER_EXTRA;
    PG::LinkSprite(w.pSprite, WATER_SPRITE_PRIORITY, 0);
    w.textureSpeed = WATER_TEXTURE_SPEED;
    w.texturePhase = 0.0f;
    w.time = 0.0f;
    MeshFile* set = MeshFileServicePG::GetData(w.hMesh);
    // A missing slot or a failed grid build stops the program rather than returning a half-made
    // surface.
    if (set == nullptr || set->GetNum() < 1 || BuildWaterGrid(*set->Get(0), *PG::GetMcb()) == 0) VM_STOP("pMesh");
    return hTask;
}

// Only idle accepts number messages, so a new level change cannot start in the middle of one.
Param WaterIdleState(Handle self) { return Answer(self, {nullptr, nullptr, &Idle}, true); }
Param WaterLevelState(Handle self) { return Answer(self, {&EnterLevel, nullptr, &ChangeLevel}, false); }

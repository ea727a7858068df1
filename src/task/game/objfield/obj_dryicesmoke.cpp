/*
 * Draws a flat, tinted sheet of smoke that turns in place. Creation builds a private one-item
 * mesh, fills it with a 25 × 25 vertex grid, and links a sprite that draws it. Each frame the task
 * adds spin to the angle and rebuilds the world matrix. Delete releases both the mesh and the
 * sprite.
 */
#include "task/game/objfield/obj_dryicesmoke.h"

#include <cstring>

void DryIceSmokeWork::ReleaseParts() {
    if (!hMesh.IsNull()) MeshFileServicePG::Release(hMesh);
    FreeFieldSprite(pModel);
}

// Vertex (i, j) sits at index i × 25 + j with j along x. Offsetting by 12 centres the sheet, so a
// cell of 5 spans −60 to 60. The texture repeats uRepeat times across and vRepeat times down.
void BuildDryIceSheet(MeshItem& item, float cell, float uRepeat, float vRepeat) {
    for (int i = 0; i < DRYICE_GRID; ++i) {
        for (int j = 0; j < DRYICE_GRID; ++j) {
            MeshVertex& v = item.pVertices[i * DRYICE_GRID + j];
            v.position = {static_cast<float>(j - 12) * cell, 0.0f, static_cast<float>(i - 12) * cell};
            v.normal = {0.0f, 1.0f, 0.0f};
            v.color = DRYICE_VERTEX_COLOUR;
            v.u = static_cast<float>(j) / DRYICE_CELLS * uRepeat;
            v.v = static_cast<float>(i) / DRYICE_CELLS * vRepeat;
        }
    }
    std::uint16_t* index = item.pIndices;
    for (int i = 0; i < DRYICE_CELLS; ++i) {
        for (int j = 0; j < DRYICE_CELLS; ++j) {
            const auto n = static_cast<std::uint16_t>(DRYICE_GRID * i + j);
            // n + 1 is the next vertex in the row, n + 25 the one below and n + 26 the diagonal.
            // The last cell, n = 598, reaches vertex 624, the grid's final index.
            const std::uint16_t cellIndices[6] = {n, static_cast<std::uint16_t>(n + 26), static_cast<std::uint16_t>(n + 1),
                                                  n, static_cast<std::uint16_t>(n + 25), static_cast<std::uint16_t>(n + 26)};
            std::memcpy(index, cellIndices, sizeof cellIndices);
            index += 6;
        }
    }
    // Called only once every vertex and index is written.
    MeshItemChanged(item);
}

Handle CreateDryIceSmoke(float x, float y, float z, float spin, std::uint32_t colour, float cell, float uRepeat,
                         float vRepeat) {
    Handle hTask;
    DryIceSmokeWork& w = CreateFieldObject<DryIceSmokeWork>(&DryIceSmokeState, FIELD_EFFECT_PRIORITY, &hTask);
    w.hMesh = MeshFileServicePG::Create();
    // The grid is filled only when both the allocation and the item creation return 1; the sprite
    // is made either way.
    if (MeshFileServicePG::Allocate(w.hMesh, 1) == 1) {
        MeshFile* file = MeshFileServicePG::GetData(w.hMesh);
        if (CreateMeshItem(*file->Get(0), DRYICE_VERTEX_NUM, DRYICE_FACE_NUM, *PG::GetMcb()) == 1)
            BuildDryIceSheet(*file->Get(0), cell, uRepeat, vRepeat);
    }
    w.pModel = PG::NewSprite<MeshSprite>();
    VM_VERIFY(w.pModel);
    MeshDrawRec& rec = w.pModel->rec;
    rec.hMesh = w.hMesh;
    rec.meshIndex = 0;
    rec.textureSlot = DRYICE_TEXTURE_SLOT;
    rec.attribute = DRYICE_ATTRIBUTE;
    rec.colour = colour;
    rec.alpha = DRYICE_ALPHA;
    rec.world.matrix = FieldWorld(0.0f, {x, y, z});
    PG::LinkSprite(w.pModel, FIELD_MODEL_PRIORITY, 0);
    w.hTask = hTask;
    w.position = {x, y, z};
    w.angle = 0.0f;
    w.spin = spin;
    return hTask;
}

Param DryIceSmokeState(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<DryIceSmokeWork>(self);
        return 0;
    }
    if (type == MsgIsName.GetId()) {
        const char* asked = MsgIsName.FromParam(message);
        return asked != nullptr && std::strcmp(asked, "DRYICESMOKE") == 0 ? 1 : 0;
    }
    // Position, label and other queries are refused; only the name check and frames are answered.
    if (type != TASKMSG_FRAME) return AnswerFieldInvalid();
    if (DryIceSmokeWork* w = FieldWorkOf<DryIceSmokeWork>(self)) {
        w->angle += w->spin;
        w->pModel->rec.world.matrix = FieldWorld(w->angle, w->position);
    }
    return 0;
}

/*
 * Shows a face by writing the face material's texture coordinates into the hero's own mesh. Each
 * coordinate is the model mesh's source coordinate plus the chosen offset, so shifts never
 * accumulate. `SetPlayerFace` picks one of the five offsets and switches the blink on only for
 * face 0. `BlinkPlayer`, called once a frame, steps face 0 through a column sequence using
 * counters kept in `work.cBlink`.
 */
#include "task/game/objpchar/pchar_face.h"

#include "common/report.h"
#include "task/game/objpchar/pchar_view.h"

// Offsets in u and v: face 0 is unshifted, and faces 1 to 4 sit one row down (v 0.1875) at u
// columns 0, 1, 2 and 3 times 0.1875.
const FaceOffset kPlayerFaceOffsets[PLAYER_FACE_NUM] = {
    {0.0f, 0.0f}, {0.0f, 0.1875f}, {0.1875f, 0.1875f}, {0.375f, 0.1875f}, {0.5625f, 0.1875f},
};

namespace {

// Column indexes in u; times 0.1875 they give shifts of 0, 0.1875, 0.375, 0.1875 and 0.
constexpr int BLINK_SEQUENCE[5] = {0, 1, 2, 1, 0};

// The face vertices: u and v of the model plus the offsets.
void ShiftFace(PlayerWork& work, const PlayerResources& r, float du, float dv) {
    MaterialSet* materials = LoadedPlayerFile<MaterialSetServiceP1>(r.hMaterial);
    MeshItem* source = PlayerModelMesh(r);
    MeshItem* own = PlayerOwnMesh(work);
    if (materials == nullptr) return;  // the missing file was reported when it was loaded
    if (materials->GetNum() <= PLAYER_FACE_MATERIAL) {
        VM_ASSERT(!"the hero's material set has no face material");
        return;
    }
    if (source == nullptr || own == nullptr) return;
    const Material& face = *materials->Get(PLAYER_FACE_MATERIAL);
    // The vertex counts must match, because the face material's vertex range indexes both meshes.
    if (!IsMaterialInMesh(face, *source) || own->nVerticesNum != source->nVerticesNum) return;
    for (int i = face.nStartVertex; i < face.nStartVertex + face.nVertexCount; ++i) {
        own->pVertices[i].u = source->pVertices[i].u + du;
        own->pVertices[i].v = source->pVertices[i].v + dv;
    }
    MeshItemChanged(*own);  // a copy kept on the device must be sent again
}

}  // namespace

void StartPlayerFace(PlayerWork& work) {
    work.nFace = 0;
    work.bBlink = 1;
    work.cBlink = PlayerBlink{};
}

void SetPlayerFace(PlayerWork& work, int index, const PlayerResources& resources) {
    if (index < 0 || index >= PLAYER_FACE_NUM) return;  // a negative face is as unknown as face 5
    work.nFace = index;
    work.bBlink = index == 0 ? 1 : 0;
    if (index == 0) work.cBlink = PlayerBlink{};
    ShiftFace(work, resources, kPlayerFaceOffsets[index].u, kPlayerFaceOffsets[index].v);
}

void BlinkPlayer(PlayerWork& work, const PlayerResources& resources) {
    if (work.bBlink == 0) return;
    PlayerBlink& blink = work.cBlink;
    // Trace: 30 quiet frames, then a position step every third frame. Positions 1 to 4 are drawn,
    // and the step that reaches 5 resets the counters without redrawing, since position 4 already
    // shifted back to column 0.
    if (blink.nWait < PLAYER_BLINK_WAIT) {
        ++blink.nWait;
        return;
    }
    if (++blink.nStep < PLAYER_BLINK_STEP) return;
    blink.nStep = 0;
    if (++blink.nPosition >= 5) {
        blink.nPosition = 0;
        blink.nWait = 0;
        return;
    }
    // The v shift is 0, so the blink always works on face 0's row.
    ShiftFace(work, resources, static_cast<float>(BLINK_SEQUENCE[blink.nPosition]) * PLAYER_FACE_COLUMN, 0.0f);
}

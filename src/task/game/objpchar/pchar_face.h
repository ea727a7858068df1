// The hero's face: material 4 of his material set, whose vertices' texture coordinates are shifted
// to one of five faces on the sheet, and the blink that steps face 0 through the closed eyes and
// back while no other face is shown. The blink's counters live in the hero's work record, so each
// new hero starts his blink from the beginning.
#pragma once

#include "task/game/objpchar/pchar_records.h"

// The face: material 4 of the hero's material set; faces 0..4; a blink step every third frame
// after 30 quiet frames; one face column is this wide in u.
constexpr int PLAYER_FACE_MATERIAL = 4;
constexpr int PLAYER_FACE_NUM = 5;
constexpr int PLAYER_BLINK_WAIT = 30;
constexpr int PLAYER_BLINK_STEP = 3;
constexpr float PLAYER_FACE_COLUMN = 0.1875f;

struct FaceOffset {
    float u, v;
};
extern const FaceOffset kPlayerFaceOffsets[PLAYER_FACE_NUM];

// A new hero's face: face 0, blinking, the blink at its start.
void StartPlayerFace(PlayerWork& work);
// Faces outside 0..4 are ignored; 0 starts the blink again.
void SetPlayerFace(PlayerWork& work, int index, const PlayerResources& resources = s_cPlayerResources);
// One frame of the blink; nothing while another face is shown.
void BlinkPlayer(PlayerWork& work, const PlayerResources& resources = s_cPlayerResources);

// What the bug and the butterfly share: their work record, their picture and the wandering step.
// An insect's sphere (category 5, radius 0.5) stays at its creation point; it wanders on ground
// from 0.2 below to less than 0.3 above that point's height, pausing and turning every 8th frame.
#pragma once

#include <cstdint>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int INSECT_CATEGORY = 5;
constexpr float INSECT_RADIUS = 0.5f;
constexpr float INSECT_SCALE = 0.32f;
constexpr int INSECT_SPRITE_PRIORITY = 8;
constexpr std::uint16_t INSECT_AXIS_MASK = 2;
constexpr int INSECT_TURN_FRAMES = 8;

struct InsectWork {
    GameObjectEntry entry;
    SpaceEntry sphere;  // the creation point
    BillboardSprite* pSprite = nullptr;
    Vector3 position;
    Vector3 direction;
    std::int32_t counter = 0;
    std::int32_t toggle = 0;
    float phase = 0.0f;

    void ReleaseParts();
};

// Creation: block, task at priority 8 with the first state, entry, sphere, picture, direction.
Handle CreateInsect(TaskProc first, float x, float y, float z, const char* parent, const SpriteImageRec& image);
// The wandering step at the speed.
void WanderStep(InsectWork& w, float speed);
// The picture at the point raised by `lift`, scale 0.32.
void PlaceInsect(InsectWork& w, float lift, const SpriteImageRec& image);
// The answers of every insect state: 1 (counter 0), 2, `MsgDelete`, `MsgIsName` 0, `MsgHitTest`
// at the creation point, `MsgSpell`, and the frame.
Param AnswerInsect(Handle self, void (*frame)(Handle, InsectWork&));

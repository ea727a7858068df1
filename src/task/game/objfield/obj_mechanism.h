// Floor switches: a button on a base that whatever stands on it presses (the hero's body, a person
// or an examinable object, a liftable: categories 0 to 2). Pressing runs "*" + name + "_ON". By
// type: 0 stays down for good; 1 comes back up over 11 frames once nothing stands on it and then
// runs "*" + name + "_OFF"; 2 is a plate that only a touch carrying attribute bit 0x2 presses
// (anything else thuds, sound 14); 3 is drawn twice the size (its sphere stays 0.25).
//
//   CreateMechanism("FS1", 214, 0, 240, 0, 1, "Root");
#pragma once

#include <cstdint>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int MECHANISM_PRIORITY = 4;
constexpr int MECHANISM_CATEGORY = 5;
constexpr float MECHANISM_RADIUS = 0.25f;
constexpr std::uint32_t MECHANISM_PRESSERS = 0x7;     // categories 0, 1 and 2
constexpr std::uint32_t MECHANISM_PLATE_BIT = 0x2;    // the attribute a type-2 plate asks for
constexpr int MECHANISM_BUTTON_ITEM = 15;
constexpr int MECHANISM_PLATE_ITEM = 18;
constexpr int MECHANISM_BASE_ITEM = 16;
constexpr std::uint8_t MECHANISM_PLATE_TEXTURE_SLOT = 10;
constexpr std::uint32_t MECHANISM_PLATE_ATTRIBUTE = 0x100000;
constexpr int MECHANISM_PLATE_CELL = 6;
constexpr float MECHANISM_DOWN = -0.1f;
constexpr float MECHANISM_PRESS_STEP = 0.1f;
constexpr float MECHANISM_RISE_STEP = 0.01f;
constexpr int MECHANISM_SOUND = 5;
constexpr int MECHANISM_THUD_SOUND = 14;
constexpr int MECHANISM_SPARKS = 12;
constexpr int MECHANISM_TYPE_SPRING = 1;
constexpr int MECHANISM_TYPE_PLATE = 2;
constexpr int MECHANISM_TYPE_LARGE = 3;

struct MechanismWork {
    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    MeshSprite* pBase = nullptr;
    MeshSprite* pButton = nullptr;
    std::int32_t type = 0;
    float offset = 0.0f;
    float scale = 1.0f;
    float yaw = 0.0f;

    // Models and sphere go before the task is killed: a leave step that finds no button knows
    // the switch is being deleted and runs no label.
    void ReleaseBeforeLeave();
};

Handle CreateMechanism(const char* name, float x, float y, float z, float yaw, int type, const char* parent);

Param MechanismUpState(Handle self);
Param MechanismPressingState(Handle self);
Param MechanismDownState(Handle self);
Param MechanismHeldState(Handle self);
Param MechanismRisingState(Handle self);

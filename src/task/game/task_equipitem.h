// The hero's equipment pieces as tasks of PG (priority 4) that the hero places each frame with the
// world matrix of a bone: the sword, the five shields and the masks, drawn from the resident mesh
// file of slot 14, and for each kind an empty task that takes the same messages when nothing is
// worn. The sword and the shields own a hit sphere in the root space of the run's space tree: the
// sword's becomes an attack (category 9) between `MsgSwingStart` and `MsgSwingEnd`, the shield's
// a guard (category 12) on command 666 with 1.
//
//   Handle hSword = CreateSwordItem(2);
//   MsgSetWorldMatrix.Send(hSword, &handMatrix, hSender);
//   MsgSwingStart.Send(hSword, &aim, hSender);  // ... MsgSwingEnd.Send(hSword, hSender);
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "task/game/common_model.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/typedmessage.h"
#include "xgy/xgy_resources.h"

class MeshSprite;
class MeshPartSprite;

constexpr int EQUIP_ITEM_PRIORITY = 4;
constexpr int MASK_ITEM_LAYER = 25;
constexpr int EQUIP_ITEM_LAYER = 23;
constexpr unsigned EQUIP_MESH_SLOT = 14;      // swords 0-4, shields 5-9, masks 10-14
constexpr unsigned EQUIP_MATERIAL_SLOT = 14;  // the shields' overlay parts
constexpr std::uint8_t EQUIP_RENDER_MODE = 14;
constexpr std::uint32_t EQUIP_ITEM_COLOUR = 0x12646464;
constexpr std::uint32_t EQUIP_MARKER_COLOUR = 0x64C8C800;
constexpr std::uint32_t SHIELD_GUARD_MARKER_COLOUR = 0x640000C8;
constexpr int EQUIP_KIND_NONE = 255;

// The sphere's categories and flag bits.
constexpr int EQUIP_CATEGORY_IDLE = 5;
constexpr int SWORD_CATEGORY_SWING = 9;
constexpr int SHIELD_CATEGORY_GUARD = 12;
constexpr float SWORD_SPHERE_RADIUS = 0.5f;
constexpr float SHIELD_SPHERE_RADIUS = 0.4f;
constexpr std::uint32_t SWORD_FLAG_STRONG = 0x4;
constexpr std::uint32_t SWORD_FLAG_SWING_BITS = 0x4 | 0x8;  // cleared when a swing ends
constexpr std::uint32_t SWORD3_FLAG = 0x800;
constexpr std::uint32_t SHIELD3_FLAG = 0x2000000;

// The sounds.
constexpr int SOUND_SWING = 0;
constexpr int SOUND_SWING_SWORD3 = 18;
constexpr int SOUND_SWORD4_SHOT = 23;
constexpr int SOUND_STRIKE_S = 26;  // blade in ground with letter S
constexpr int SOUND_STRIKE_W = 2;   // blade in ground with letter W
// The ground letters that strike sparks, and the latch bits they set.
constexpr int GROUND_BIT_S = 16;
constexpr int GROUND_BIT_W = 15;
constexpr std::uint32_t STRIKE_S = 1, STRIKE_W = 2;

// The swing: begins with the aimed point (3 floats), ends without argument.
extern TypedMessage<const Vector3*, void> MsgSwingStart;
extern TypedMessage<void, void> MsgSwingEnd;

struct SwordItemWork {
    Handle hTask;
    SpaceEntry sphere;
    MeshSprite* pModel = nullptr;
    std::int32_t kind = 0;
    std::int32_t swinging = 0;
    HitBits hits;
    CommonModel marker;
    Vector3 vBlade;  // the blade point
};

struct ShieldItemWork {
    Handle hTask;
    SpaceEntry sphere;
    MeshSprite* pModel = nullptr;
    std::int32_t kind = 0;
    CommonModel marker;               // shield 0
    MeshSprite* pOverlay = nullptr;   // shield 2
    MeshPartSprite* pPart = nullptr;  // shields 1, 3, 4
    MeshFileServicePG::ResourceHandle hCopy;  // the overlay's private one-item mesh (PG)
};

struct MaskItemWork {
    Handle hTask;
    MeshSprite* pModel = nullptr;
    Vector3 vPos;
};

// The creators return the task's handle; an empty control-block pool stops on "pCcb".
Handle CreateSwordItem(int kind);
Handle CreateNoSword();
Handle CreateShieldItem();  // shield 0
Handle CreateShieldItem1();
Handle CreateShieldItem2();
Handle CreateShieldItem3();
Handle CreateShieldItem4();
Handle CreateNoShield();
Handle CreateMaskItem(int kind);
Handle CreateNoMask();
// The shield creator for index 0 to 4.
Handle CreateShieldItemOf(int index);

// The blade point of a sword's world matrix: (0, f, 0) through it, f 1.0 for sword 2, 0.2 for
// sword 3, else 0.4.
Vector3 SwordBladePoint(int kind, const Matrix4& world);

// Sword 4's shot from the blade toward the aimed point: an item shot of kind 0.
void FireSwordShot(const Vector3& from, const Vector3& velocity);

Param SwordItemTaskProc(Handle self);
Param ShieldItemTaskProc(Handle self);
Param MaskItemTaskProc(Handle self);
// The empty tasks: every equipment message answered with 0; `MsgDelete` ends the task.
Param NoItemTaskProc(Handle self);

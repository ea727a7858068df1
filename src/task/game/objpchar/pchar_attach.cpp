/*
 * Places the hero's sword, shield and mask on his bones, and keeps the shared ready timers that
 * decide where the sword and shield go. Each Place, Stow or Raise function gives Attach its own
 * bone and fixed angles and offsets. Attach builds the local matrix, multiplies it by the bone's
 * world matrix and then the sprite's, and sends the result to that item's task.
 * EquipReadyTimers::Tick counts both timers down, then picks one attachment per item from the mode
 * and the ready flags. DrawSword and HoldShield restart a timer, and Clear resets all four fields.
 */
#include "task/game/objpchar/pchar_attach.h"

#include "system/sound/sound_calls.h"
#include "task/game/objpchar/pchar_body.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "xgy/motion_matrix.h"

namespace {

// The one record behind every static EquipReadyTimers method; Get returns a reference to it, so
// changes made through that reference are the same state Tick reads.
EquipReadyTimers s_cEquipReady;

// local (rotations, then the translation) × bone world × sprite world, sent to the task.
struct Attachment {
    Vector3 firstRotation;  // applied before `rotation` (only the raised shield has one)
    Vector3 rotation;
    Vector3 translation;
};
// Sends nothing while the sprite or the bone is missing.
void Attach(PlayerWork& work, Handle hTask, std::int32_t bone, const Attachment& a) {
    const Bone* b = PlayerBone(work, bone);
    if (work.pSpr == nullptr || b == nullptr) return;
    TransformMatrix local;
    // An all-zero firstRotation is skipped, so only RaisePlayerShield adds the extra rotation, and
    // it is applied before `rotation` and before the translation.
    if (a.firstRotation.x != 0.0f || a.firstRotation.y != 0.0f || a.firstRotation.z != 0.0f)
        local.RotateZXY(a.firstRotation.x, a.firstRotation.y, a.firstRotation.z);
    local.RotateZXY(a.rotation.x, a.rotation.y, a.rotation.z);
    local.Translate(a.translation.x, a.translation.y, a.translation.z);
    // The order follows local × bone world × sprite world, so the item's offset is measured in the
    // bone's space.
    local.Multiply(b->world);
    local.Multiply(work.pSpr->rec.world.matrix);
    // One buffer serves all six attachments, so each call overwrites the matrix the previous send
    // pointed at.
    static Matrix4 s_matrix;  // the message carries a pointer: it outlives the call
    s_matrix = local.m;
    MsgSetWorldMatrix.Send(hTask, &s_matrix, work.hState);
}

}  // namespace

void PlacePlayerSword(PlayerWork& work) {
    Attach(work, work.hSword, work.nBoneLeftHand, {{}, {0.0f, 0.0f, -3.2742379f}, {0.0f, -0.011504f, 0.057686f}});
}
void StowPlayerSword(PlayerWork& work) {
    Attach(work, work.hSword, work.nBoneHips,
           {{}, {2.5377088f, 0.0f, -3.2742379f}, {0.140186f, -0.101504f, 0.074112f}});
}
void PlacePlayerShield(PlayerWork& work) {
    Attach(work, work.hShield, work.nBoneRightHand, {{}, {0.0f, 0.0f, -3.2742379f}, {}});
}
void RaisePlayerShield(PlayerWork& work) {
    Attach(work, work.hShield, work.nBoneRightHand,
           {{0.0f, 0.7853982f, 0.0f}, {1.5812683f, 0.0f, -3.2742379f}, {0.0f, -0.081504f, 0.027686f}});
}
void StowPlayerShield(PlayerWork& work) {
    Attach(work, work.hShield, work.nBoneChest, {{}, {-1.5481070f, 0.8656833f, 0.0f}, {0.0f, 0.105035f, 0.033061f}});
}
void PlacePlayerMask(PlayerWork& work) {
    Attach(work, work.hMask, work.nBoneHead, {{}, {0.0f, -1.6947147f, -1.6074482f}, {-0.159921f, 0.0f, 0.051084f}});
}

EquipReadyTimers& EquipReadyTimers::Get() { return s_cEquipReady; }

// The timers count down before placement, so a timer restarted by DrawSword or HoldShield already
// loses one frame on this tick.
void EquipReadyTimers::Tick(int mode) {
    EquipReadyTimers& t = s_cEquipReady;
    // A timer restarted at 900 stays ready through 899 ticks; on the 900th it reaches 0, the flag
    // is cleared and the stow sound plays. An idle timer drops to -1 on a tick, fails the test and
    // is set back to 0 without sound, because its flag is already 0.
    const auto count = [](std::int32_t& frames, std::int32_t& ready) {
        if (--frames > 0) return;
        if (ready != 0) PlaySe(EQUIP_STOW_SOUND, 0);
        ready = 0;
        frames = 0;
    };
    count(t.nShieldFrames, t.bShield);
    count(t.nSwordFrames, t.bSword);
    // Without a hero the timers still run; only the placement is skipped.
    if (s_pPlayerWork == nullptr) return;
    PlayerWork& work = *s_pPlayerWork;
    // Mode 0 ignores the flags and stows both items. Any other mode follows the flags, and only
    // mode 2 puts a held shield into the raised pose.
    if (mode == 0) {
        StowPlayerSword(work);
        StowPlayerShield(work);
    } else {
        if (t.bSword != 0) {
            PlacePlayerSword(work);
        } else {
            StowPlayerSword(work);
        }
        if (t.bShield == 0) {
            StowPlayerShield(work);
        } else if (mode == 2) {
            RaisePlayerShield(work);
        } else {
            PlacePlayerShield(work);
        }
    }
    // The mask goes on in every mode, after the sword and shield.
    PlacePlayerMask(work);
}

void EquipReadyTimers::DrawSword() {
    s_cEquipReady.bSword = 1;
    s_cEquipReady.nSwordFrames = EQUIP_READY_FRAMES;
}
void EquipReadyTimers::HoldShield() {
    s_cEquipReady.bShield = 1;
    s_cEquipReady.nShieldFrames = EQUIP_READY_FRAMES;
}
// Value-initialises to the member defaults: both flags and both timers become 0.
void EquipReadyTimers::Clear() { s_cEquipReady = EquipReadyTimers{}; }

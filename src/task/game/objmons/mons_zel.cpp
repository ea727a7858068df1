/*
 * Gives Zel its death drops and its two AI states, which take turns. WaitProc stands, fires shot
 * rings and, once its frames run out, picks a direction and hands over to WalkProc. WalkProc steps
 * until its own limit and then returns to WaitProc. Both states share nCount and fPhase, reset
 * them on their TASKMSG_CREATE, and answer any message other than create, destroy and frame as
 * invalid.
 */
#include "task/game/objmons/mons_zel.h"

#include "orvcore_direction.h"
#include "orvcore_random.h"
#include "task/game/task_mt.h"
#include "task/game/objfield/obj_grass.h"
#include "task/game/objmons/mons_zelhead.h"
#include "task/game/objnpc/npc_common.h"

namespace zel {

const Vector3 kLeafOffsets[LEAF_NUM] = {
    {-0.12f, 0.7f, 0.15f},  {-0.12f, 0.7f, -0.15f}, {0.1f, 0.7f, 0.15f},    {0.12f, 0.7f, -0.15f},
    {-0.12f, 1.7f, 0.15f},  {-0.1f, 0.2f, -0.1f},   {0.1f, 0.5f, 0.15f},    {0.12f, 0.5f, -0.15f},
    {-0.12f, 0.5f, 0.1f},   {-0.12f, 0.5f, -0.15f}, {0.1f, 0.5f, 0.1f},     {0.12f, 0.5f, -0.15f},
    {-0.1f, 1.0f, 0.1f},    {-0.12f, 1.0f, -0.15f}, {0.1f, 1.0f, 0.15f},    {0.12f, 1.0f, -0.15f},
    {-0.12f, 1.0f, 0.15f},  {-0.1f, 1.0f, -0.1f},
};

void Traits::Drops(Work&, Vector3 c) {
    for (const Vector3& d : kLeafOffsets) SpawnLeafAt(c.x + d.x, c.y + d.y, c.z + d.z);
    SpawnHeartAt(c.x, c.y + HEART_RAISE, c.z);
    DropItems(DROP_GOLD, c.x, c.y, c.z, 1, GOLD_SPEED);
    // The head is made in the root space with flag 1, and CreateZelHeadNamed makes none if the
    // ZelHead set is not loaded.
    CreateZelHeadNamed(HEAD_NAME, c.x, c.y + HEAD_RAISE, c.z, "Root", 1);
}

Handle CreateZel(const char* name, float x, float y, float z, Vector3 direction, const char* space, Kind::Doc& set) {
    return Kind::Create(name, x, y, z, direction, space, set, 0);
}

Param WaitProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    Work& w = Kind::WorkOf(self);
    if (type == TASKMSG_CREATE) {
        w.nCount = 0;
        w.fPhase = 0.0f;
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return InvalidMonsterMessage();
    if (++w.nCount > WAIT_FRAMES) {
        // vDir becomes the whole step of a frame (a unit direction times WALK_SPEED), so WalkProc
        // adds it without scaling.
        w.vDir = RandomDirection8() * WALK_SPEED;
        PG::ChangeTaskProcess(self, &WalkProc);
        return 0;
    }
    // A hit reported here ends the frame, so no shot is fired and the camera gate is skipped.
    if (Kind::TakeDamage(w)) return 0;
    // Counts 30 and 60 fall inside the 60-frame wait, so a Zel seen near fires at most two rings
    // per wait.
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_VIEW) != 0 && w.cSphere.hitAttributes.IsOn(MONS_ATTR_NEAR_VIEW) != 0 &&
        w.nCount % SHOT_INTERVAL == 0)
        SpawnShotRingA(w.vPos, SHOT_RADIUS, SHOT_MIN + RandomBelow(SHOT_EXTRA));
    Kind::CameraGate(w, 0, w.fPhase);
    return 0;
}

Param WalkProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    Work& w = Kind::WorkOf(self);
    if (type == TASKMSG_CREATE) {
        w.fPhase = 0.0f;
        w.nCount = 0;
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return InvalidMonsterMessage();
    if (++w.nCount > WALK_FRAMES) {
        PG::ChangeTaskProcess(self, &WaitProc);
        return 0;
    }
    // A touch this frame undoes the previous step before the new one is taken.
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_BLOCKED) != 0) w.vPos = w.vPrevPos;
    w.vPrevPos = w.vPos;
    w.vPos = w.vPos + w.vDir;
    // The sphere still holds last frame's height, which is tested against the ground at the new
    // spot. Rising ground reverses vDir and cancels the step.
    if (w.cSphere.sphere.y < GroundHeightAt(w.vPos)) {
        w.vDir = w.vDir * -1.0f;
        w.vPos = w.vPrevPos;
    }
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    PlaceModel(w, 0.0f, w.vPos.x, w.vPos.y, w.vPos.z);
    w.fPhase = AdvancePhase(w.fPhase, WALK_PHASE_STEP);
    if (Kind::TakeDamage(w)) return 0;
    Kind::CameraGate(w, 0, w.fPhase);
    return 0;
}

}  // namespace zel

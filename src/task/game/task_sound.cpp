/*
 * Two sound helpers over the system core's sound system. PlaySeForFrames plays a slot at once and
 * creates a P1 task whose control block keeps the slot, a frame limit and a count; the task stops
 * the slot and kills itself once the count passes the limit, and its destroy message returns the
 * block. PlaySeInRange plays a slot only when the owner's hit attributes carry the flag of camera
 * sphere 1.
 */
#include "task/game/task_sound.h"

#include "common/report.h"
#include "orvcore.h"
#include "spacesystem/spaceentry.h"
#include "system/sound/sound_calls.h"
#include "task/game/camwork/camera_object.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

using SoundStopCcb = CcbClass<SoundStop, P1>;
static_assert(CcbFits<SoundStop, P1>, "a sound stop fits a control block of P1");

// Taken from the camera sphere table so it follows that sphere's flag; the assert below fails the
// build if the flag changes.
constexpr std::uint32_t IN_RANGE_BIT = kCameraSpheres[1].dwFlag;
static_assert(IN_RANGE_BIT == 0x200000, "the mark of the camera's sphere of radius 4.0");

}  // namespace

Handle PlaySeForFrames(int n, int frames) {
    PlaySe(n, 0);
    SoundStopCcb* pCcb = SoundStopCcb::Create();
    VM_VERIFY(pCcb);
    // No task exists yet, so the work is fetched with a null handle.
    SoundStop& o = *pCcb->GetWork(Handle());
    o.slot = n;
    o.frames = frames;
    o.count = 0;
    // A caller that kills this task early still gets the block back through the destroy message,
    // but the slot is not stopped.
    return P1::CreateTask(&StopSeTaskProc, SESTOP_TASK_PRIORITY, pCcb);
}

Param StopSeTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    auto* pCcb = static_cast<SoundStopCcb*>(P1::GetTaskParam(self));
    if (type == TASKMSG_CREATE) return 0;
    if (type == TASKMSG_DESTROY) {
        if (pCcb != nullptr) SoundStopCcb::Destroy(pCcb);
        P1::SetTaskParam(self, nullptr);
        return 0;
    }
    if (type == TASKMSG_FRAME) {
        // A task with no block has nothing to count and ends itself.
        if (pCcb == nullptr) {
            P1::KillTask(self);
            return 0;
        }
        SoundStop& o = *pCcb->GetWork(self);
        // Strictly greater: with frames 2 the slot plays through counts 1 and 2 and stops when the
        // count reaches 3.
        if (++o.count > o.frames) {
            GetSystemCore().soundSystem.StopSoundSlot(o.slot);
            P1::KillTask(self);
        }
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

int PlaySeInRange(const SpaceEntry& owner, int n, float volume, int loop) {
    // A zero bit answers 0 without calling the sound system.
    if (owner.hitAttributes.IsOn(IN_RANGE_BIT) == 0) return 0;
    return GetSystemCore().soundSystem.PlaySoundSlot(n, volume, loop);
}

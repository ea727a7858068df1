#include "task/game/camwork/camera_lockon.h"

#include "common/report.h"
#include "orvcore.h"
#include "orvcore_direction.h"
#include "system/sound/sound_calls.h"
#include "task/game/camwork/camera_object.h"
#include "task/game/camwork/camera_work.h"
#include "task/game/task_effect.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr Vector3 kCandidateCentre{0.0f, CAMERA_TARGET_HEIGHT, 0.0f};
constexpr Vector3 kNextMarkLift{0.0f, 1.0f, 0.0f};

LockOnRecord& RecordOf(Handle self) { return *static_cast<LockOnRecord*>(PG::GetTaskParam(self)); }

bool IsLive(Handle h) { return !h.IsNull() && PG::EnableTaskHandle(h); }
Vector3 PositionOf(Handle h) {
    const Vector3* position = MsgGetPosition.Send(h, Handle());
    VM_VERIFY(position);
    return *position;
}

// Ends a marker; a marker that was never made gets no message.
void EndMarker(Handle& hMarker) {
    if (IsLive(hMarker)) PG::SendTaskMessage(hMarker, TASKMSG_NUMBER, 0, Handle());
    hMarker = Handle();
}

// Locks on to the task after a lost or switched target: the lock sound, the task told, a new
// marker, the lock-on view asked for.
void LockTo(LockOnRecord& record, Handle hTask) {
    PlaySe(LOCKON_SOUND_LOCK, 0);
    record.hTarget = hTask;
    MsgLockOn.Send(hTask, 1, Handle());
    EndMarker(record.hMarker);
    record.hMarker = CreateLockOnMarker(hTask);
    GetCurrentCamera().TargetRequest().RequestLockOn(hTask);
}

void SwitchTo(Handle self, TaskProc process) { PG::ChangeTaskProcess(self, process); }

// The first live task of sphere 1 in front of the camera's target (the facing cone dot > 0.5),
// with the centre it was tested at; null when none.
Handle FrontCandidate(CameraObject& camera, Vector3& centre) {
    const Vector3 hero = camera.TargetPosition();
    const Vector2 facing = NormalizeXZ(camera.TargetDirection());
    PartnerTable::Iterator it;
    Handle found;
    for (PartnerRecord* rec = it.Begin(camera.sphere[1].partners, 0); rec != nullptr; rec = it.Next()) {
        if (!IsLive(rec->hTask)) continue;
        const Vector3 c = PositionOf(rec->hTask) + kCandidateCentre;
        if (ClassifyFacing(facing, NormalizeXZ(c - hero)) != FACING_ELSEWHERE) {
            found = rec->hTask;
            centre = c;
            break;
        }
    }
    it.End();
    return found;
}

// The task to hand a lost lock to: the remembered next candidate when it touches sphere 1, else
// the first live task there; null when sphere 1 touches none.
Handle Successor(CameraObject& camera, Handle hNext) {
    PartnerTable::Iterator it;
    Handle first;
    for (PartnerRecord* rec = it.Begin(camera.sphere[1].partners, 0); rec != nullptr; rec = it.Next()) {
        if (!IsLive(rec->hTask)) continue;
        if (first.IsNull()) first = rec->hTask;
        if (!hNext.IsNull() && rec->hTask == hNext) {
            first = hNext;
            break;
        }
    }
    it.End();
    return first;
}

// The task after the target in sphere 2's list (wrapping to the first; null when the target is
// alone there); `found` tells whether the target touches sphere 2 at all.
Handle NextInSphere2(CameraObject& camera, Handle hTarget, bool& found) {
    PartnerTable::Iterator it;
    Handle first, next;
    found = false;
    int count = 0;
    for (PartnerRecord* rec = it.Begin(camera.sphere[2].partners, 0); rec != nullptr; rec = it.Next()) {
        ++count;
        if (count == 1) first = rec->hTask;
        if (found) {
            next = rec->hTask;
            break;
        }
        if (rec->hTask == hTarget) found = true;
    }
    it.End();
    if (found && next.IsNull() && count > 1) next = first;
    return next;
}

Param AnswerCommon(Handle self, Param type) {
    if (type == MsgDelete.GetId()) {
        PG::KillTask(self);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

}  // namespace

Handle CreateLockOnTask(LockOnRecord& record) {
    record.hTarget = Handle();
    record.hNext = Handle();
    record.hMarker = Handle();
    record.nCount = 0;
    return PG::CreateTask(&LockOnSearchProc, CAMERA_LOCKON_TASK_PRIORITY, &record);
}

Handle GetLockOnTarget() {
    CameraObject* camera = GetCameraGlobals().pCamera;
    return camera != nullptr ? camera->lockOn.hTarget : Handle();
}

void ClearLockOnTarget() {
    CameraObject* camera = GetCameraGlobals().pCamera;
    if (camera != nullptr) camera->lockOn.hTarget = Handle();
}

void DisableLockOn(LockOnRecord& record) {
    // The lock is left before the target is forgotten, so that a locked task hears its release.
    if (IsLive(record.hTask)) SwitchTo(record.hTask, &LockOnIdleProc);
    record.hTarget = Handle();
}

void EnableLockOn(LockOnRecord& record) {
    if (IsLive(record.hTask)) SwitchTo(record.hTask, &LockOnSearchProc);
}

Param LockOnIdleProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        RecordOf(self).hTarget = Handle();
        return 0;
    }
    if (type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    return AnswerCommon(self, type);
}

Param LockOnSearchProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    LockOnRecord& record = RecordOf(self);
    if (type == TASKMSG_CREATE) {
        record.nCount = 0;
        record.hTarget = Handle();
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return AnswerCommon(self, type);
    Vector3 centre;
    const Handle hCandidate = FrontCandidate(GetCurrentCamera(), centre);
    if (hCandidate.IsNull()) return 0;
    if (GetSystemCore().IsTriggeredCameraBehind()) {
        record.hTarget = hCandidate;
        SwitchTo(self, &LockOnTrackProc);
        return 0;
    }
    if (++record.nCount % LOCKON_SEARCH_MARK_FRAMES == 0)
        CreateMarkEffect(LOCKON_MARK_TYPE, centre.x, centre.y, centre.z);
    return 0;
}

Param LockOnTrackProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    LockOnRecord& record = RecordOf(self);
    CameraObject& camera = GetCurrentCamera();
    if (type == TASKMSG_CREATE) {
        PlaySe(LOCKON_SOUND_LOCK, 0);
        record.hMarker = CreateLockOnMarker(record.hTarget);
        MsgLockOn.Send(record.hTarget, 1, Handle());
        camera.TargetRequest().RequestLockOn(record.hTarget);
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        PlaySe(LOCKON_SOUND_RELEASE, 0);
        camera.TargetRequest().RequestDefault();
        if (IsLive(record.hTarget)) MsgLockOn.Send(record.hTarget, 0, Handle());
        EndMarker(record.hMarker);
        record.hNext = Handle();
        return 0;
    }
    if (type != TASKMSG_FRAME) return AnswerCommon(self, type);

    // 1. A target that is gone passes the lock on without a facing test.
    if (!IsLive(record.hTarget)) {
        if (record.hTarget.IsNull()) {
            SwitchTo(self, &LockOnSearchProc);
            return 0;
        }
        const Handle hSuccessor = Successor(camera, record.hNext);
        if (hSuccessor.IsNull()) {
            SwitchTo(self, &LockOnSearchProc);
            return 0;
        }
        LockTo(record, hSuccessor);
    }
    // 2., 3. The target must still touch sphere 2; the task after it there is the next candidate.
    bool inSphere2 = false;
    record.hNext = NextInSphere2(camera, record.hTarget, inSphere2);
    if (!inSphere2) {
        SwitchTo(self, &LockOnSearchProc);
        return 0;
    }
    SystemCore& core = GetSystemCore();
    const bool behind = core.IsTriggeredCameraBehind() != 0;
    if (record.hNext.IsNull()) {
        if (behind) SwitchTo(self, &LockOnSearchProc);
        return 0;
    }
    // 4. Release with down held, else switch to the next candidate; the next one is marked.
    if (behind && core.IsHeldDown()) {
        SwitchTo(self, &LockOnSearchProc);
        return 0;
    }
    if (behind) {
        MsgLockOn.Send(record.hTarget, 0, Handle());
        LockTo(record, record.hNext);
    }
    if (++record.nCount % LOCKON_NEXT_MARK_FRAMES == 0 && IsLive(record.hNext)) {
        const Vector3 mark = PositionOf(record.hNext) + kNextMarkLift;
        CreateMarkEffect(LOCKON_MARK_TYPE, mark.x, mark.y, mark.z);
    }
    return 0;
}

/*
 * Sends the hero's messages to the held object s_hLiftObject. Each send first checks that the
 * object's task is alive; if it is not, MsgHeldLost goes to the state task instead. Point and
 * throw arguments are copied into file-scope records whose addresses travel with the message. The
 * throw, the hands point and the carry probe read the shared s_pPlayerWork, and the carry probe
 * also reads s_pGameRun, so both must be set.
 */
#include "task/game/objpchar/pchar_lift.h"

#include "task/game/objpchar/pchar_body.h"
#include "task/game/objpchar/pchar_records.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

float s_fThrowPower = 0.0f;
MoveProcResult s_cProbeAhead;

namespace {
// The argument records live here: an object reads them during the delivery only.
ThrowParam s_cThrowParam;
Vector3 s_vSendPoint;
}  // namespace

Vector3 HandsPoint(const PlayerWork& work, float ahead, float drop) {
    Vector3 p = GetHandsPosition(work) + work.vDir * ahead;
    // Example: ahead 0.1 and drop 0.05 give the hand midpoint moved 0.1 along the facing and 0.05
    // lower.
    p.y -= drop;
    return p;
}

bool IsLiftObjectLive(Handle self) {
    // An empty handle also counts as lost, so a state with nothing held gets MsgHeldLost too.
    if (!s_hLiftObject.IsNull() && PG::EnableTaskHandle(s_hLiftObject)) return true;
    MsgHeldLost.Send(self, self);
    return false;
}

bool SendLift(Handle self) {
    if (!IsLiftObjectLive(self)) return false;
    MsgLift.Send(s_hLiftObject, self);
    return true;
}

bool SendLiftDone(Handle self) {
    if (!IsLiftObjectLive(self)) return false;
    MsgLiftDone.Send(s_hLiftObject, self);
    return true;
}

bool SendDrop(Handle self) {
    if (!IsLiftObjectLive(self)) return false;
    MsgDrop.Send(s_hLiftObject, self);
    return true;
}

bool SendThrow(Handle self, float strength) {
    if (!IsLiftObjectLive(self)) return false;
    const Vector3 d = s_pPlayerWork->vDir;
    // The throw direction is the facing at send time, y included, with the strength as the fourth
    // field.
    s_cThrowParam = ThrowParam{d.x, d.y, d.z, strength};
    MsgThrow.Send(s_hLiftObject, &s_cThrowParam, self);
    return true;
}

bool SendPutAt(Handle self, Vector3 point) {
    if (!IsLiftObjectLive(self)) return false;
    s_vSendPoint = point;
    MsgPutAt.Send(s_hLiftObject, &s_vSendPoint, self);
    return true;
}

bool SendHandsPoint(Handle self, float ahead, float drop) {
    if (!IsLiftObjectLive(self)) return false;
    s_vSendPoint = HandsPoint(*s_pPlayerWork, ahead, drop);
    MsgSetPosition.Send(s_hLiftObject, &s_vSendPoint, self);
    return true;
}

bool ProbeCarryAhead() {
    const PlayerWork& work = *s_pPlayerWork;
    const Vector3 p = work.vPos + work.vDir * CARRY_PROBE_DISTANCE;
    // The result stays in s_cProbeAhead so the carry states can read its step class after the
    // call.
    ProbeAhead(s_cProbeAhead, *s_pGameRun, p.x, p.y, p.z, &IsWalkableLow);
    return s_cProbeAhead.bOk != 0;
}

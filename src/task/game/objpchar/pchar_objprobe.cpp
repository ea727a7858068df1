#include "task/game/objpchar/pchar_objprobe.h"

#include <cstdio>

#include "orvcore_direction.h"
#include "spacesystem/spaceentry.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_holders.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/objpchar/pchar_view.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

char s_szTalkLabel[TALK_LABEL_SZ];

Vector3 PointAhead(Vector3 position, Vector3 direction) { return position + direction * OBJECT_PROBE_DISTANCE; }

SpaceEntry* Answering(GameRun& run, Vector3 p, int category) {
    return run.GetSpaceSystem().FindAnsweringEntry(p.x, p.y, p.z, category, 1);
}

}  // namespace

SpaceEntry* FindExaminable(GameRun& run, Vector3 position, Vector3 direction) {
    const Vector3 p = PointAhead(position, direction);
    if (SpaceEntry* liftable = Answering(run, p, 2)) return liftable;
    return Answering(run, p, 1);
}

SpaceEntry* FindPushable(GameRun& run, Vector3 position, Vector3 direction) {
    return Answering(run, PointAhead(position, direction), 3);
}

const char* GetTalkLabel(Vector3 direction, Handle hTarget, Handle hSender) {
    if (MsgCanExamine.Send(hTarget, &direction, hSender) == 0) return nullptr;
    const char* name = MsgGetName.Send(hTarget, hSender);
    std::snprintf(s_szTalkLabel, sizeof s_szTalkLabel, "*%s", name != nullptr ? name : "");
    return s_szTalkLabel;
}

const char* TryTalk(PlayerWork& work, GameRun& run, Handle hSender) {
    SpaceEntry* entry = Answering(run, PointAhead(work.vPos, work.vDir), 1);
    if (entry == nullptr) return nullptr;
    const Handle hTarget = entry->hOwner;
    FaceObject(work, hTarget);
    return GetTalkLabel(work.vDir, hTarget, hSender);
}

void FaceObject(PlayerWork& work, Handle hTarget) {
    const Vector3* target = MsgGetPosition.Send(hTarget, work.hTask);
    if (target == nullptr) return;
    const Vector2 d = DirectionXZ(work.vPos, *target);
    work.vDir = {d.x, 0.0f, d.y};
    work.fYaw = YawOfDirection(d);
    PlacePlayerModel(work);
}

namespace {

// The owner of the first entry of the category that contains p, when it agrees to be lifted from
// p; else an empty handle. Only a positive answer agrees: -1 is the reply of a state that does
// not take the probe.
Handle AgreesToLift(GameRun& run, Vector3 p, int category, Handle hSender) {
    SpaceEntry* entry = Answering(run, p, category);
    if (entry == nullptr || MsgLiftProbe.Send(entry->hOwner, &p, hSender) <= 0) return Handle();
    return entry->hOwner;
}

}  // namespace

int TryLift(PlayerWork& work, GameRun& run, Handle hSender) {
    const Vector3 p = PointAhead(work.vPos, work.vDir);
    // The liftables first; then the pushables, among which a monster withdrawn into its shell
    // (the Turtle) agrees to the probe while the trees, stones and doors there refuse it.
    Handle hTarget = AgreesToLift(run, p, 2, hSender);
    if (hTarget.IsNull()) hTarget = AgreesToLift(run, p, 3, hSender);
    if (hTarget.IsNull()) return 0;
    const int flags = MsgGetFlags.Send(hTarget, hSender);
    s_hLiftObject = hTarget;
    return (flags & 1) != 0 ? 2 : 1;
}

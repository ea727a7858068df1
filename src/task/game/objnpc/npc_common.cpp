/*
 * Helpers shared by the townspeople and the pig: the "@GENERALPUB" message objects, the facing
 * test behind MsgCanExamine, finding a person's space and task, the probe hit test, and the route
 * buffer in PG's memory. It also holds the token readers of the script commands, the answers every
 * person gives alike, the phase wrap and the ground lookup. Nothing here keeps state of its own
 * apart from the message objects.
 */
#include "task/game/objnpc/npc_common.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore_direction.h"
#include "orvservice.h"
#include "spacesystem/spacesystem.h"
#include "system/script/script_chain.h"
#include "system/spellcasting/spellname.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/taskmessage.h"
#include "system/tools/geometry_vector.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_pattern.h"
#include "task/game/task_scripttalk.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/pools.h"

// Defined once here; each person's main task compares incoming types against their ids.
TypedMessage<void, void*> MsgNpcGetWork;
TypedMessage<std::uint32_t, void> MsgNpcSetOption;
TypedMessage<void, std::uint32_t> MsgNpcGetOption;
TypedMessage<void, void> MsgNpcClearRoute;
TypedMessage<const RoutePos*, void> MsgNpcAddRoutePos;
TypedMessage<float, void> MsgNpcSetRouteSpeed;
TypedMessage<const char*, void> MsgNpcLoadMotion;

Vector3 ViewDirectionOfYaw(float yaw) {
    // For yaw 0 the turn is pi, giving (sin pi, 0, cos pi) = (0, 0, -1).
    const float turn = yaw + std::numbers::pi_v<float>;
    return {std::sin(turn), 0.0f, std::cos(turn)};
}

int PersonFacingTest(const Vector3* askerDirection, Vector3 view) {
    // Only the horizontal parts count, since both vectors pass through NormalizeXZ before the
    // facing class is taken.
    if (askerDirection == nullptr) return 0;
    return ClassifyFacing(NormalizeXZ(*askerDirection), NormalizeXZ(view)) != FACING_ELSEWHERE ? 1 : 0;
}

Space* FindPersonSpace(const char* name) {
    // A null or empty space name both mean "Root".
    Space* space = GetGameRun().GetSpaceSystem().FindSpace(name != nullptr && name[0] != '\0' ? name : "Root");
    VM_VERIFY(space && "pSpace");
    return space;
}

void AttachPersonSphere(MonsterWork& w, Space* space, int category, Handle hMain, Vector3 p) {
    w.cSphere.Attach(space, category, hMain, p.x, p.y, p.z, PERSON_RADIUS);
}

int HitTestPerson(SpaceEntry& sphere, int queryKind, float x, float y, float z, float probeRadius) {
    // Any query kind other than 1 uses the sphere's own radius.
    if (queryKind != 1) return sphere.ContainsPoint(x, y, z) ? 1 : 0;
    const float radius = sphere.sphere.radius;
    // The radius is swapped for the probe's only around this one test and put back before return,
    // so every other query still sees 0.5.
    sphere.sphere.radius = probeRadius;
    const bool hit = sphere.ContainsPoint(x, y, z);
    sphere.sphere.radius = radius;
    return hit ? 1 : 0;
}

void RunPersonLabel(const char* name, const char* suffix) {
    char label[PERSON_LABEL_SZ];
    // snprintf cuts the label at 39 characters: name "LADY0" with suffix "_A" gives "*LADY0_A".
    std::snprintf(label, sizeof label, "*%s%s", name, suffix);
    ScriptTalk::RunNow(StartScriptTalk(label, &GetGameRun(), 0));
}

Handle FindPersonTask(const char* name) { return gServiceP0.FindSubTask(name, true); }

RoutePos* NewRoute() {
    // The buffer is owned by the person until FreeRoute; each of the 20 slots is reset to (0, 0).
    void* memory = NewFromMcb(sizeof(RoutePos) * NPC_ROUTE_MAX, *PG::GetMcb());
    VM_VERIFY(memory && "pRoute");
    auto* route = static_cast<RoutePos*>(memory);
    for (int i = 0; i < NPC_ROUTE_MAX; ++i) route[i] = RoutePos{};
    return route;
}

void FreeRoute(RoutePos*& route) {
    // The pointer is cleared, so a second call does nothing.
    if (route != nullptr) DeleteToMcb(route, *PG::GetMcb());
    route = nullptr;
}

void AddRoutePos(RoutePos* route, std::int32_t& count, RoutePos p) {
    // The count must be below 20 before storing. Storing at index 19 raises it to 20, which stops
    // at once.
    VM_VERIFY(count < NPC_ROUTE_MAX);
    route[count++] = p;
    if (count >= NPC_ROUTE_MAX) VM_STOP("pO->nPosListNum<20");
}

Vector2 RoutePointBetween(const RoutePos* route, int from, int to, float t) {
    // t = 0 gives route[from], t = 1 gives route[to]. From (0, 0) to (4, 2) at t = 0.25 it gives
    // (1, 0.5).
    return {route[from].x * (1.0f - t) + route[to].x * t, route[from].z * (1.0f - t) + route[to].z * t};
}

Vector2 RouteOffset(const RoutePos* route, int from, int to) {
    return {route[to].x - route[from].x, route[to].z - route[from].z};
}

bool TokenIs(const char* token, const char* word) { return std::strcmp(token, word) == 0; }

// Text that is no number reads as 0.
float TokenNumber(const ScriptContext& line, int n) { return static_cast<float>(std::atof(line.Token(n))); }

bool AnswerPersonIdentity(const TaskMessage& message, const char* name, const Vector3* position, const SpaceEntry& sphere,
                          Param& reply) {
    const Param type = message.GetType();
    if (type == MsgHitTest.GetId()) {
        const HitTestParam* q = MsgHitTest.FromParam(message);
        reply = sphere.ContainsPoint(q->x, q->y, q->z) ? 1 : 0;
    } else if (type == MsgGetPosition.GetId()) {
        reply = MsgGetPosition.ToParam(position);
    } else if (type == MsgIsName.GetId()) {
        reply = SpellNameEquals(name, MsgIsName.FromParam(message)) ? 1 : 0;
    } else if (type == MsgGetName.GetId()) {
        reply = MsgGetName.ToParam(name);
    } else {
        // On false, reply is left as the caller set it.
        return false;
    }
    return true;
}

Param InvalidPersonMessage() {
    VM_ASSERT(!"Invalid State");
    return -1;
}

float AdvancePhase(float phase, float step) {
    phase += step;
    // The phase wraps only once it passes 1.0: 0.95 + 0.1 = 1.05 gives 0, while exactly 1.0 is
    // kept for one frame.
    return phase > 1.0f ? 0.0f : phase;
}

float GroundHeightAt(Vector3 p) {
    // The height is read back from the last ground data the query left, not returned by the query
    // itself.
    GetGroundHeight(p.x, p.y, p.z, GetGameRun().GetSpaceSystem());
    return GetLastGroundData().fHeight;
}

/*
 * Moves the hero's shared move record against the field. LoadFromPcb copies the work record in,
 * then a mover probes the ground at a point and moves vPos when the probe's test passes, and
 * StoreToPcb writes the result back and queries the ground again there. Each probe is one ground
 * query that fills a MoveProcResult with step, shore and depth classes, the slope and the ground
 * data, and a test function then sets bOk. The walker and the swimmer share one routine that adds
 * two side probes; the slope and fall movers probe once.
 */
#include "task/game/objpchar/pchar_move.h"

#include <cmath>

#include "fieldsystem/fieldservice.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_records.h"

MoveRecord s_cMoveProcResult;

namespace {

// The side probes reuse these, so a blocked walk allocates nothing.
MoveProcResult s_cSideProbe[2];

// Moves to the probe's point at its ground height (or at `y` when given).
void MoveTo(MoveRecord& record, const MoveProcResult& probe, float y) {
    // The y value comes from the caller: the ground height for a walk or a slope, the water level
    // for a swim.
    record.vPos = {probe.vProbe.x, y, probe.vProbe.z};
    record.bMoved = 1;
}

// The walk and the swim: along vMove, else the + side, else the - side.
void MoveWithSideProbes(MoveRecord& record, GameRun& run, ProbeTest test, bool onWater) {
    const Vector3 p = record.vPos;
    // A swim keeps the hero at the water surface, while a walk puts him at the probed ground
    // height.
    auto heightOf = [&](const MoveProcResult& probe) { return onWater ? run.GetWaterLevel() : probe.cFDat_.fHeight; };
    ProbeAlong(record.chk, run, p.x, p.y, p.z, record.vMove.x, record.vMove.z, record.fSpeed, test);
    if (record.chk.bOk) {
        MoveTo(record, record.chk, heightOf(record.chk));
        return;
    }
    // When the straight probe is blocked, the + side (67.5° off) is tried first, then the - side.
    // Each side probe reaches only 0.08 rather than fSpeed, giving a short sideways step.
    const Vector2 move{record.vMove.x, record.vMove.z};
    const float angles[2] = {SIDE_PROBE_ANGLE, -SIDE_PROBE_ANGLE};
    // If all three probes fail, only chk and the side records change, and bMoved keeps its value.
    for (int i = 0; i < 2; ++i) {
        const Vector2 side = RotateXZ(move, angles[i]);
        MoveProcResult& probe = s_cSideProbe[i];
        ProbeAlong(probe, run, p.x, p.y, p.z, side.x, side.y, SIDE_PROBE_DISTANCE, test);
        if (probe.bOk) {
            MoveTo(record, probe, heightOf(probe));
            return;
        }
    }
}

}  // namespace

void MoveProcResult::Clear() {
    bOk = 0;
    nDepthClass = 0;
    nStepClass = 0;
    nShoreClass = 0;
    vSlope = Vector3{};
}

void MoveRecord::LoadFromPcb(const PlayerWork& work, GameRun& run) {
    bMoved = 0;
    vPos = work.vPos;
    vMove = work.vDir;
    fYaw = work.fYaw;
    // The query's results are read back through GetLastGroundSpace and GetLastGroundData, so these
    // three calls must stay together and in this order.
    GetGroundHeight(vPos.x, vPos.y, vPos.z, run.GetSpaceSystem());
    pSector = GetLastGroundSpace();
    cGround.Assign(GetLastGroundData());
    // Here the depth class is taken from the hero's own height, whereas a probe takes it from the
    // ground height.
    nDepthClass = run.GetWaterDepthClass(vPos.y);
    chk.Clear();
    vStartMove = work.vDir;
    vStartPos = work.vPos;
}

void MoveRecord::StoreToPcb(PlayerWork& work, GameRun& run, int store) {
    // With store 0, both the work record and this record are left untouched.
    if (store == 0) return;
    nDepthClass = run.GetWaterDepthClass(vPos.y);
    work.vPos = vPos;
    work.vDir = vMove;
    work.fYaw = fYaw;
    // The ground is queried again at the new position so the work record's space and ground match
    // where the hero ended up.
    GetGroundHeight(vPos.x, vPos.y, vPos.z, run.GetSpaceSystem());
    work.pSector = GetLastGroundSpace();
    work.cGround.Assign(GetLastGroundData());
    work.cEntry.SetPosition(vPos.x, vPos.y, vPos.z);
}

void MoveRecord::SaveStart(const PlayerWork& work) {
    vWork0 = work.vPos;
    vWork1 = work.vDir;
}

int WaterStepClass(float h) {
    // Example: ground 0.5 above the water gives 1; 0.1 below gives 0; 0.3 below gives -1.
    if (h < -0.2f) return -1;
    if (h < 0.3f) return 0;
    if (h < 1.0f) return 1;
    return 2;
}

bool IsSlopeGround(const FieldData& ground) {
    return ground.attributes.Test(FIELDATR_SLOPE) || ground.attributes.Test(FIELDATR_WALL);
}

// The bounds are half-open: an x or z of exactly 250 is off the field.
bool IsOnField(float x, float z) { return 0.0f <= x && x < PLAYER_FIELD_SIZE && 0.0f <= z && z < PLAYER_FIELD_SIZE; }

void ProbeAhead(MoveProcResult& result, GameRun& run, float x, float y, float z, ProbeTest test) {
    result.vProbe = {x, y, z};
    GetGroundHeight(x, y, z, run.GetSpaceSystem());
    result.pSector = GetLastGroundSpace();
    result.cFDat_.Assign(GetLastGroundData());
    const float height = result.cFDat_.fHeight;
    const float level = run.GetWaterLevel();
    result.nStepClass = ClassifyStep(height, y);
    result.nShoreClass = WaterStepClass(height - level);
    result.fDepth = y - level;
    // With no space under the point, the slope is zero and no lookup is made.
    result.vSlope = result.pSector != nullptr ? run.GetSlopeDirection(result.pSector->nHeightFieldSlot, x, z) : Vector3{};
    result.nDepthClass = run.GetWaterDepthClass(height);
    // bOk is set last, so the test sees every field filled in above.
    result.bOk = test(result) != 0 ? 1 : 0;
}

void ProbeAlong(MoveProcResult& result, GameRun& run, float x, float y, float z, float dx, float dz, float distance,
                ProbeTest test) {
    ProbeAhead(result, run, x + dx * distance, y, z + dz * distance, test);
}

namespace {
bool OnField(const MoveProcResult& r) { return IsOnField(r.vProbe.x, r.vProbe.z); }
}  // namespace

int IsWalkable(const MoveProcResult& r) {
    return OnField(r) && !IsSlopeGround(r.cFDat_) && (r.nStepClass == 0 || r.nStepClass == 1) &&
           r.nDepthClass != WATER_DEEP;
}
// Swimming needs a depth class above 2, whereas IsWalkable rejects only WATER_DEEP.
int IsSwimmable(const MoveProcResult& r) { return OnField(r) && r.nStepClass < 2 && r.nDepthClass > 2; }
int IsOnSlope(const MoveProcResult& r) { return OnField(r) && IsSlopeGround(r.cFDat_); }
int IsAboveGround(const MoveProcResult& r) {
    return OnField(r) && r.nStepClass < 2 && r.vProbe.y >= r.cFDat_.fHeight;
}
int IsAirborne(const MoveProcResult& r) { return OnField(r) && r.fDepth >= 0.0f && r.vProbe.y > r.cFDat_.fHeight; }
int IsWalkableLow(const MoveProcResult& r) { return OnField(r) && !IsSlopeGround(r.cFDat_) && r.nStepClass < 4; }

Vector2 RotateXZ(Vector2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Example: (0, 1) turned by 90° gives (1, 0), so +z turns toward +x.
    return {v.x * c + v.y * s, v.y * c - v.x * s};
}

void MoveWalking(MoveRecord& record, GameRun& run) { MoveWithSideProbes(record, run, &IsWalkable, false); }

void MoveSwimming(MoveRecord& record, GameRun& run) { MoveWithSideProbes(record, run, &IsSwimmable, true); }

void MoveOnSlope(MoveRecord& record, GameRun& run) {
    const Vector3 p = record.vPos;
    ProbeAlong(record.chk, run, p.x, p.y, p.z, record.vMove.x, record.vMove.z, record.fSpeed, &IsOnSlope);
    // The slope mover moves only straight ahead; a failed probe changes nothing but chk.
    if (record.chk.bOk) MoveTo(record, record.chk, record.chk.cFDat_.fHeight);
}

void MoveFalling(MoveRecord& record, GameRun& run) {
    const Vector3 p = record.vPos;
    // The fall probe is at vPos itself, with no horizontal offset.
    ProbeAhead(record.chk, run, p.x, p.y, p.z, &IsAirborne);
    if (record.chk.bOk) {
        record.vPos = record.chk.vProbe;
        record.bMoved = 1;
        return;
    }
    // If the test fails (the hero is at or below the ground, or below the water level), vPos snaps
    // to the ground height under the point and bMoved is left as it was.
    record.vPos = {record.chk.vProbe.x, record.chk.cFDat_.fHeight, record.chk.vProbe.z};
}

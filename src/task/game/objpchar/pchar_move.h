// The hero's movement against the ground: the move record a state frame works on, the probes that
// ask the field what lies at a point, their tests, and the four movers. A state loads the record
// from the work record, moves it, and stores it back.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "fieldsystem/fieldtriangle.h"

class GameRun;
class Space;
struct PlayerWork;

// The field the hero may stand on: 0 ≤ x < 250 and 0 ≤ z < 250.
constexpr float PLAYER_FIELD_SIZE = 250.0f;
// The side probes of a blocked walk: ±67.5° off the move direction, this far.
constexpr float SIDE_PROBE_ANGLE = 1.1780972f;
constexpr float SIDE_PROBE_DISTANCE = 0.08f;

// What a probe found at its point.
struct MoveProcResult {
    std::int32_t bOk = 0;          // the probe's test answered non-zero
    Vector3 vProbe;                // the point; y is the caller's
    Space* pSector = nullptr;      // the space under the point
    FieldData cFDat_;              // the ground under the point
    std::int32_t nDepthClass = 0;  // water depth class of the ground height
    float fDepth = 0.0f;           // vProbe.y - the water level
    std::int32_t nStepClass = 0;   // ClassifyStep(ground height, vProbe.y)
    std::int32_t nShoreClass = 0;  // WaterStepClass(ground height - water level)
    Vector3 vSlope;                // downhill direction at the point, zero when none

    void Clear();
};

using ProbeTest = int (*)(const MoveProcResult& result);

// One state frame's movement.
struct MoveRecord {
    Vector3 vPos;
    Vector3 vMove;                 // unit, y 0
    float fYaw = 0.0f;
    float fSpeed = 0.0f;
    Vector3 vWork0, vWork1;        // scratch of the states
    Vector3 vStartPos;             // the work record's position at the load
    Vector3 vStartMove;            // and its direction
    Space* pSector = nullptr;
    std::int32_t nDepthClass = 0;
    FieldData cGround;             // under vPos
    std::int32_t bMoved = 0;       // the last mover's probe passed
    MoveProcResult chk;            // the last probe

    // bMoved 0; position, direction and yaw from the work record; the ground under it; the depth
    // class; chk cleared; the start position and direction.
    void LoadFromPcb(const PlayerWork& work, GameRun& run);
    // Nothing when store is 0; else the depth class, the work record's position, direction and
    // yaw, a new ground query for its space and ground, and its space entry's centre.
    void StoreToPcb(PlayerWork& work, GameRun& run, int store);
    // vWork0 = the work record's position, vWork1 = its direction.
    void SaveStart(const PlayerWork& work);
};

// The hero's one move record.
extern MoveRecord s_cMoveProcResult;

// h = height - water level: -1 when h < -0.2, 0 when < 0.3, 1 when < 1, else 2.
int WaterStepClass(float h);
// Slope ground: attribute bit 1 or 2.
bool IsSlopeGround(const FieldData& ground);
bool IsOnField(float x, float z);

// Fills the record at (x, y, z) with one ground query and sets bOk from the test.
void ProbeAhead(MoveProcResult& result, GameRun& run, float x, float y, float z, ProbeTest test);
// ProbeAhead at (x + dx·distance, y, z + dz·distance).
void ProbeAlong(MoveProcResult& result, GameRun& run, float x, float y, float z, float dx, float dz, float distance,
                ProbeTest test);

// The tests; each answers 0 off the field.
int IsWalkable(const MoveProcResult& r);     // no slope, step class 0 or 1, not deep water
int IsSwimmable(const MoveProcResult& r);    // step class < 2, deep water
int IsOnSlope(const MoveProcResult& r);      // slope bit
int IsAboveGround(const MoveProcResult& r);  // step class < 2 and y ≥ ground
int IsAirborne(const MoveProcResult& r);     // not under water and y > ground
int IsWalkableLow(const MoveProcResult& r);  // no slope, step class < 4

// (x, z) turned by the angle about the vertical axis (positive turns +z toward +x).
Vector2 RotateXZ(Vector2 v, float angle);

// The movers: each reads vPos, vMove and fSpeed, probes into chk (or a side record), and sets
// bMoved to 1 when it moved. At most three ground queries each.
void MoveWalking(MoveRecord& record, GameRun& run);
void MoveSwimming(MoveRecord& record, GameRun& run);
void MoveOnSlope(MoveRecord& record, GameRun& run);
void MoveFalling(MoveRecord& record, GameRun& run);

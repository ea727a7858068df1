// The field service: ten height-field slots held by resource tasks of PG, the step classifier,
// and the ground query that joins sectors, the space tree and the height fields.
#pragma once

#include "common/math3d.h"
#include "fieldsystem/fieldtriangle.h"
#include "fieldsystem/heightfield.h"
#include "typesafeprocess/p_system/pcbclass.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/resourceservice.h"

class Space;
class SpaceSystem;

constexpr int HEIGHTFIELD_SLOT_NUM = 10;

// A height field as a resource of PG: far too large for a control block, it lives in PG's memory.
struct HeightFieldKind {
    using Data = HeightField;
    template <class W, class Pool>
    using Holder = PcbClass<W, Pool>;

    static int Load(HeightField& field, const char* path, MCB& mcb) { return field.Load(path, mcb); }
    static void Release(HeightField& field, MCB& mcb) { field.Release(mcb); }
};
using HeightFieldService = ResourceService<PG, HeightFieldKind>;

// Creates ten new empty height-field resources and keeps their handles as the slots.
void CreateHeightFieldSlots();
// Loads the file into slot n (0 to 9) with PG's memory and returns the load's result; 0 for any
// other n. A failed load stops.
int LoadHeightFieldSlot(int n, const char* path);
// The height field of slot n; null for n outside 0 to 9 and for a slot whose resource is gone
// (never created, released, or discarded with PG).
HeightField* GetHeightField(int n);
// Releases each slot whose resource is still alive.
void ReleaseHeightFieldSlots();

// The class of the step d = a - b: -3 when d < -1.5; -2 when d < -1; -1 when d < -0.2; 0 when
// d ≤ 0; 1 when d < 0.3; 2 when d < 0.7; 3 when d < 1.2; 4 when d < 2.5; else 5.
int ClassifyStep(float a, float b);

// The ground under the point: the first sector containing it whose slot's height field answers
// at (x, z), else the tree's leaf containing it if its height field answers. True when found;
// the answer (the empty one when nothing answered) and the space last looked in stay for the
// caller to copy until the next query.
bool GetGroundHeight(float x, float y, float z, const SpaceSystem& spaces);
const FieldData& GetLastGroundData();
Space* GetLastGroundSpace();
// Ground queries made since the program started (wraps); tests and benchmarks count with it.
unsigned GetGroundQueryCount();

// `HeightField::SlopeDirection` of slot n; zero for no slot or no triangle.
Vector3 GetSlopeDirection(int n, float x, float z);
// `HeightField::FindCrossedEdge` of slot n from start to end (x and z are used); the none answer
// for no slot.
EdgeCrossing FindCrossedEdge(int n, Vector3 start, Vector3 end);
// The same along a ray: end = start + direction × length.
EdgeCrossing FindCrossedEdge(int n, Vector3 start, Vector3 direction, float length);

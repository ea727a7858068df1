/*
 * Holds ten height-field resource handles in a fixed table and answers ground queries against
 * them. CreateHeightFieldSlots must run before slots are loaded or read; slot numbers outside 0 to
 * 9 give 0 or null. A ground query asks the sectors in list order, then the tree's leaf at the
 * point, each through its space's slot. The answer, the space last looked in and a query counter
 * stay here until the next query.
 */
#include "fieldsystem/fieldservice.h"

#include "spacesystem/spacesystem.h"

namespace {

HeightFieldService::ResourceHandle g_slots[HEIGHTFIELD_SLOT_NUM];

FieldData g_lastGround;
Space* g_lastGroundSpace = nullptr;
unsigned g_groundQueries = 0;

bool IsSlot(int n) { return n >= 0 && n < HEIGHTFIELD_SLOT_NUM; }

// Asks the space's height field at (x, z); the answer goes to the last ground result.
bool AskSpace(const Space& space, float x, float z) {
    // A space whose slot is out of range or empty does not answer; the last answer changes only on
    // success.
    const HeightField* field = GetHeightField(space.nHeightFieldSlot);
    FieldData answer;
    if (field == nullptr || field->Query(answer, x, z) == 0) return false;
    g_lastGround.Assign(answer);
    return true;
}

}  // namespace

void CreateHeightFieldSlots() {
    for (auto& slot : g_slots) slot = HeightFieldService::Create();
}

int LoadHeightFieldSlot(int n, const char* path) {
    if (!IsSlot(n)) return 0;
    return HeightFieldService::Load(g_slots[n], path);
}

HeightField* GetHeightField(int n) {
    if (!IsSlot(n) || !HeightFieldService::IsValid(g_slots[n])) return nullptr;
    return HeightFieldService::GetData(g_slots[n]);
}

void ReleaseHeightFieldSlots() {
    for (auto& slot : g_slots) HeightFieldService::Release(slot);
}

// For example, a = 1 and b = 1.5 give d = -0.5 and class -1; d = -0.2 exactly falls through to 0.
int ClassifyStep(float a, float b) {
    const float d = a - b;
    if (d < -1.5f) return -3;
    if (d < -1.0f) return -2;
    if (d < -0.2f) return -1;
    if (d <= 0.0f) return 0;
    if (d < 0.3f) return 1;
    if (d < 0.7f) return 2;
    if (d < 1.2f) return 3;
    if (d < 2.5f) return 4;
    return 5;
}

bool GetGroundHeight(float x, float y, float z, const SpaceSystem& spaces) {
    ++g_groundQueries;
    for (Sector* sector = spaces.GetSectorHead(); sector != nullptr; sector = sector->next) {
        if (!sector->Contains(x, y, z)) continue;
        // This is set before asking, so after a miss it holds the last containing sector tried.
        g_lastGroundSpace = &sector->space;
        if (AskSpace(sector->space, x, z)) return true;
    }
    if (Space* leaf = spaces.FindLeaf(x, y, z)) {
        g_lastGroundSpace = leaf;
        if (AskSpace(*leaf, x, z)) return true;
    } else {
        g_lastGroundSpace = nullptr;
    }
    // Cleared so that an old answer never outlives a miss.
    g_lastGround.Clear();
    return false;
}

const FieldData& GetLastGroundData() { return g_lastGround; }
Space* GetLastGroundSpace() { return g_lastGroundSpace; }
unsigned GetGroundQueryCount() { return g_groundQueries; }

Vector3 GetSlopeDirection(int n, float x, float z) {
    const HeightField* field = GetHeightField(n);
    return field != nullptr ? field->SlopeDirection(x, z) : Vector3{};
}

EdgeCrossing FindCrossedEdge(int n, Vector3 start, Vector3 end) {
    const HeightField* field = GetHeightField(n);
    return field != nullptr ? field->FindCrossedEdge(start.x, start.z, end.x, end.z) : EdgeCrossing{};
}

EdgeCrossing FindCrossedEdge(int n, Vector3 start, Vector3 direction, float length) {
    return FindCrossedEdge(n, start, start + direction * length);
}

/*
 * Holds twenty mesh-file and twenty material-set resource handles, plus the common mesh file, and
 * passes every call through to P0's services. Each call first checks the slot number with
 * VM_VERIFY. The Init functions must run before any load or lookup, since they give every slot its
 * resource; the Release functions undo that at shutdown. Lookups fetch the resource's data on each
 * call, so they see whatever the latest load put in the slot.
 */
#include "system/resource/model_slots.h"

#include "common/report.h"
#include "xgy/xservice.h"

namespace {

ResMeshFileHandle s_meshFiles[RESMESHFILE_MAX];
ResMaterialSetHandle s_materialSets[RESMATERIALSET_MAX];
ResMeshFileHandle s_commonMeshFile;

}  // namespace

void InitMeshFileSlots() {
    for (ResMeshFileHandle& slot : s_meshFiles) slot = MeshFileServiceP0::Create();
}

int LoadMeshFileSlot(unsigned no, const char* file) {
    VM_VERIFY(no<RESMESHFILE_MAX);
    return MeshFileServiceP0::Load(s_meshFiles[no], file);
}

ResMeshFileHandle GetResMeshFile(unsigned no) {
    VM_VERIFY(no<RESMESHFILE_MAX);
    return s_meshFiles[no];
}

MeshItem* GetResMeshItem(unsigned no, int item) {
    VM_VERIFY(no<RESMESHFILE_MAX);
    MeshFile* pMeshf = MeshFileServiceP0::GetData(s_meshFiles[no]);
    // An index outside the file stops here, unlike FindResMeshItem below, which answers null.
    VM_VERIFY(item < pMeshf->GetNum());
    VM_VERIFY(item >= 0);
    return pMeshf->Get(item);
}

MeshItem* FindResMeshItem(unsigned no, int item) {
    VM_VERIFY(no<RESMESHFILE_MAX);
    MeshFile* pMeshf = MeshFileServiceP0::GetData(s_meshFiles[no]);
    // Checked against the count of the current load, so an index that was valid before a reload
    // with fewer items gives null.
    if (item < 0 || item >= pMeshf->GetNum()) return nullptr;
    return pMeshf->Get(item);
}

void LightMeshFileSlot(unsigned no, Vector3 light, const std::uint8_t base[3], const std::uint8_t lit[3], int k,
                       const Matrix4& view) {
    VM_VERIFY(no<RESMESHFILE_MAX);
    MeshFile* pMeshf = MeshFileServiceP0::GetData(s_meshFiles[no]);
    // Items are lit in index order. Each item must exist, and the loop ends at the count of the
    // current load.
    for (int i = 0; i < pMeshf->GetNum(); ++i) {
        MeshItem* pMesh = pMeshf->Get(i);
        VM_VERIFY(pMesh);
        // The world matrix is identity, so the light direction is used as given; the colour
        // channels are passed one by one.
        LightMeshRamp(*pMesh, Matrix4::Identity(), view, light, base[0], base[1], base[2], lit[0], lit[1], lit[2], k);
    }
}

void ReleaseMeshFileSlots() {
    // Releases each of the twenty slot resources; the common mesh file is not among them.
    for (const ResMeshFileHandle& slot : s_meshFiles) MeshFileServiceP0::Release(slot);
}

int LoadCommonMeshFile(const char* file) {
    // The resource is made here, not in InitMeshFileSlots, so GetCommonMeshFile is only meaningful
    // after this call.
    s_commonMeshFile = MeshFileServiceP0::Create();
    return MeshFileServiceP0::Load(s_commonMeshFile, file);
}

ResMeshFileHandle GetCommonMeshFile() { return s_commonMeshFile; }

void InitMaterialSetSlots() {
    for (ResMaterialSetHandle& slot : s_materialSets) slot = MaterialSetServiceP0::Create();
}

int LoadMaterialSetSlot(unsigned no, const char* file) {
    VM_VERIFY(no<RESMATERIALSET_MAX);
    // The reader fills an empty set: the slot's old materials go back to P0 first, so that a
    // second load replaces them instead of leaving them behind in P0's memory.
    MaterialSetServiceP0::GetData(s_materialSets[no])->Release(*P0::GetMcb());
    // Loads into the set just emptied above.
    return MaterialSetServiceP0::Load(s_materialSets[no], file);
}

ResMaterialSetHandle GetResMaterialSet(unsigned no) {
    VM_VERIFY(no<RESMATERIALSET_MAX);
    return s_materialSets[no];
}

Material* GetResMaterial(unsigned no, int item) {
    VM_VERIFY(no<RESMATERIALSET_MAX);
    MaterialSet* pMatSet = MaterialSetServiceP0::GetData(s_materialSets[no]);
    VM_VERIFY(item < pMatSet->GetNum());
    VM_VERIFY(item >= 0);
    return pMatSet->Get(item);
}

void ReleaseMaterialSetSlots() {
    for (const ResMaterialSetHandle& slot : s_materialSets) MaterialSetServiceP0::Release(slot);
}

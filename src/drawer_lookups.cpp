// The drawers' default way to a sprite's mesh item and material: the resource task's data,
// reached program-wide by `MsgGetResourceData` whatever pool holds it.
#include "drawer.h"
#include "typesafeprocess/p_system/resourceservice.h"

MeshItem* ResourceMeshItem(Handle hMesh, int index) {
    auto* file = static_cast<MeshFile*>(MsgGetResourceData.Send(hMesh, Handle()));
    if (file == nullptr || index < 0 || index >= file->GetNum()) return nullptr;
    return file->Get(index);
}

const Material* ResourceMaterial(Handle hMaterialSet, int index) {
    auto* set = static_cast<MaterialSet*>(MsgGetResourceData.Send(hMaterialSet, Handle()));
    if (set == nullptr || index < 0 || index >= set->GetNum()) return nullptr;
    return set->Get(index);
}

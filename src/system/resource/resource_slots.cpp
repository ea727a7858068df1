/*
 * Loads the slot tables, the common mesh file and the common texture at start-up, and frees the
 * bank's textures and both slot tables at shutdown.
 */
#include "system/resource/resource_slots.h"

#include "system/resource/model_slots.h"
#include "system/resource/resource.h"

int InitResourceSlots() {
    cResTexture.Init();
    InitMeshFileSlots();
    InitMaterialSetSlots();
    LoadCommonMeshFile(COMMON_MESHFILE_NAME);
    const int slot = cResTexture.AllocTextureSlot();
    cResTexture.LoadTextureSlot(slot, COMMON_TEXTURE_NAME);
    return slot;
}

void ReleaseResourceSlots() {
    cResTexture.ReleaseAll();
    ReleaseMeshFileSlots();
    ReleaseMaterialSetSlots();
}

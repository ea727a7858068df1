/*
 * Keeps the 40-slot texture table. A slot is taken or free by bUse, holds at most one device
 * texture, and remembers the last file loaded into it. Every texture goes back to the device
 * through ReleaseTexture, which resets the slot's texture to none. So ReleaseTextures followed by
 * Reload rebuilds each loaded slot after a device reset.
 */
#include "system/resource/resource.h"

#include <cstring>

#include "common/report.h"
#include "d3dservice.h"

ResTexture cResTexture;

void ResTexture::ReleaseTexture(ResTextureSlot& slot) {
    // A slot with no texture needs nothing released. Without a device, only the handle is dropped.
    if (slot.texture == TextureId::None) return;
    if (GraphicsDevice* device = GetD3DDevice()) device->ReleaseTexture(slot.texture);
    slot.texture = TextureId::None;
}

void ResTexture::Init() {
    for (ResTextureSlot& slot : cRes) slot = ResTextureSlot{};
    // The table was just cleared and allocation takes the lowest free slot, so these twenty calls
    // take exactly slots 0 to 19.
    for (int i = 0; i < RESTEXTURE_FIXED; ++i) AllocTextureSlot();
}

int ResTexture::AllocTextureSlot() {
    for (int i = 0; i < RESTEXTURE_MAX; ++i) {
        if (cRes[i].bUse != 0) continue;
        cRes[i].bUse = 1;
        return i;
    }
    // No free slot is left; -1 is returned only if the stop lets execution continue.
    VM_VERIFY(0);
    return -1;
}

void ResTexture::FreeTextureSlot(int n) {
    if (n < 0 || n >= RESTEXTURE_MAX) VM_STOP("0");
    if (cRes[n].bUse != 0) ReleaseTexture(cRes[n]);
    cRes[n].bUse = 0;
}

int ResTexture::LoadTextureSlot(int n, const char* szFile) {
    if (n < 0 || n >= RESTEXTURE_MAX || cRes[n].bUse == 0) {
        VM_VERIFY(0);
        return 0;
    }
    // The old texture is released first. After a failed load the slot is left with no texture and
    // its previous name.
    ReleaseTexture(cRes[n]);
    if (!LoadTextureColorKey(&cRes[n].texture, szFile)) {
        VM_VERIFY(0);
        return 0;
    }
    char(&szFileName)[RESTEXTURE_NAME_SIZE] = cRes[n].szFileName;
    VM_VERIFY(strlen(szFile) < sizeof(szFileName));
    // The length was checked above, so the name and its terminator fit the 50 bytes.
    std::memcpy(szFileName, szFile, std::strlen(szFile) + 1);
    return 1;
}

TextureId ResTexture::GetResource(int h) const {
    if (h < 0 || h >= RESTEXTURE_MAX) VM_STOP("0");
    VM_VERIFY(cRes[h].bUse);
    return cRes[h].texture;
}

void ResTexture::Reload() {
    GraphicsDevice* pd3dDevice = GetD3DDevice();
    VM_VERIFY(pd3dDevice);
    for (ResTextureSlot& slot : cRes) {
        // A slot never loaded has an empty name and is skipped.
        if (slot.bUse == 0 || slot.szFileName[0] == '\0') continue;
        ReleaseTexture(slot);
        const bool bRet = LoadTextureColorKey(&slot.texture, slot.szFileName);
        VM_VERIFY(bRet);
    }
}

void ResTexture::ReleaseTextures() {
    for (ResTextureSlot& slot : cRes)
        if (slot.bUse != 0) ReleaseTexture(slot);
}

void ResTexture::ReleaseAll() { ReleaseTextures(); }

int ResTexture::GetFreeCount() const {
    int count = 0;
    for (const ResTextureSlot& slot : cRes) count += slot.bUse == 0 ? 1 : 0;
    return count;
}

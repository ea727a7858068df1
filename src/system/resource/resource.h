// The texture bank `cResTexture`: 40 texture slots addressed by number. Slots 0 to 19 are taken
// at start-up for good ("@RES" TEXTURE LOAD fills them); 20 to 39 are handed out to code that
// needs a texture of its own and freed again. A loaded slot keeps its file's name, so that a
// device reset can load it again after the device loss released its texture.
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "system/resource/defresource.h"

struct ResTextureSlot {
    TextureId texture = TextureId::None;
    char szFileName[RESTEXTURE_NAME_SIZE] = {};
    std::int32_t bUse = 0;
};

class ResTexture {
public:
    // Every slot cleared, then slots 0 to 19 taken.
    void Init();
    // The lowest slot not taken becomes taken; stops on "0" when all 40 are.
    int AllocTextureSlot();
    // Releases the slot's texture and frees it; the file name stays. Stops on "0" beyond the bank.
    void FreeTextureSlot(int n);
    // Loads the bitmap into a taken slot (colour key, mip chain: LoadTextureColorKey). Stops on
    // "0" for a slot beyond the bank or not taken and for a failed load, on
    // "strlen(szFile) < sizeof(szFileName)" for a name of 50 characters or more; 1 when loaded.
    int LoadTextureSlot(int n, const char* szFile);
    // The slot's texture (none before a load or after a device loss); stops on "cRes[h].bUse"
    // when the slot is not taken (and on "0" beyond the bank).
    TextureId GetResource(int h) const;
    // After a device reset: every taken slot with a file name is loaded again (stops on
    // "pd3dDevice" without a device and on "bRet" when a load fails).
    void Reload();
    // At a device loss: the textures of the taken slots are released; names and flags stay.
    void ReleaseTextures();
    // At shutdown: the same.
    void ReleaseAll();
    int GetFreeCount() const;

    // What tests read: a slot's record.
    const ResTextureSlot& GetSlot(int n) const { return cRes[n]; }

private:
    void ReleaseTexture(ResTextureSlot& slot);

    ResTextureSlot cRes[RESTEXTURE_MAX];
};

extern ResTexture cResTexture;

/*
 * Holds the field state of a run. ResetField clears the area name and animation number and
 * rebuilds the height-field slots, while loading and slope queries pass straight to the field
 * service. Water depth compares a height with fWaterLevel.
 */
#include "task/game/game_run_field.h"

#include <cstring>

#include "fieldsystem/fieldservice.h"

void GameRunField::ResetField() {
    std::memset(szAreaName, 0, sizeof(szAreaName));
    nWaterAnimation = 0;
    CreateHeightFieldSlots();
}

int GameRunField::LoadHeightField(int n, const char* path) { return LoadHeightFieldSlot(n, path); }

Vector3 GameRunField::GetSlopeDirection(int n, float x, float z) const { return ::GetSlopeDirection(n, x, z); }

int GameRunField::GetWaterDepthClass(float y) const {
    // Deep is tested before wade. At level 1.0, y 0.5 is deep, y 0.6 is wade (at most 0.7) and y
    // 0.8 is surface.
    if (y > fWaterLevel) return WATER_ABOVE;
    if (y <= fWaterLevel - 0.5f) return WATER_DEEP;
    if (y <= fWaterLevel - 0.3f) return WATER_WADE;
    return WATER_SURFACE;
}

float GameRunField::GetWaterSurfaceLevel(int depthClass) const {
    if (depthClass == WATER_DEEP) return fWaterLevel - 0.5f;
    if (depthClass == WATER_WADE) return fWaterLevel - 0.3f;
    return fWaterLevel;
}

void GameRunField::SetAreaName(const char* name) {
    std::size_t n = std::strlen(name);
    if (n >= sizeof(szAreaName)) {
        // A name of 60 bytes is cut to 49. If byte 49 is a continuation byte, n drops back to its
        // lead byte, which is then excluded too.
        n = sizeof(szAreaName) - 1;
        // Back to the lead byte of a character cut in two: continuation bytes are 10xxxxxx.
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(szAreaName, name, n);
    std::memset(szAreaName + n, 0, sizeof(szAreaName) - n);
}

// Sizes of the engine's slot tables.
#pragma once

constexpr int RESTEXTURE_MAX = 40;        // texture slots
constexpr int RESTEXTURE_FIXED = 20;      // slots 0 to 19, taken at start and never freed
constexpr int RESTEXTURE_NAME_SIZE = 50;  // bytes of a slot's file name with its terminator
constexpr int RESMESHFILE_MAX = 20;       // mesh-file slots
constexpr int RESMATERIALSET_MAX = 20;    // material-set slots
constexpr int RESTEXTURE_MASK_SLOT = 11;  // the effect's mask texture, read every frame

static_assert(RESTEXTURE_FIXED <= RESTEXTURE_MAX, "the fixed slots are part of the bank");

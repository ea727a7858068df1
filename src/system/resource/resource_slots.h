// The slot tables' part of start-up, shutdown and the device callbacks, in the order start-up
// takes them:
//   after the device exists   InitResourceSlots: the texture bank (slots 0 to 19 taken), the 20
//                             mesh-file and 20 material-set slots, "common/common.mgy" into the
//                             common mesh file, "common/common.bmp" into the first slot handed
//                             out (20)
//   device reset              cResTexture.Reload() (before the Direct3D service's reset)
//   device lost               cResTexture.ReleaseTextures()
//   shutdown                  ReleaseResourceSlots: the bank's textures, the mesh-file slots, the
//                             material-set slots
#pragma once

constexpr const char* COMMON_MESHFILE_NAME = "common/common.mgy";
constexpr const char* COMMON_TEXTURE_NAME = "common/common.bmp";

// P0 and the device must exist. Returns the common texture's slot (20).
int InitResourceSlots();
void ReleaseResourceSlots();

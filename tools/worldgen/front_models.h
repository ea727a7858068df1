// The front-end screens' models:
//   "common/logo.mgy"  mesh 0 a stylised "V" of two rounded bars, mesh 1 a ring around it, both
//                      with vertex colours, smooth normals and texture coordinates that look
//                      up the sphere-map cell by the normal
//   "common/logo.tgy"  two nodes: the "V" (root) carries the ring
//   "common/logo.kgy"  two tracks over 60 frames: the "V" turns once about y with a small hop,
//                      the ring turns once about x
//   "common/title.mgy" mesh 0: the title emblem, a star of six flat-faceted spikes
#pragma once

#include <filesystem>

constexpr int LOGO_MOTION_LENGTH = 60;

// False (after a message) when a file cannot be written.
bool WriteFrontModels(const std::filesystem::path& folder);

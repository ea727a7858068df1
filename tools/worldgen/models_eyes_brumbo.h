// The sample world's eyes and Brumbo:
//   "mons/BigEye/BigEye.mgy"          two rigid items coloured by their vertices: item 0 the
//                                     floating eye (a white ball 0.5 across, a blue iris and a
//                                     black pupil on its +z side, a lid of purple skin over the
//                                     top), item 1 the small eye (0.25 across, red iris) that the
//                                     SmallEyes draw; every vertex samples the monsters' sheet at
//                                     the Zel's eye-white cell (near white), so the colours stand
//   "chr/Brumbo/brumbo_土下座.*"      Brumbo: a burly bald man (brown vest, blue trousers, a black
//                                     moustache) facing -z, with his four motions
//                                     "brumbo_走る.kgy" (run), "brumbo_歩く.kgy" (walk),
//                                     "brumbo_土下座.kgy" (a deep kneeling bow, bobbing) and
//                                     "brumbo_ダウン01.kgy" (knocked back and up again)
//   "sound/se45.wav"                  Brumbo struck: a thump and a falling grunt
#pragma once

#include <filesystem>

constexpr const char* BIGEYE_MESH_FILE = "mons/BigEye/BigEye.mgy";
constexpr int BRUMBO_HIT_SOUND = 45;
// The texel every eye vertex samples: the middle of the Zel's eye-white cell (cell 4 of the
// monsters' sheet's top row).
constexpr float EYE_SHEET_U = 72.0f / 256.0f;
constexpr float EYE_SHEET_V = 8.0f / 256.0f;

// False (after a message) when a file cannot be written.
bool WriteEyesAndBrumbo(const std::filesystem::path& folder);

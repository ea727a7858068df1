// The sample world's eyes and Brumbo:
//   "mons/BigEye/BigEye.mgy"          two rigid items: item 0 the floating eye (a ball 0.5 across,
//                                     a green iris and a dark pupil on its -z side, a brown lid
//                                     over the top), item 1 the small eye (0.25 across, a red iris)
//                                     that the SmallEyes draw; their colours are read from the
//                                     Zel's cells of the monsters' sheet (white, red, dark, green,
//                                     brown), which the eyes' sprites draw with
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
// The texel row the eye vertices sample: the middle of the monsters' sheet's top row of cells;
// cell n's middle is at u = (16 n + 8) / 256.
constexpr float EYE_SHEET_V = 8.0f / 256.0f;
constexpr float EyeCellU(int cell) { return (16.0f * static_cast<float>(cell) + 8.0f) / 256.0f; }

// False (after a message) when a file cannot be written.
bool WriteEyesAndBrumbo(const std::filesystem::path& folder);

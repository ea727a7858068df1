// The sample world's sound effects and music, synthesised:
//   "sound/se00.wav" .. "sound/se31.wav"  one short effect per sound slot the game plays (slot n
//                                         is "sound/seNN.wav"; e.g. 10 cursor move, 11 question
//                                         and cancel, 13 decide and quit, 9 the logo's chime, 31 the
//                                         low-life heartbeat)
//   "sound/se43.wav"                      a struggling door struck (slots 32 to 35 are the
//                                         equipment's, written with its models)
//   "bgm/<name>.mid"                      a few bars per piece: 1300, feather, eos, dpa, ah1_rrm
#pragma once

#include <filesystem>
#include <string>

constexpr int WORLD_SOUND_NUM = 32;
constexpr int WORLD_DOOR_STRIKE_SOUND = 43;
constexpr const char* WORLD_MUSIC_NAMES[] = {"1300", "feather", "eos", "dpa", "ah1_rrm"};

// "sound/seNN.wav" of slot n.
std::string WorldSoundName(int n);

// False (after a message) when a file cannot be written.
bool WriteAudio(const std::filesystem::path& folder);

// A top-down map of the sample world for the documents: the meadow, its field scene and its boss
// scene side by side, each the stage's ground as the game draws it (the map mesh seen from above,
// water below the stage's level tinted blue) with the places its stage script puts the hero,
// people, monsters, objects and event spheres, the places labelled.
#pragma once

#include <filesystem>

// Reads the ground and the stage scripts of the generated world in `world` and writes the map as
// a 24-bit bitmap; false (after naming the file) when one cannot be read or the map not written.
bool WriteWorldMap(const std::filesystem::path& world, const std::filesystem::path& picture);

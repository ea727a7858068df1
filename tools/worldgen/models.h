// The sample world's models: the common mesh file and the hero with his motions.
#pragma once

#include <filesystem>

// "common/common.mgy" (item 0: a sphere of radius 0.5) and the hero's files under
// "chr/Tobrin/"; false (after a message) when a file cannot be written.
bool WriteModels(const std::filesystem::path& folder);

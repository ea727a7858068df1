// The game's device callbacks: what is made with the device, at every reset, and released at
// every loss and at the end. A full-screen switch runs lost and reset, so textures, render
// targets and masking maps are made again from their settings and files.
//   created    fonts A and B, the effect "Quillmesh3.fx", the camera's view
//   reset      texture-bank reload, gRenderText and the masking maps, fonts and effect told,
//              the field of view reset
//   lost       effect told, gRenderText and the masking maps released, the texture bank's
//              textures released, fonts told
//   destroyed  effect and fonts released
#pragma once

#include <string>
#include <vector>

#include "platform/graphics.h"

constexpr const char* EFFECT_FILE_NAME = "Quillmesh3.fx";
constexpr const char* EFFECT_MEDIA_FOLDER = "content";

// The places the effect file is looked for, in order: the current folder, then "content/" in the
// program's folder and in each folder above it.
std::vector<std::string> EffectSearchPaths(const std::string& programFolder);
// The first of those places that holds the file. Empty when none does: the debug output then
// names the file and every place looked in.
std::string FindEffectFile(const std::string& programFolder);
// The same from the running program's folder.
std::string FindEffectFile();

bool HandleDeviceCreated(GraphicsDevice& device);
bool HandleDeviceReset(GraphicsDevice& device);
void HandleDeviceLost();
void HandleDeviceDestroyed();

// The effect made at device creation; null before it and after the device is destroyed.
GraphicsEffect* GetEffect();

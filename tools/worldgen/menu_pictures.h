// The menu and credit pictures:
//   "common/menu.bmp"       the menu sheet of texture slot 3 (option and key-assignment pages,
//                           the message window's cursor, the door gauge's fill (80, 16, 64, 8)
//                           and frame (80, 24, 64, 8)): labels, choices, buttons, markers,
//                           the volume bar and its frame, cursor frames; see the layout table in
//                           menu_pictures.cpp
//   "common/staffroll.bmp"  the credits: headings in the right-hand column (x 144), names in the
//                           left-hand column, one 16-pixel line each
// Pure green (0x00FF00) marks the transparent parts.
#pragma once

#include <filesystem>

// False (after a message) when a file cannot be written.
bool WriteMenuPictures(const std::filesystem::path& folder);

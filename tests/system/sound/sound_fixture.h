// Test support for sound and music: the null backend installed with its audio, and a folder with
// a few (empty) sound and music files the null backend accepts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/null/null_backend.h"
#include "system/file/test_folder.h"

class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        InstallPlatform(&backend.platform);
        for (const char* name : {"se01.wav", "se02.wav", "song.mid", "other.mid"}) folder.Write(name, "x");
    }
    ~SoundTest() override { InstallPlatform(nullptr); }

    std::string File(const char* name) const { return folder / name; }
    // The log since the last call, with the folder's path taken out of every entry.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> entries;
        for (std::string entry : backend.log.entries()) {
            for (auto at = entry.find(folder.path() + "/"); at != std::string::npos; at = entry.find(folder.path() + "/"))
                entry.erase(at, folder.path().size() + 1);
            entries.push_back(entry);
        }
        backend.log.Clear();
        return entries;
    }

    NullBackend backend;
    TestFolder folder;
};

using Log = std::vector<std::string>;

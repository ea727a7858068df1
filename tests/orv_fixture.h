// Test support for start-up: a world folder of its own as the current folder (with "global.txt",
// a "gamen.txt" that only ends, the common mesh file and texture, the effect file from the
// sources, and, when asked, "opt.dat"), the null backend as the game's backend, and a trace that
// merges the steps start-up names with the null backend's own log. Every test takes start-up down
// again.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "debug_display_flags.h"
#include "orv.h"
#include "orvtrace.h"
#include "platform/null/null_backend.h"
#include "quillmesh_app.h"
#include "quillmesh_device.h"
#include "render_frame.h"
#include "support/debug_overlay_standin.h"
#include "system/file/test_folder.h"
#include "system/resource/bmp_writer.h"
#include "system/resource/resource.h"
#include "system/script/script_test_text.h"
#include "task/task_gamen.h"
#include "xgy/mesh.h"

// The null backend behind the game's entry sequence; logs "Initialize" when it starts.
class NullGameBackend : public GameBackend {
public:
    bool Initialize() override {
        null.log.Add("Initialize");
        return initializes;
    }
    Platform& GetGamePlatform() override { return null.platform; }

    NullBackend null;
    bool initializes = true;
};

class OrvTest : public ::testing::Test {
protected:
    OrvTest() : inFolder_(folder.path()) {
        // The overlay the debug display shows and hides, made as the sample world makes it.
        WriteGlobalScript({"*prev", "@END", "*init", "@SCREEN ::DebugScreen 1 361 0 120 120", "@END"});
        WriteGamenScript({"*init", "@END"});
        std::filesystem::create_directories(folder / "common");
        const std::uint32_t pixels[4] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
        WriteBmp24(folder / "common/common.bmp", 2, 2, pixels);
        MeshFile mesh;
        SaveMeshFile(mesh, (folder / "common/common.mgy").c_str());
        // The effect file, as in the sample world, from the sources the build names.
        std::filesystem::copy_file(std::filesystem::path(VM_SOURCE_ROOT "content") / EFFECT_FILE_NAME,
                                   folder / EFFECT_FILE_NAME);
        SetOrvTraceHook(&TraceToLog, &backend.null.log);
        ResetDebugDisplayFlags();  // shown and a toggle asked, as at the program's start
    }
    ~OrvTest() override {
        SetOrvTraceHook(nullptr, nullptr);
        // The device's objects (render targets, masking maps, fonts, effect) go with the window,
        // as when the game closes: none is left naming this backend's device.
        backend.null.platform.GetApplication().CloseWindow();
        backend.null.platform.GetApplication().SetCallbacks(nullptr);
        InstallPlatform(nullptr);
        OrvDiscard();
        ResetRenderState();  // the last frame's counts and the effect time
    }

    void WriteGlobalScript(const std::vector<std::string>& lines) { folder.Write(GLOBAL_SCRIPT_NAME, CrLfLines(lines)); }
    void WriteGamenScript(const std::vector<std::string>& lines) { folder.Write(GAMEN_SCRIPT_NAME, CrLfLines(lines)); }
    // The merged trace since the last call: start-up's steps as "orv <step>", the backend's lines
    // as they are.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> entries = backend.null.log.entries();
        backend.null.log.Clear();
        return entries;
    }
    NullLog& BackendLog() { return backend.null.log; }

    TestFolder folder;
    NullGameBackend backend;

private:
    static void TraceToLog(const char* step, void* user) {
        static_cast<NullLog*>(user)->Add(std::string("orv ") + step);
        // The debug display's first update needs "::DebugScreen": a stand-in when a test's own
        // global script made none.
        if (std::strcmp(step, "global.txt *init") == 0) EnsureDebugOverlay();
    }

    InFolder inFolder_;
};

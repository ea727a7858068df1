// Test support: the null backend installed with its window open, as the engine's device code sees
// it once the device exists, and the Direct3D service's program-wide objects put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "d3dservice.h"
#include "platform/null/null_backend.h"
#include "platform/platform.h"
#include "render_mesh_geometry.h"
#include "render_sphere_map.h"

class NullDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallPlatform(&backend.platform);
        ASSERT_TRUE(backend.window.Open("Velmora 3D", 64, 48, false));
        backend.log.Clear();
    }
    void TearDown() override {
        ReleaseMeshGeometries();
        ResetSphereMapRecords();
        gRenderText.Release();
        cTextureMasking.Release();
        gFontA.Release();
        gFontB.Release();
        SetDisplaySizes(DEFAULT_WINDOW_SIZE, DEFAULT_RENDERTARGET_SIZE);
        backend.window.Close();
        InstallPlatform(nullptr);
    }

    NullGraphics& device() { return backend.graphics; }
    // The game's effect, read by the null device.
    GraphicsEffect* LoadEffect() { return device().CreateEffectFromFile(VM_SOURCE_ROOT "content/Quillmesh3.fx"); }
    // The log since the last call.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> entries = backend.log.entries();
        backend.log.Clear();
        return entries;
    }

    NullBackend backend;
};

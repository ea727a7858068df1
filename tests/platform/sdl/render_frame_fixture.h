// A real device ready to render whole frames: the task system, the drawing services, the texture
// slots and the effect file, with the view settings at their defaults; all of it given back after.
#pragma once

#include "d3dservice.h"
#include "gl_test_support.h"
#include "render_frame.h"
#include "runflags.h"
#include "support/task_system_start.h"
#include "system/resource/resource.h"

class RenderFrameTest : public SdlDeviceTest {
protected:
    void SetUp() override {
        SdlDeviceTest::SetUp();
        StartTaskSystem();
        D3DServiceOnDeviceCreated(device());
        D3DServiceOnDeviceReset(device());
        cResTexture.Init();
        effect = device().CreateEffectFromFile(EffectFilePath());
        ASSERT_NE(nullptr, effect);
        ResetFieldOfView();
        ResetRunFlags();
        SetGameDrawEnable(1);
    }
    void TearDown() override {
        cResTexture.ReleaseAll();
        if (effect != nullptr) device().ReleaseEffect(effect);
        D3DServiceOnDeviceLost();
        D3DServiceOnDeviceDestroyed();
        ResetRenderState();
        StopTaskSystem();
        SdlDeviceTest::TearDown();
    }

    GraphicsEffect* effect = nullptr;
};

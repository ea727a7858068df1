// The unit tests' entry point: stops throw `StopError` so that a test can observe them, and every
// test is checked for device objects left in the program-wide render targets and fonts.
#include <gtest/gtest.h>

#include "common/report.h"
#include "d3dservice.h"

namespace {

// A fixture that leaves a render target or font behind leaves them naming its device, which is
// gone by the next test: the next release would go through it.
class DeviceObjectsCheck : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        const bool left = gRenderText.GetDepthSurface() != SurfaceId::None ||
                          cTextureMasking.GetSunMap().GetDepthSurface() != SurfaceId::None || gFontA.IsCreated() ||
                          gFontB.IsCreated();
        if (left)
            ADD_FAILURE() << info.test_suite_name() << "." << info.name()
                          << " left device objects in gRenderText, cTextureMasking or the fonts";
    }
};

}  // namespace

int main(int argc, char** argv) {
    SetStopAction(StopAction::Throw);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeviceObjectsCheck);
    return RUN_ALL_TESTS();
}

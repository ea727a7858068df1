#include "orvservice.h"

#include <gtest/gtest.h>

#include "support/stop_matchers.h"
#include "typesafeprocess/p_system/service_fixture.h"

namespace {

// The lookup on one table, as the screen flow uses it on P1's registrations.
TEST_F(ServiceTest, FindTaskOnOneTableAsksInRegistrationOrder) {
    Register(gServiceP1, "STAFFROLL");
    const ServiceLink& game = Register(gServiceP1, "GAME");
    Register(gServiceP1, "GAME");
    Register(gServiceP0, "LOGO");
    TakeTrace();

    EXPECT_EQ(game.GetTask(), ServiceLink::FindTask(gServiceP1.GetRegistrationTable(), "GAME", true));
    EXPECT_EQ("STAFFROLL:IsName GAME:IsName", TakeTrace());
    // Only this table: a task of another service is not found, and `required` stops with "0".
    EXPECT_TRUE(ServiceLink::FindTask(gServiceP1.GetRegistrationTable(), "LOGO", false).IsNull());
    EXPECT_STOP(ServiceLink::FindTask(gServiceP1.GetRegistrationTable(), "LOGO", true), "0");
    // The table is usable again after the stop: the walk was closed before it.
    EXPECT_EQ(0, gServiceP1.GetRegistrationTable().GetAtomicCount());
}

TEST_F(ServiceTest, FindTaskOnASubTaskList) {
    ServiceLink& orv = Register(gServiceP0, "ORV");
    AddOverlay(orv, "::MainScreen");
    const Handle hDebug = AddOverlay(orv, "::DebugScreen");

    EXPECT_EQ(hDebug, ServiceLink::FindTask(orv.subTasks, "::DebugScreen", true));
    EXPECT_TRUE(ServiceLink::FindTask(orv.subTasks, "ORV", false).IsNull());
    EXPECT_STOP(ServiceLink::FindTask(orv.subTasks, "::Other", true), "0");
    orv.Reset();
    EXPECT_TRUE(ServiceLink::FindTask(orv.subTasks, "::DebugScreen", false).IsNull());
}

// A task that answers a name question with -1 (it does not know the kind) is no match.
TEST_F(ServiceTest, FindTaskOnOneTableTakesNoMinusOneForAYes) {
    ServiceLink& faulty = Register(gServiceP1, "FAULTY");
    ResidentOf(faulty).answersLookups = false;
    const ServiceLink& title = Register(gServiceP1, "TITLE");

    ReportCapture capture;
    EXPECT_EQ(title.GetTask(), ServiceLink::FindTask(gServiceP1.GetRegistrationTable(), "TITLE", true));
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
}

}  // namespace

// Test support for the global-script words of "ORVPREV" and "ORV": the game started on the null
// backend, script lines run through the system object's script system, and "::Probe", a named
// sub-task of "ORV" that answers the questions the words ask and records what it is sent.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "d3dservice.h"
#include "drawer.h"
#include "orv.h"
#include "orv_fixture.h"
#include "orvcore.h"
#include "render_camera.h"
#include "system/control/key_tables.h"
#include "system/resource/resource.h"
#include "system/script/script_test_text.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/servicelink.h"

// What "::Probe" was last sent, and what it answers `MsgQueryString` "open" with.
struct ProbeRecord {
    Param type = 0;
    Param param = 0;
    Handle sender;
    ColorParam colour;
    int openAnswer = 1;
};

inline ProbeRecord gProbe;

inline Param ProbeTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    if (type == MsgIsName.GetId()) return std::strcmp(MsgIsName.FromParam(message), "::Probe") == 0 ? 1 : 0;
    if (type == MsgQueryString.GetId())
        return std::strcmp(MsgQueryString.FromParam(message), "open") == 0 ? gProbe.openAnswer : 0;
    if (type == MsgSetColor.GetId()) gProbe.colour = *MsgSetColor.FromParam(message);
    gProbe.type = type;
    gProbe.param = message.GetParam1();
    gProbe.sender = message.GetParam2();
    return 0;
}

class OrvScriptTest : public OrvTest {
protected:
    void SetUp() override {
        gProbe = ProbeRecord();
        BeforeStart();
        ASSERT_TRUE(StartGame(backend));
        BackendLog().Clear();
    }
    // What a test needs in place before start-up.
    virtual void BeforeStart() {}
    void TearDown() override {
        EndGame();
        // Program-wide settings that outlive a start-up.
        SetDisplaySizes(256, 512);
        SetTextOffset(0.0f, 0.0f);
        SetFontHeight(true, 15);
        SetFontHeight(false, 30);
        ResetKeyboardKeyTable();
        ResetJoystickButtonTable();
        cResTexture.Init();  // no slot names left for the next start-up's device reset
        gPropertyTest = 666;
        ResetFogValues();
    }

    // Runs the lines as one label ended by @END; RunScript's result (1 only when @END was reached).
    int RunLines(const std::vector<std::string>& lines) { return RunLinesAsLabel(GetSystemCore().scriptSystem, lines); }
    int Run(const std::string& line) { return RunLines({line}); }
    // The option byte that "@OVAR00 = name" stores from the variable; -1 when the line fails.
    int Read(const std::string& name) {
        if (Run("@OVAR00 = " + name) != 1) return -1;
        return GetSystemCore().optionData.values[0];
    }

    // Makes "::Probe" a live sub-task of "ORV".
    Handle AddProbe() {
        const Handle hTask = P0::CreateTask(&ProbeTaskProc, 14, nullptr);
        GetOrvServiceLink().subTasks.AddEntry(probeEntry_, hTask);
        return hTask;
    }

    NullBackend& Null() { return backend.null; }

private:
    SubTaskEntry probeEntry_;
};

// The two start-up stages and shutdown: what each builds, the order of their steps around the
// window, the options and the global script, and the stops of a global script that fails.
#include "orv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "orv_fixture.h"
#include "orvcore.h"
#include "orvservice.h"
#include "platform/file.h"
#include "runflags.h"
#include "platform/keycode.h"
#include "support/stop_matchers.h"
#include "system/control/control_ids.h"
#include "system/control/forcefeedback.h"
#include "system/control/key_tables.h"
#include "system/control/replay_device.h"
#include "system/file/byte_order.h"
#include "system/option/options_file.h"
#include "system/resource/model_slots.h"
#include "system/resource/resource.h"
#include "system/script/script_command.h"
#include "system/tools/util.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

using Lines = std::vector<std::string>;

// The lines of start-up's steps and the backend's own calls, without the device objects the
// device callbacks make and release and without the frame render's drawing (tested with them).
Lines StepsOnly(const Lines& lines) {
    // Prefixes of backend log lines that belong to device objects and frame drawing. Matching is a
    // starts-with test, so "Draw" also drops every line beginning with Draw. The trailing space of
    // "Effect " limits it to lines whose first word is Effect.
    static const char* const kDeviceCalls[] = {"CreateFont",  "CreateEffect",    "CreateRenderTargetTexture",
                                               "CreateDepthSurface", "Effect ", "ReleaseSurface",
                                               "ReleaseTexture", "ReleaseFont", "ReleaseEffect",
                                               "SetRenderTarget", "SetDepthSurface", "SetViewport",
                                               "SetVertexFormat", "Clear", "Draw", "SetDepth", "SetCull",
                                               "SetFill"};
    Lines out;
    for (const std::string& line : lines) {
        bool device = false;
        // A line is dropped as soon as any prefix matches at its start; all other lines are kept
        // in their order.
        for (const char* prefix : kDeviceCalls) device = device || line.rfind(prefix, 0) == 0;
        if (!device) out.push_back(line);
    }
    return out;
}

// The expected list mixes the start-up steps, logged with "orv", and the backend's own calls such
// as OpenWindow, OpenAudio and CreateTexture. A step moved across a backend call therefore fails
// this test even when every step still runs.
TEST_F(OrvTest, TheGameStartsInTheDocumentedOrderRunsFramesAndShutsDown) {
    ASSERT_TRUE(StartGame(backend));
    EXPECT_EQ((Lines{
                  "orv MCB::Init gMCB",
                  "orv RESTCB::Create",
                  "orv PSys::Create",
                  "orv PF::Create",
                  "orv services cleared and chained",
                  "orv gServiceP0.Initialize",
                  "orv system resource size line",
                  "orv SystemCore",
                  "orv ScriptSystem",
                  "orv options",
                  "orv ORVPREV",
                  "orv global.txt *prev",
                  "orv callbacks set",
                  "Initialize",
                  "orv backend initialised",
                  "OpenWindow \"Velmora 3D\" 257x257 windowed",
                  "orv window and device",
                  "orv StartQuitConfirm",
                  "orv ProfileInit",
                  "orv input devices",
                  "StopTextInput",
                  "orv ImeOff",
                  "OpenAudio",
                  "orv sound and music",
                  "orv SeedRandomZero",
                  "orv force-feedback countdown",
                  "SetFogEnable 0",
                  "orv fog off",
                  "CreateTexture 2x2 mips -> 20",  // after the device callbacks' 19 render targets
                  "orv texture bank, mesh-file and material-set slots, common mesh file and texture",
                  "orv InitSpellcastingSystem",
                  "MusicGain 1.000",
                  "orv ApplyOptions",
                  "orv ORV",
                  "orv property test",
                  "orv global.txt *init",
                  "orv debug display",
                  "orv resident tasks",
                  "orv message 10 to the P0 service's tasks",
                  "orv game pause off, game drawing on",
              }),
              StepsOnly(TakeLog()));

    Application& application = GetPlatform().GetApplication();
    // Each frame logs the same five steps, with the control update before the task frame and
    // Present last.
    EXPECT_EQ(2, application.RunFrames(2));
    const Lines frame = {"orv FrameMove",        "orv ControlSystem::Update", "orv StepRandom",
                         "orv ExecuteTaskFrame", "Present"};
    Lines twoFrames = frame;
    twoFrames.insert(twoFrames.end(), frame.begin(), frame.end());
    EXPECT_EQ(twoFrames, StepsOnly(TakeLog()));

    // The first close still lets both frames run. The second close makes RunFrames(5) return 0, so
    // the window closed in the first of those frames and no frame was completed.
    backend.null.window.PushCloseRequest();
    EXPECT_EQ(2, application.RunFrames(2)) << "a close request only freezes the game and asks";
    EXPECT_EQ(1, IsCloseRequested());
    backend.null.window.PushCloseRequest();
    EXPECT_EQ(0, application.RunFrames(5)) << "a second close while asking quits at once";
    const Lines quitting = StepsOnly(TakeLog());
    EXPECT_NE(quitting.end(), std::find(quitting.begin(), quitting.end(), "CloseWindow"));
    ::testing::internal::CaptureStderr();
    EndGame();
    const std::string table = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ((Lines{"orv slots released", "orv force-feedback countdown stopped",
                     "orv sound and music released", "orv ProfileDumpOutput"}),
              StepsOnly(TakeLog()));
    // Table rows read "count : section". FrameMove ran 2 + 2 + 1 = 5 times: two plain frames, two
    // asking frames and the frame that closed. Render ran only 4 times because the closing frame
    // was not rendered.
    EXPECT_NE(std::string::npos, table.find(":   5 : FrameMove\n")) << table;
    // The fifth frame move closed the window: that frame was neither rendered nor presented.
    EXPECT_NE(std::string::npos, table.find(":   4 : Render\n")) << "the frame render has its own section\n" << table;
    // After shutdown no platform is installed.
    EXPECT_FALSE(IsPlatformInstalled());
}

TEST_F(OrvTest, StartUpBuildsTheTaskSystemTheSystemObjectAndItsServices) {
    ASSERT_TRUE(StartGame(backend));

    // The service chain runs P0 → P1 → P2 → PG and ends at PG.
    EXPECT_EQ(&gServiceP1, gServiceP0.GetNext());
    EXPECT_EQ(&gServiceP2, gServiceP1.GetNext());
    EXPECT_EQ(&gServicePG, gServiceP2.GetNext());
    EXPECT_EQ(nullptr, gServicePG.GetNext());
    // Each pool instance lives in the memory of the pool before it, and P0's instance lives in
    // gMCB.
    EXPECT_TRUE(gMCB.Contains(P0::GetInstance()));
    EXPECT_TRUE(P0::GetMcb()->Contains(P1::GetInstance()));
    EXPECT_TRUE(P1::GetMcb()->Contains(P2::GetInstance()));
    EXPECT_TRUE(P2::GetMcb()->Contains(PG::GetInstance()));

    SystemCore& core = GetSystemCore();
    EXPECT_TRUE(P0::GetMcb()->Contains(&core)) << "the system object lives in P0's memory";
    // The forwarding command is linked into both the command chain and the flag chain, so script
    // words and flags both reach the resident tasks.
    EXPECT_TRUE(core.scriptSystem.CommandChain()->Contains(gForwardingCommand.CommandPart()));
    EXPECT_TRUE(core.scriptSystem.FlagChain()->Contains(gForwardingCommand.FlagPart()));
    EXPECT_TRUE(P1::EnableTaskHandle(core.scriptSystem.GetTask())) << "the script system's task is started";
    EXPECT_EQ(core.spellSystem.pRoot, FindSpellField(core.spellSystem, "ROOT"));
    const Handle hGameData = gServiceP0.FindTask("GAMEDATA", false);
    EXPECT_TRUE(P0::EnableTaskHandle(hGameData)) << "the resident game-data task is registered";
    EXPECT_EQ(hGameData, FindSpellField(core.spellSystem, "GAMEDATA")->GetTaskHandle())
        << "message 10 reached it: it made its spell field";
    ASSERT_NE(nullptr, core.properties.Find("test"));
    EXPECT_EQ(666, core.properties.Find("test")->GetInt());

    // With no options file, the loaded options serialize to exactly the same RECORD_SIZE bytes as
    // a freshly defaulted record.
    OptionData defaults;
    defaults.SetDefaults();
    unsigned char expected[OptionData::RECORD_SIZE], actual[OptionData::RECORD_SIZE];
    defaults.Serialize(expected);
    core.optionData.Serialize(actual);
    EXPECT_EQ(0, std::memcmp(expected, actual, sizeof expected)) << "without \"opt.dat\" the defaults apply";

    // The control chain has exactly three devices, in this order: the replay device, the keyboard,
    // then the joystick.
    ControlDevice* device = core.controlSystem.GetDeviceHead();
    ASSERT_EQ(&gReplayDevice, device) << "the replay device heads the chain";
    EXPECT_EQ(&core.controlSystem.GetKeyboard(), device->GetNext());
    EXPECT_EQ(&core.controlSystem.GetJoystick(), device->GetNext()->GetNext());
    EXPECT_EQ(nullptr, device->GetNext()->GetNext()->GetNext());
    EXPECT_EQ(1, core.soundSystem.IsEnabled());
    EXPECT_TRUE(P0::EnableTaskHandle(core.countdown.hTask));
    // The force-feedback countdown task is created asleep, at COUNTDOWN_PRIORITY_SLEEP.
    EXPECT_EQ(COUNTDOWN_PRIORITY_SLEEP, RESTCB::GetTask(core.countdown.hTask)->priority);
    EXPECT_TRUE(MeshFileServiceP0::IsValid(GetCommonMeshFile()));
    const ResTextureSlot& common = cResTexture.GetSlot(RESTEXTURE_FIXED);
    EXPECT_EQ(1, common.bUse) << "the first slot handed out holds the common texture";
    EXPECT_STREQ("common/common.bmp", common.szFileName);
    EXPECT_NE(TextureId::None, common.texture);

    // Start-up ends with the game unpaused, a pause mode of 0, drawing on and the window active.
    EXPECT_EQ(0, IsGameTaskPaused());
    EXPECT_EQ(0u, GetGameTaskPauseMode());
    EXPECT_EQ(1, IsGameDrawEnabled());
    EXPECT_EQ(1, IsAppActive()) << "the window opens active";
}

TEST_F(OrvTest, TheFirstStageWritesTheSizeOfTheSystemObjectToTheDebugOutput) {
    ::testing::internal::CaptureStderr();
    // Only the first stage runs here, with no backend or window, and its whole debug output is the
    // one line carrying sizeof(SystemCore).
    OrvInitialize();
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ("@@@ システムリソースサイズ:" + std::to_string(sizeof(SystemCore)) + "\n", output);
}

// The window that "opt.dat" chooses: full screen only from a valid file with option flag 0 set.
struct OptionFileCase {
    // Used both for the test's displayed name and for the failure message.
    const char* name;
    bool write;          // write "opt.dat" at all
    bool fullScreen;     // option flag 0 of the record written
    int flipByte;        // a byte of the file changed after writing, -1 for none
    const char* window;  // the window opened
};

// Each case writes, or corrupts, "opt.dat" before start-up and checks the window line that
// start-up logs.
class OptionWindow : public OrvTest, public ::testing::WithParamInterface<OptionFileCase> {};

TEST_P(OptionWindow, OptionFlagZeroFromAValidFileOpensFullScreen) {
    const OptionFileCase& c = GetParam();
    if (c.write) {
        OptionData option;
        option.SetDefaults();
        if (c.fullScreen) option.flags.Set(OPTION_FLAG_FULLSCREEN);
        ASSERT_TRUE(SaveOptions(option));
        // Flipping bit 0x40 of one byte after a correct save is enough for either chosen byte to
        // make start-up reject the file: the window opens windowed and flag 0 stays clear.
        if (c.flipByte >= 0) {
            std::string bytes = TestFolder::Read(folder / OPTION_FILE_NAME);
            bytes[c.flipByte] = static_cast<char>(bytes[c.flipByte] ^ 0x40);
            folder.Write(OPTION_FILE_NAME, bytes);
        }
    }
    ASSERT_TRUE(StartGame(backend));
    EXPECT_EQ(1, BackendLog().Count(c.window)) << c.name;
    // The full-screen flag is set in memory only when it was written and no byte was flipped, so a
    // rejected file leaves the defaults in place.
    EXPECT_EQ(c.fullScreen && c.flipByte < 0, GetSystemCore().optionData.flags.Test(OPTION_FLAG_FULLSCREEN));
}

// The fourth argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionWindow,
    ::testing::Values(OptionFileCase{"NoFile", false, false, -1, "OpenWindow \"Velmora 3D\" 257x257 windowed"},
                      OptionFileCase{"Windowed", true, false, -1, "OpenWindow \"Velmora 3D\" 257x257 windowed"},
                      OptionFileCase{"FullScreen", true, true, -1, "OpenWindow \"Velmora 3D\" 640x480 full screen"},
                      OptionFileCase{"FlippedVersion", true, true, 3, "OpenWindow \"Velmora 3D\" 257x257 windowed"},
                      OptionFileCase{"FlippedFlagByte", true, true, 12 + 196, "OpenWindow \"Velmora 3D\" 257x257 windowed"}),
    [](const ::testing::TestParamInfo<OptionFileCase>& info) { return std::string(info.param.name); });

// "*prev" runs before the window: a one-digit index names the same flag or byte as two digits,
// and option flag 0 set there opens the window full screen.
TEST_F(OrvTest, PrevSetsOptionFlagsAndBytesWithOneOrTwoDigitIndices) {
    // "@OVAR12 = OVAR3" copies the byte just set by the one-digit form, so both index 3 and index
    // 12 end up holding 9.
    WriteGlobalScript({"*prev", "@OFLG5 ON", "@OFLG0 ON", "@OVAR3 = 9", "@OVAR12 = OVAR3", "@END", "*init", "@END"});
    ASSERT_TRUE(StartGame(backend));
    const OptionData& options = GetSystemCore().optionData;
    EXPECT_TRUE(options.flags.Test(5));
    EXPECT_EQ(9, options.values[3]);
    EXPECT_EQ(9, options.values[12]);
    // The window is opened after "*prev", so flag 0 set there already chooses the 640x480
    // full-screen window.
    EXPECT_EQ(1, BackendLog().Count("OpenWindow \"Velmora 3D\" 640x480 full screen"));
}

TEST_F(OrvTest, TheOptionsOfTheFileReachTheDevices) {
    OptionData option;
    option.SetDefaults();
    // Vibration 0 turns force feedback off at start-up.
    option.vibration = 0;
    option.soundVolume = 0.5f;
    option.musicVolume = 0.25f;
    // Index 2 chooses which key configuration applies, so only the keys of keyConfig[2] are
    // expected in the keyboard and joystick tables.
    option.keyConfigIndex = 2;
    option.keyConfig[2].keyboardKeys[CTLID_UP] = 0x57;  // W
    option.keyConfig[2].joystickButtons[0] = static_cast<std::int32_t>(CTLBIT_START);
    ASSERT_TRUE(SaveOptions(option));
    ASSERT_TRUE(StartGame(backend));

    SystemCore& core = GetSystemCore();
    EXPECT_EQ(0, IsForceFeedbackEnabled());
    EXPECT_FLOAT_EQ(0.5f, core.soundSystem.GetSoundMasterVolume());
    EXPECT_FLOAT_EQ(0.25f, core.musicPlayer.GetMusicVolume());
    EXPECT_EQ(0x57, GetKeyboardKey(CTLID_UP));
    EXPECT_EQ(static_cast<std::int32_t>(CTLBIT_START), GetJoystickButton(0));
}

TEST_F(OrvTest, AJoystickRestingOffCentreAtStartUpIsItsCentreAndPressesNothing) {
    // A wheel or throttle at rest, well past the inner half of the middle's half-axes.
    backend.null.input.SetJoystickCount(1);
    // The reading present at start-up becomes the centre, so this far-off position reads as
    // nothing held and nothing pressed.
    backend.null.input.SetJoystick(JoystickReading{20000, -24000, 0});
    ASSERT_TRUE(StartGame(backend));
    SystemCore& core = GetSystemCore();
    Application& application = GetPlatform().GetApplication();
    ASSERT_EQ(3, application.RunFrames(3));
    EXPECT_EQ(0u, core.controlSystem.held) << "at rest";
    EXPECT_EQ(0u, core.controlSystem.pressed) << "at rest";

    // Half of the way from the rest to the end of the axis is a push.
    backend.null.input.SetJoystick(JoystickReading{20000 + (32767 - 20000) / 2, -24000 + (-32768 + 24000) / 2, 0});
    // Halfway from rest to the end of each axis: x = 20000 + 6383 = 26383 and y = -24000 - 4384 =
    // -28384. The result is RIGHT and UP, so negative y reads as up.
    ASSERT_EQ(1, application.RunFrames(1));
    EXPECT_EQ(CTLBIT_RIGHT | CTLBIT_UP, core.controlSystem.held);
    // x = 20000 - 52768 / 2 = -6384, halfway from rest towards -32768. That reads as LEFT, while y
    // back at its rest adds nothing.
    backend.null.input.SetJoystick(JoystickReading{20000 - (20000 + 32768) / 2, -24000, 0});
    ASSERT_EQ(1, application.RunFrames(1));
    EXPECT_EQ(CTLBIT_LEFT, core.controlSystem.held);
}

// The scancode of a virtual key on the platform's keyboard.
int ScancodeOf(int virtualKey) {
    // A linear search that returns the first scancode whose virtual key matches, or -1 when none
    // does.
    for (int scancode = 0; scancode < KEY_SCANCODE_NUM; ++scancode)
        if (VirtualKeyOfScancode(scancode) == virtualKey) return scancode;
    return -1;
}

TEST_F(OrvTest, SwitchingAwayStopsMusicInputAndTasksWhichResumeAFrameAfterComingBack) {
    ASSERT_TRUE(StartGame(backend));
    folder.Write("bgm/theme.mid", "MThd");
    SystemCore& core = GetSystemCore();
    core.musicPlayer.LoadMusic("bgm/theme.mid");
    core.musicPlayer.PlayMusic(1);
    // The scancode that the current keyboard table maps to UP. The assertion guards against the
    // table having no such key.
    const int up = ScancodeOf(GetKeyboardKey(CTLID_UP));
    ASSERT_GE(up, 0);
    Application& application = GetPlatform().GetApplication();
    application.RunFrames(1);
    TakeLog();

    // UP is held down through the whole inactive time. Three frames still complete, but each one
    // only logs the inactive frame move: the music stops once, no task runs and no input is read.
    backend.null.window.PushActivate(false);
    backend.null.input.SetKeyDown(up, true);
    EXPECT_EQ(3, application.RunFrames(3));
    EXPECT_EQ(1, BackendLog().Count("StopMusic"));
    EXPECT_EQ(1, BackendLog().Count("orv FrameMove: inactive"));
    EXPECT_EQ(0, BackendLog().Count("orv ExecuteTaskFrame")) << "no task runs";
    EXPECT_EQ(0u, core.controlSystem.held) << "no input is read";
    TakeLog();

    // The first active frame only resumes the music, so tasks and input wait one more frame.
    backend.null.window.PushActivate(true);
    EXPECT_EQ(1, application.RunFrames(1));
    EXPECT_EQ(1, BackendLog().Count("PlayMusic bgm/theme.mid loop"));
    EXPECT_EQ(0, BackendLog().Count("orv ExecuteTaskFrame")) << "the first active frame only plays the music";
    EXPECT_EQ(0u, core.controlSystem.held);
    TakeLog();
    // In the second active frame UP is both held and pressed: no input was read while away, so the
    // key counts as newly down.
    EXPECT_EQ(1, application.RunFrames(1));
    EXPECT_EQ(1, BackendLog().Count("orv ExecuteTaskFrame"));
    EXPECT_EQ(CTLBIT_UP, core.controlSystem.held & CTLBIT_UP);
    EXPECT_EQ(CTLBIT_UP, core.controlSystem.pressed & CTLBIT_UP);
}

// A global script that does not end successfully stops start-up; "*prev" before the window.
struct GlobalScriptCase {
    const char* name;
    std::vector<std::string> lines;  // empty: no "global.txt" at all
    // The stop text expected from start-up.
    const char* stop;
    // Whether start-up got as far as opening the window and device.
    bool windowOpened;
};

// Each case writes its own global script, or none at all, and expects start-up to stop with the
// case's text.
class GlobalScriptStop : public OrvTest, public ::testing::WithParamInterface<GlobalScriptCase> {};

TEST_P(GlobalScriptStop, StopsStartUp) {
    const GlobalScriptCase& c = GetParam();
    // Deletes any global script in the current folder, so the NoFile case really finds none.
    std::remove(GLOBAL_SCRIPT_NAME);
    if (!c.lines.empty()) WriteGlobalScript(c.lines);
    ::testing::internal::CaptureStderr();
    EXPECT_STOP(StartGame(backend), c.stop);
    const std::string output = ::testing::internal::GetCapturedStderr();
    // "*init" never runs in any case. The window opens only when "*prev" ended successfully.
    EXPECT_EQ(c.windowOpened ? 1 : 0, BackendLog().Count("orv window and device")) << c.name;
    EXPECT_EQ(0, BackendLog().Count("orv global.txt *init")) << c.name;
    if (c.lines.empty()) {
        // The file, the folder looked in and both ways to start the game in its world.
        for (const std::string& part : {std::string("\"global.txt\": cannot be read"),
                                        "\"" + std::string(CurrentFolder()) + "\" has no \"global.txt\"",
                                        std::string("./play.sh"), std::string("cd play && ../build/release/velmora3d")})
            EXPECT_NE(std::string::npos, output.find(part)) << part << "\n" << output;
    }
}

// PrevRunsOut has "*prev" as its last label with no @END after it, and it stops before the window.
// InitMissing passes "*prev" but has no "*init" label, which ends in a different assertion's stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalScriptStop,
    ::testing::Values(GlobalScriptCase{"NoFile", {}, "bRet", false},
                      GlobalScriptCase{"PrevFails", {"*prev", "@NOPE", "@END", "*init", "@END"}, "bRet", false},
                      GlobalScriptCase{"PrevRunsOut", {"*init", "@END", "*prev"}, "bRet", false},
                      GlobalScriptCase{"InitFails", {"*prev", "@END", "*init", "@NOPE", "@END"}, "bRet", true},
                      GlobalScriptCase{"InitMissing",
                                       {"*prev", "@END"},
                                       "!\"ア）スクリプトが実行中の可能性があります。非同期タイプで実行中では？\"",
                                       true}),
    [](const ::testing::TestParamInfo<GlobalScriptCase>& info) { return std::string(info.param.name); });

// A resident task of P0 with one module command "@PROBE": it writes what it hears into a trace.
struct ProbeResident {
    // A module command that matches only the exact head "@PROBE" and records its first token in
    // the shared trace.
    class ProbeCommand : public ScriptCommand {
    public:
        explicit ProbeCommand(std::vector<std::string>& trace) : trace_(trace) {}
        ScriptCommand* IsMatch(ScriptContext& context) override {
            return std::strcmp(context.head, "@PROBE") == 0 ? this : nullptr;
        }
        // Returns 1 so the script carries on to the next line.
        int Execute(ScriptContext& context) override {
            trace_.push_back(std::string("@PROBE ") + context.token1);
            return 1;
        }

    private:
        // A reference into the owning ProbeResident: the command must not outlive that trace.
        std::vector<std::string>& trace_;
    };

    // Declared before command, so the trace already exists when the command is constructed with a
    // reference to it.
    std::vector<std::string> trace;
    ProbeCommand command{trace};
    // The registration entry that links the probe's task into the P0 service's table.
    ServiceLink link;
};

// The probe task's procedure, which reads its ProbeResident from the task's user pointer, the one
// passed to CreateTask.
Param ProbeResidentProc(Handle self) {
    TaskRecord* task = RESTCB::GetTask(self);
    ProbeResident* probe = static_cast<ProbeResident*>(task->pUser);
    const Param type = task->message.GetType();
    if (type == MsgFindCommand.GetId()) {
        ScriptCommandRecord* record = MsgFindCommand.FromParam(task->message);
        // Answers a command search with the command itself when the head is "@PROBE", or null
        // otherwise, converted back to a Param.
        return MsgFindCommand.ToParam(probe->command.IsMatch(static_cast<ScriptContext&>(*record)));
    }
    // Name and flag questions get 0 and are not recorded. Every other message type is appended to
    // the trace.
    if (type == MsgIsName.GetId() || type == MsgFindFlag.GetId()) return 0;
    probe->trace.push_back("message " + std::to_string(type));
    return 0;
}

TEST_F(OrvTest, GlobalScriptCommandsReachTheResidentTasksThroughTheForwardingCommand) {
    WriteGlobalScript({"*prev", "@END", "*init", "@PROBE one", "@PROBE two", "@END"});
    // The stages are run by hand so that the probe can be registered between them. Both the
    // registration and the window have to be in place before OrvStart runs "*init" and sends
    // message 10.
    OrvInitialize();
    ProbeResident probe;
    gServiceP0.GetRegistrationTable().AddEntry(probe.link, P0::CreateTask(&ProbeResidentProc, 14, &probe));
    // Drops whatever the task recorded while it was being created, so the trace holds only what
    // OrvStart sends.
    probe.trace.clear();
    InstallPlatform(&backend.null.platform);
    ASSERT_TRUE(backend.null.platform.GetApplication().OpenWindow(GameWindowSettings()));
    OrvStart();
    EXPECT_EQ((std::vector<std::string>{"@PROBE one", "@PROBE two", "message 10"}), probe.trace)
        << "message 10 reaches the registered tasks after the global script";
}

TEST_F(OrvTest, StartUpRunsAgainAfterItWasTakenDown) {
    ASSERT_TRUE(StartGame(backend));
    EndGame();
    // Kept after EndGame so that it can be compared with the pointer from the second start-up.
    // OrvDiscard clears gpSystemCore.
    SystemCore* first = gpSystemCore;
    OrvDiscard();
    EXPECT_EQ(nullptr, gpSystemCore);
    ASSERT_TRUE(StartGame(backend));
    // The system object is built again in the same memory, with its state fresh.
    EXPECT_EQ(first, gpSystemCore) << "the same memory, built afresh";
    // The property table holds only the one "test" property, not a copy left over from the first
    // start-up.
    EXPECT_EQ(1u, GetSystemCore().properties.Count());
    EXPECT_EQ(1, GetPlatform().GetApplication().RunFrames(1));
}

}  // namespace

#include "orv.h"

#include <new>

#include "common/report.h"
#include "debug_display_flags.h"
#include "orvcore.h"
#include "orvcore_random.h"
#include "orvframe.h"
#include "orvservice.h"
#include "orv_debug_screen.h"
#include "orv_quit_confirm.h"
#include "orv_system_tasks.h"
#include "orvtrace.h"
#include "platform/debug_output.h"
#include "platform/file.h"
#include "platform/platform.h"
#include "runflags.h"
#include "system/control/apply_options.h"
#include "system/control/forcefeedback.h"
#include "system/control/replay_device.h"
#include "system/option/options_file.h"
#include "system/resource/model_slots.h"
#include "system/resource/resource.h"
#include "system/resource/resource_slots.h"
#include "system/resource/script_resource.h"
#include "system/tools/profile.h"
#include "system/tools/util.h"
#include "task/task_gamedata.h"
#include "task/task_gamen.h"
#include "task/task_menu.h"
#include "task/task_msg.h"
#include "task/dataselect/dataselect.h"
#include "task/game/game.h"
#include "task/game/sub_camera.h"
#include "task/game/npc_manager.h"
#include "task/game/task_mons.h"
#include "task/game/sub_effect.h"
#include "task/game/sub_sky.h"
#include "task/game/sub_game.h"
#include "task/game/task_3dmap.h"
#include "task/game/task_field.h"
#include "task/game/task_pchar.h"
#include "task/logo/logo.h"
#include "task/staffroll/staffroll.h"
#include "task/title/title.h"

ForwardingCommand gForwardingCommand;
std::int32_t gPropertyTest = 666;


namespace {

// The registration records of the resident tasks with one service, in registration order.
constexpr int RESIDENT_LINK_NUM = 10;
static_assert(RESIDENT_LINK_NUM >= 6, "the P0 service registers two system and four resident tasks");

struct ResidentLinks {
    ServiceLink links[RESIDENT_LINK_NUM];
    int count = 0;

    ServiceLink& Register(TypeSafeProcessService& service, Handle hTask) {
        VM_VERIFY(count<RESIDENT_LINK_NUM);
        ServiceLink& link = links[count++];
        link.Reset();  // a list left from an earlier start-up in the same process
        service.GetRegistrationTable().AddEntry(link, hTask);
        return link;
    }
};

SystemCorePcb* g_pSystemCorePcb = nullptr;
ResidentLinks g_residentsP0;
ResidentLinks g_residentsP1;
ResidentLinks g_residentsPG;
ServiceLink* g_pOrvLink = nullptr;

// Loads "global.txt" into a script text of P0, runs the label synchronously and releases the
// text. A run that does not end successfully stops on "bRet"; a file that cannot be read is named
// before that stop (without it the run would only miss its label), with the folder looked in and
// how to start the game in its world.
void RunGlobalScript(const char* label) {
    const ScriptTextServiceP0::ResourceHandle hText = ScriptTextServiceP0::Create();
    int bRet = 0;
    if (ScriptTextServiceP0::Load(hText, GLOBAL_SCRIPT_NAME) != 0) {
        bRet = GetSystemCore().scriptSystem.RunScript(ScriptTextServiceP0::GetData(hText), label, 0);
    } else {
        ReportFileError(GLOBAL_SCRIPT_NAME, "cannot be read");
        // Most often the game was started outside its world folder: say where it looked and how
        // to start it.
        DebugPrintf("The game runs in its world folder, and \"%s\" has no \"%s\".\n"
                    "Start it with ./play.sh in the source folder, which plays in a copy of the world in play/;\n"
                    "to start it there again without building:\n"
                    "    cd play && ../build/release/velmora3d\n",
                    CurrentFolder(), GLOBAL_SCRIPT_NAME);
    }
    VM_VERIFY(bRet);
    ScriptTextServiceP0::Release(hText);
}

}  // namespace

void OrvInitialize() {
    InitGlobalMcb();
    OrvTrace("MCB::Init gMCB");
    RESTCB::Create(gMCB);
    OrvTrace("RESTCB::Create");
    PSys::Create(gMCB);
    OrvTrace("PSys::Create");
    PF::Create(gMCB);
    OrvTrace("PF::Create");

    ChainServices();
    OrvTrace("services cleared and chained");
    gServiceP0.Initialize(gMCB);
    OrvTrace("gServiceP0.Initialize");

    DebugPrintf("@@@ システムリソースサイズ:%d\n", static_cast<int>(sizeof(SystemCore)));
    OrvTrace("system resource size line");

    SystemCorePcb* pPcb = SystemCorePcb::Create();
    VM_VERIFY(pPcb);
    g_pSystemCorePcb = pPcb;
    gpSystemCore = pPcb->GetWork(Handle());
    OrvTrace("SystemCore");

    ScriptSystem& script = gpSystemCore->scriptSystem;
    script.Init();
    script.RegisterScriptFlag(gForwardingCommand.FlagPart());
    script.RegisterScriptCommand(gForwardingCommand.CommandPart());
    script.Start();
    OrvTrace("ScriptSystem");

    gpSystemCore->optionData.SetDefaults();
    LoadOptions(gpSystemCore->optionData);  // a missing or rejected file leaves the defaults
    OrvTrace("options");

    g_residentsP0.Register(gServiceP0, CreateOrvPrevTask());
    OrvTrace("ORVPREV");
    RunGlobalScript("*prev");
    OrvTrace("global.txt *prev");
}

void OrvStart() {
    SystemCore& core = GetSystemCore();
    StartQuitConfirm();
    OrvTrace("StartQuitConfirm");
    ProfileInit();
    OrvTrace("ProfileInit");
    // The system object was built before the platform was installed: the joystick's centre is
    // taken now, the first moment a joystick can answer.
    core.controlSystem.GetJoystick().Calibrate();
    gReplayDevice.SetBuffer(core.replayRecord.entries, REPLAY_FRAME_NUM);
    core.controlSystem.AddDevice(&gReplayDevice);
    core.controlSystem.AddDevice(&core.controlSystem.GetKeyboard());
    core.controlSystem.AddDevice(&core.controlSystem.GetJoystick());
    OrvTrace("input devices");
    ImeOff(GetPlatform().GetInput());
    OrvTrace("ImeOff");
    core.soundSystem.Init();
    core.musicPlayer.Reset();
    OrvTrace("sound and music");
    SeedRandomZero();
    OrvTrace("SeedRandomZero");
    core.countdown.Start();
    OrvTrace("force-feedback countdown");
    SetFogEnable(0);
    OrvTrace("fog off");
    // The common mesh file and texture stay loaded for the whole run (a texture that cannot be
    // loaded stops in the bank).
    InitResourceSlots();
    OrvTrace("texture bank, mesh-file and material-set slots, common mesh file and texture");
    InitSpellcastingSystem(core.spellSystem);
    OrvTrace("InitSpellcastingSystem");
    ApplyOptions(core.optionData, core.soundSystem, core.musicPlayer);
    OrvTrace("ApplyOptions");
    g_pOrvLink = &g_residentsP0.Register(gServiceP0, CreateOrvTask());
    OrvTrace("ORV");
    core.properties.RegisterInt("test", &gPropertyTest);
    OrvTrace("property test");
    RunGlobalScript("*init");
    OrvTrace("global.txt *init");
    CreateDebugScreen();
    UpdateDebugScreen();
    OrvTrace("debug display");
    // The resident tasks, each registered at its place as its module lands: with the P0 service
    // the screen manager, game data, the message window and the menu; with the P1 service the
    // staff roll, the game, the data select, the title and the logo; with the PG service the
    // second game task, the camera, the player, the people, the 3D map, the field, the sky, the
    // effects and the monsters.
    g_residentsP0.Register(gServiceP0, CreateGamenManagerTask());
    g_residentsP0.Register(gServiceP0, CreateGameDataTask(core.spellSystem));
    g_residentsP0.Register(gServiceP0, CreateMsgTask());
    g_residentsP0.Register(gServiceP0, CreateMenuTask());
    g_residentsP1.Register(gServiceP1, CreateStaffRollTask());
    g_residentsP1.Register(gServiceP1, CreateGameTask());
    g_residentsP1.Register(gServiceP1, CreateDataSelectTask());
    g_residentsP1.Register(gServiceP1, CreateTitleTask());
    g_residentsP1.Register(gServiceP1, CreateLogoTask());
    SetGameObjectRegistryLink(&g_residentsPG.Register(gServicePG, CreateGameHelperTask()));
    g_residentsPG.Register(gServicePG, CreateCameraCommandTask());
    g_residentsPG.Register(gServicePG, CreatePlayerService());
    g_residentsPG.Register(gServicePG, CreateNpcManager());
    g_residentsPG.Register(gServicePG, Create3DMapTask());  // fifth once the people are in
    g_residentsPG.Register(gServicePG, CreateFieldTask());
    g_residentsPG.Register(gServicePG, CreateSkyTask());  // seventh
    g_residentsPG.Register(gServicePG, CreateEffectTask());  // eighth once the people, map, field and sky are in
    g_residentsPG.Register(gServicePG, CreateMonsterManager());  // last
    OrvTrace("resident tasks");
    gServiceP0.SendToRegistered(TASKMSG_RESET);
    OrvTrace("message 10 to the P0 service's tasks");
    SetGameTaskPause(0, 0);
    SetGameDrawEnable(1);
    OrvTrace("game pause off, game drawing on");
}

ServiceLink& GetOrvServiceLink() {
    VM_VERIFY(g_pOrvLink);
    return *g_pOrvLink;
}

void OrvShutdown() {
    SystemCore& core = GetSystemCore();
    ReleaseResourceSlots();
    OrvTrace("slots released");
    core.countdown.Stop();
    OrvTrace("force-feedback countdown stopped");
    core.soundSystem.Release();
    core.musicPlayer.Shutdown();
    OrvTrace("sound and music released");
    ProfileDumpOutput();
    OrvTrace("ProfileDumpOutput");
}

void OrvDiscard() {
    // The holder's memory goes with gMCB; only the members' own memory needs their destructors.
    if (g_pSystemCorePcb != nullptr) g_pSystemCorePcb->~SystemCorePcb();
    g_pSystemCorePcb = nullptr;
    gpSystemCore = nullptr;
    gServiceP0.Clear();
    gServiceP1.Clear();
    gServiceP2.Clear();
    gServicePG.Clear();
    DiscardPools();
    g_residentsP0.count = 0;
    g_residentsP1.count = 0;
    g_residentsPG.count = 0;
    SetGameObjectRegistryLink(nullptr);
    g_pOrvLink = nullptr;
    // The replay device is a program-wide object linked to the destroyed keyboard device: it is
    // built afresh, unlinked and idle, as before the first start-up.
    gReplayDevice.~ReplayDevice();
    ::new (&gReplayDevice) ReplayDevice();
    ResetForceFeedback();
    ResetFrameMove();
    ResetRunFlags();
    ResetDebugDisplayFlags();
    ResetCameraState();
    // The bank keeps its slots' names across a shutdown; the next window's device reset would
    // load them again before start-up has set the bank up.
    cResTexture = ResTexture();
}

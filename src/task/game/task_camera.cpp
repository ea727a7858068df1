/*
 * Runs the game's single camera as a PG task. CreateCamera takes the camera object from a PCB
 * pool, starts its task, registers it, gives it a spell field, and starts the mode machine in
 * CAMERA_MODE_MOVE1 with SelectCameraWork as its chooser. On each frame message, CameraTaskProc
 * passes the object to FrameStep. FrameStep lets the mode machine act on the target request, then
 * handles the put-down print and the F4 debug view. The camera is shared through GetCameraGlobals
 * plus this file's registry entry and PCB pointer. DeleteCamera undoes creation and clears them,
 * while ForgetCamera drops them without touching the object.
 */
#include "task/game/task_camera.h"

#include "common/report.h"
#include "orvcore.h"
#include "platform/clock.h"
#include "platform/debug_output.h"
#include "system/control/keyboard_device.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/spellcasting/spellname.h"
#include "task/game/camwork/camera_lockon.h"
#include "task/game/camwork/camera_object.h"
#include "task/game/camwork/camera_work.h"
#include "task/game/camwork/camwork_back.h"
#include "task/game/camwork/camwork_follow.h"
#include "task/game/camwork/camwork_lockon.h"
#include "task/game/camwork/camwork_lookat.h"
#include "task/game/camwork/camwork_steer.h"
#include "task/game/game_run.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pcbclass.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

using CameraPcb = PcbClass<CameraObject, PG>;

// The camera's registry entry: there is one camera at a time.
GameObjectEntry g_cameraEntry;
// Set by CreateCamera and cleared by DeleteCamera or ForgetCamera. DeleteCamera frees the pool
// only while its work still matches the globals' camera.
CameraPcb* g_pCameraPcb = nullptr;

// Converts milliseconds to the clock's seconds: 200 ms becomes 0.2 s.
void PlatformSleep(std::uint32_t milliseconds) { ClockSleepSeconds(milliseconds / 1000.0); }
// Called by FrameStep on each F4 frame. SetCameraDebugSleep replaces it and never leaves it null.
CameraDebugSleep g_debugSleep = &PlatformSleep;

// The task parameter is the CameraObject pointer given to PG::CreateTask in CreateCamera, so this
// holds only for the camera task.
CameraObject& CameraOf(Handle self) { return *static_cast<CameraObject*>(PG::GetTaskParam(self)); }

// F4 shows exactly one view sphere: 0 none, then spheres 1, 2, 3 and 0.
void ShowDebugView(CameraObject& camera, int view) {
    // Indexed by the debug view 0..4. The -1 matches no sphere, so view 0 hides every marker, and
    // view 4 shows marker 0 alone.
    constexpr int kSphereOfView[CAMERA_DEBUG_VIEW_NUM] = {-1, 1, 2, 3, 0};
    for (int i = 0; i < CAMERA_SPHERE_NUM; ++i) camera.marker[i].SetVisible(i == kSphereOfView[view]);
}

// Runs once per TASKMSG_FRAME: the mode machine consumes the request first, so the print and debug
// view see this frame's result.
void FrameStep(CameraObject& camera) {
    CameraWorkRequest& request = camera.TargetRequest();
    GetCameraModeMachine().Update(request);
    // The eye and look-at printed are the values left after this frame's Update.
    if (GetSystemCore().IsTriggeredPutDown()) {
        const Vector3 e = camera.vEye, l = camera.vLookAt;
        DebugPrintf("@@@@@ @CAMERA LOOKAT %f %f %f\t%f %f %f\n", e.x, e.y, e.z, l.x, l.y, l.z);
    }
    // The key is tested every frame while held, so the sleep spaces the steps of the view cycle
    // apart.
    if (KeyTester().IsKeyDown(VK_CAMERA_DEBUG_VIEW)) {
        g_debugSleep(CAMERA_DEBUG_SLEEP_MS);
        CameraGlobals& globals = GetCameraGlobals();
        // With CAMERA_DEBUG_VIEW_NUM at 5, view 4 wraps back to 0.
        globals.nDebugView = (globals.nDebugView + 1) % CAMERA_DEBUG_VIEW_NUM;
        ShowDebugView(camera, globals.nDebugView);
    }
}

// The object's parts, the spell field with its receiver, the task, the registry entry and the
// memory: a camera made again and again in one scene holds no more than the first.
void DeleteCamera(Handle self) {
    // Undoes CreateCamera: object, spell field, registry link, task, then the pool and the
    // globals.
    CameraGlobals& globals = GetCameraGlobals();
    CameraOf(self).Destroy();
    SpellField* field = globals.pSpellField;  // unless the run's spell system was begun afresh since
    // The field is removed only if it is in use and owned by this very task and a game run exists;
    // otherwise it is just forgotten below.
    if (field != nullptr && field->inUse && field->GetTaskHandle() == self && globals.pGameRun != nullptr)
        RemoveSpellField(globals.pGameRun->spells, field);
    globals.pSpellField = nullptr;
    // A non-null pNext is taken to mean the entry is still linked in the registry's subTasks list.
    if (g_cameraEntry.pNext != nullptr && GetGameObjectRegistryLink() != nullptr)
        GetGameObjectRegistryLink()->subTasks.Remove(&g_cameraEntry);  // a delete not sent by the registry
    PG::KillTask(self);
    // Only the pool that still backs globals.pCamera is destroyed, so a camera that has already
    // replaced this one keeps its globals.
    if (g_pCameraPcb != nullptr && globals.pCamera == g_pCameraPcb->GetWork(self)) {
        CameraPcb::Destroy(g_pCameraPcb);
        g_pCameraPcb = nullptr;
        globals.pCamera = nullptr;
        globals.hCameraTask = Handle();
    }
}

}  // namespace

// Maps a mode number to its singleton work; the request is unused. Example: CAMERA_MODE_LOCKON
// sets pWork to the lock-on work, while an unlisted mode leaves pWork as it was.
void SelectCameraWork(CameraWorkRequest& request, int mode, CameraModeMachine& machine) {
    (void)request;
    switch (mode) {
    case CAMERA_MODE_MOVE1: machine.pWork = &GetMoveCameraWork1(); break;
    case CAMERA_MODE_BACK: machine.pWork = &GetBackCameraWork(); break;
    case CAMERA_MODE_CONTROL: machine.pWork = &GetControlCameraWork(); break;
    case CAMERA_MODE_TELESCOPE: machine.pWork = &GetTelescopeCameraWork(); break;
    case CAMERA_MODE_LOOK: machine.pWork = &GetLookCameraWork(); break;
    case CAMERA_MODE_LOOKAT: machine.pWork = &GetLookAtCameraWork(); break;
    case CAMERA_MODE_LOCKON: machine.pWork = &GetLockOnTargetCameraWork(); break;
    case CAMERA_MODE_SCRIPT: machine.pWork = &GetScriptCameraWork(); break;
    case CAMERA_MODE_MOVE3: machine.pWork = &GetMoveCameraWork3(); break;
    case CAMERA_MODE_MOVE4: machine.pWork = &GetMoveCameraWork4(); break;
    case CAMERA_MODE_MOVE2: machine.pWork = &GetMoveCameraWork2(); break;
    case CAMERA_MODE_GAMEOVER: machine.pWork = &GetGameOverCameraWork(); break;
    case CAMERA_MODE_TALK: machine.pWork = &GetTalkCameraWork(); break;
    case CAMERA_MODE_MOVE5: machine.pWork = &GetMoveCameraWork5(); break;
    default: break;  // no work of its own: the current one stays
    }
}

// Resets every camera global except pGameRun, which belongs to the run. It also clears the PCB
// pointer and the registry entry without destroying or unlinking anything.
void ForgetCamera() {
    GameRun* run = GetCameraGlobals().pGameRun;
    GetCameraGlobals() = CameraGlobals{};
    GetCameraGlobals().pGameRun = run;
    g_pCameraPcb = nullptr;
    g_cameraEntry = GameObjectEntry{};
}

// A null argument restores PlatformSleep, so g_debugSleep is never null when FrameStep calls it.
void SetCameraDebugSleep(CameraDebugSleep sleep) { g_debugSleep = sleep != nullptr ? sleep : &PlatformSleep; }

// VM_VERIFY stops when there is no game run. The steps run in order: pool, task, globals,
// registry, spell field, lock-on task, object init, mode machine, then the works reset.
Handle CreateCamera(Handle hTarget) {
    CameraGlobals& globals = GetCameraGlobals();
    VM_VERIFY(globals.pGameRun);
    GameRun& run = *globals.pGameRun;
    // The old camera is deleted only while its task handle is still live; a pointer whose task is
    // gone is simply overwritten below.
    if (globals.pCamera != nullptr && PG::EnableTaskHandle(globals.hCameraTask))
        DeleteGameObject(g_cameraEntry);  // a second camera replaces the first

    CameraPcb* pPcb = CameraPcb::Create();
    VM_VERIFY(pPcb);
    g_pCameraPcb = pPcb;
    // The work pointer is needed before the task exists, so it is fetched with a null handle and
    // becomes the task parameter that CameraOf reads back.
    CameraObject* camera = pPcb->GetWork(Handle());
    const Handle hTask = PG::CreateTask(&CameraTaskProc, CAMERA_TASK_PRIORITY, camera);
    globals.pCamera = camera;
    globals.hCameraTask = hTask;
    // Cleared before registering, so no links from a previous camera remain in the entry.
    g_cameraEntry = GameObjectEntry{};
    RegisterGameObject(g_cameraEntry, hTask);

    SpellField* field = CreateSpellField(run.spells, CAMERA_FIELD_NAME, hTask);
    AddSpellReceiver(run.spells, field, CAMERA_SPELL, hTask);
    LinkSpellField(run.spells, nullptr, field);
    globals.pSpellField = field;

    camera->lockOn.hTask = CreateLockOnTask(camera->lockOn);
    camera->Init(hTarget, run, hTask);
    // Starts in CAMERA_MODE_MOVE1 on the same request that FrameStep later feeds to Update.
    GetCameraModeMachine().Start(CAMERA_MODE_MOVE1, &SelectCameraWork, camera->TargetRequest());
    // The works' own state: the first later return to the standard follow work has no blend.
    ResetCameraWorks();
    return hTask;
}

// The works are singletons shared by every camera, so without this reset a new camera would
// inherit the last one's state.
void ResetCameraWorks() {
    GetMoveCameraWork1().started = 0;
    ResetSteeredCameraWorks();
    GetLockOnTargetCameraWork().nStyle = 0;
    ResetScriptCameraWork();  // a new camera is the one time the game empties the path list
}

// Checks the message type against each case in turn; anything unmatched asserts and returns -1.
Param CameraTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // Creation and destruction need nothing here; teardown goes through MsgDelete.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        FrameStep(CameraOf(self));
        return 0;
    }
    if (type == MsgDelete.GetId()) {
        DeleteCamera(self);
        return 0;
    }
    if (type == MsgIsName.GetId()) {
        const char* name = MsgIsName.FromParam(message);
        // Returns 1 on a match, and 0 for a null or different name.
        return name != nullptr && SpellNameEquals(CAMERA_TASK_NAME, name) ? 1 : 0;
    }
    // Returns a pointer into the camera object, valid only while the camera lives.
    if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&CameraOf(self).vEye);
    if (type == MsgGetDirection.GetId()) return MsgGetDirection.ToParam(&CameraOf(self).vDir);
    if (type == TASKMSG_NUMBER) {
        VM_STOP("0");
        return -1;
    }
    // Forwards both parameters unchanged to the camera's work task and returns its answer.
    if (type == TASKMSG_NUMBER2)
        return PG::SendTaskMessage(CameraOf(self).hWorkTask, type, message.GetParam1(), message.GetParam2());
    // Spells arriving through the camera's field are accepted and ignored.
    if (type == MsgSpell.GetId()) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}

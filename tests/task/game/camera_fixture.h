// Test support for the camera: a game run on a ground of the test's own (axis-aligned blocks over a
// flat base, earlier blocks above later ones where they overlap), a stand-in target task that
// answers what the camera asks of the hero (position, facing, the request record with the ground
// under it) and is moved by the test, and category-7 test objects for the lock-on.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "fieldsystem/fieldservice.h"
#include "fieldsystem/trianglecellset.h"
#include "orvcore.h"
#include "system/spellcasting/spellname.h"
#include "task/game/camwork/camera_object.h"
#include "system/tools/geometry_vector.h"
#include "task/game/game_fixture.h"
#include "task/game/sub_camera.h"
#include "task/game/sub_game.h"
#include "task/game/task_camera.h"
#include "typesafeprocess/p_system/object_protocol.h"

// A rectangle of ground [x0, x1] × [z0, z1] at height h (inside the height field's 0..250).
struct GroundBlock {
    float x0, z0, x1, z1, h;
};

// The camera's target: a PG task registered as a game object under its name.
struct TestTarget {
    GameObjectEntry entry;
    std::string name;
    Vector3 pos;
    Vector3 dir{0.0f, 0.0f, 1.0f};
    CameraWorkRequest request;
    Handle hTask;
    // What the first-person works read and write.
    float pitch = 0.0f;
    float yaw = 0.0f;
    float eyeHeight = 0.8f;
    int visible = 1;
    Vector3 head{0.0f, 1.6f, 0.0f};  // above the position
};

inline Param TestTargetProc(Handle self) {
    const TaskMessage m = PG::GetTaskMessage(self);
    TestTarget* t = static_cast<TestTarget*>(PG::GetTaskParam(self));
    if (m.type == MsgIsName.GetId()) return t->name == MsgIsName.FromParam(m) ? 1 : 0;
    if (m.type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&t->pos);
    if (m.type == MsgGetDirection.GetId()) return MsgGetDirection.ToParam(&t->dir);
    if (m.type == MsgSetDirection.GetId()) {
        t->dir = *MsgSetDirection.FromParam(m);
        return 0;
    }
    if (m.type == MsgGetPitch.GetId()) return MsgGetPitch.ToParam(t->pitch);
    if (m.type == MsgSetPitch.GetId()) {
        t->pitch = MsgSetPitch.FromParam(m);
        return 0;
    }
    if (m.type == MsgGetYaw.GetId()) return MsgGetYaw.ToParam(t->yaw);
    if (m.type == MsgSetYaw.GetId()) {
        t->yaw = MsgSetYaw.FromParam(m);
        return 0;
    }
    if (m.type == MsgGetValue.GetId())
        return MsgGetValue.FromParam(m) == VALUE_EYE_HEIGHT ? MsgGetValue.ToParam(t->eyeHeight) : 0;
    if (m.type == MsgSetVisible.GetId()) {
        t->visible = MsgSetVisible.FromParam(m);
        return 0;
    }
    if (m.type == MsgGetHeadPosition.GetId()) {
        static Vector3 head;
        head = t->pos + t->head;
        return MsgGetHeadPosition.ToParam(&head);
    }
    if (m.type == MsgGetCameraRequest.GetId()) {
        GetGroundHeight(t->pos.x, t->pos.y, t->pos.z, GetGameRun().spaceSystem);
        t->request.ground.Assign(GetLastGroundData());
        return MsgGetCameraRequest.ToParam(&t->request);
    }
    if (m.type == MsgDelete.GetId()) {
        PG::KillTask(self);
        return 0;
    }
    return 0;
}

// A lock-on candidate: a category-7 sphere of radius 0.5 at its position; it keeps the lock-on
// codes it is sent.
struct TestMonster {
    SpaceEntry sphere;
    Vector3 pos;
    std::vector<int> lockCodes;
    Handle hTask;
};

inline Param TestMonsterProc(Handle self) {
    const TaskMessage m = PG::GetTaskMessage(self);
    TestMonster* o = static_cast<TestMonster*>(PG::GetTaskParam(self));
    if (m.type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&o->pos);
    if (m.type == MsgLockOn.GetId()) {
        o->lockCodes.push_back(MsgLockOn.FromParam(m));
        return 0;
    }
    if (m.type == MsgDelete.GetId()) {
        o->sphere.Detach();
        PG::KillTask(self);
        return 0;
    }
    return 0;
}

inline std::vector<std::uint32_t>& CameraSleeps() {
    static std::vector<std::uint32_t> sleeps;
    return sleeps;
}
inline void RecordCameraSleep(std::uint32_t ms) { CameraSleeps().push_back(ms); }

constexpr float kEps = 1e-4f;

inline void ExpectNear(Vector3 expected, Vector3 actual, float eps, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, eps) << what;
    EXPECT_NEAR(expected.y, actual.y, eps) << what;
    EXPECT_NEAR(expected.z, actual.z, eps) << what;
}

class CameraTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        folder.Write("sound/se11.wav", "stand-in");
        ASSERT_EQ(1, GetSystemCore().soundSystem.LoadSoundSlot(11, "sound/se11.wav"));
        CameraSleeps().clear();
        SetCameraDebugSleep(&RecordCameraSleep);
    }
    void TearDown() override {
        SetCameraDebugSleep(nullptr);
        GameRunTest::TearDown();
    }

    // The run started on the blocks over a flat base at height 0; no water.
    void StartOn(const std::vector<GroundBlock>& blocks = {}) {
        WriteGround(blocks);
        WriteStage({"*enter", "@GAME HEIGHTFIELD0 LOAD ground.tcs", "@GAME SPACE Root HEIGHTFIELD 0", "@END", "*start",
                    "@END", "*exit", "@END"});
        StartRun();
        RunObject().SetWaterLevel(-100.0f);
    }

    TestTarget& MakeTarget(Vector3 pos, const char* name = "HERO") {
        TestTarget& t = targets.emplace_back();
        t.name = name;
        t.pos = pos;
        t.hTask = PG::CreateTask(&TestTargetProc, 14, &t);
        RegisterGameObject(t.entry, t.hTask);
        return t;
    }
    TestMonster& MakeMonster(Vector3 pos) {
        TestMonster& o = monsters.emplace_back();
        o.pos = pos;
        o.hTask = PG::CreateTask(&TestMonsterProc, 14, &o);
        o.sphere.Attach(RunObject().GetSpaceSystem().GetRoot(), 7, o.hTask, pos.x, pos.y, pos.z, 0.5f);
        return o;
    }

    // The target "HERO" at the point and a camera on it.
    TestTarget& MakeHeroAndCamera(Vector3 pos) {
        TestTarget& hero = MakeTarget(pos);
        EXPECT_EQ(1, Run("@CAMERA ITEM CAMERA HERO"));
        return hero;
    }

    static CameraObject& Camera() {
        CameraObject* camera = GetCameraGlobals().pCamera;
        if (camera == nullptr) throw std::runtime_error("no camera");
        return *camera;
    }
    static int Mode() { return GetCameraModeMachine().mode; }
    // Presses a control for one frame (it is held in the frame run, then let go).
    void PressFor(int id, int frames = 1) {
        HoldControl(id, true);
        Frames(frames);
        HoldControl(id, false);
    }
    int SoundCount(int slot) {
        const std::string line = "PlaySound sound/se" + std::to_string(slot) + ".wav";
        int n = 0;
        for (const std::string& entry : BackendLog().entries()) n += entry.rfind(line, 0) == 0 ? 1 : 0;
        return n;
    }

    std::deque<TestTarget> targets;
    std::deque<TestMonster> monsters;

private:
    void WriteGround(const std::vector<GroundBlock>& blocks) {
        std::vector<GroundBlock> all = blocks;
        all.push_back({0.0f, 0.0f, 250.0f, 250.0f, 0.0f});
        MCB mcb;
        mcb.Init(memory_, memory_ + sizeof memory_, 7, 7, 7, 7);
        TriangleCellSet set;
        set.Create(static_cast<int>(all.size()) * 2, mcb);
        int i = 0;
        for (const GroundBlock& b : all) {
            const Vector3 p00{b.x0, b.h, b.z0}, p01{b.x0, b.h, b.z1}, p10{b.x1, b.h, b.z0}, p11{b.x1, b.h, b.z1};
            set.Get(i++)->Set(p00, p01, p10);
            set.Get(i++)->Set(p10, p01, p11);
        }
        SaveTriangleCellSet(set, (folder / "ground.tcs").c_str());
    }

    alignas(32) static inline std::byte memory_[1 << 16];
};

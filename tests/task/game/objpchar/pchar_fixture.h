// Test support for the hero: a game run on the null backend whose stage gives the root space a
// ground of the test's own (flat at 0 over the whole field unless the test lays features first),
// the hero placed by "@PCHR", his position and state read back, and the controls held through the
// keyboard.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fieldsystem/fieldtriangle.h"
#include "fieldsystem/map_converter.h"
#include "spacesystem/spaceentry.h"
#include "support/lockon_candidate.h"
#include "system/control/control_ids.h"
#include "task/game/game_run.h"
#include "task/game/sub_camera.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_move.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "task/game/game_fixture.h"
#include "typesafeprocess/p_system/object_protocol.h"

// A ground file: features first (a query answers with the first triangle that holds the point),
// then the floor at 0 over the whole field.
class TestGround {
public:
    // A flat rectangle at height h; `bits` are attribute bits to set (slope 1, 2 ...).
    TestGround& Floor(float x0, float z0, float x1, float z1, float h, std::vector<int> bits = {}) {
        FieldTriangle a, b;
        a.Set({x0, h, z0}, {x0, h, z1}, {x1, h, z0});
        b.Set({x1, h, z0}, {x0, h, z1}, {x1, h, z1});
        for (FieldTriangle* t : {&a, &b})
            for (int bit : bits) t->attributes.Set(bit);
        triangles_.push_back(a);
        triangles_.push_back(b);
        return *this;
    }
    // A rectangle rising along z from h0 at z0 to h1 at z1, with the slope bits its steepness gives.
    TestGround& RampZ(float x0, float z0, float x1, float z1, float h0, float h1) {
        FieldTriangle a, b;
        a.Set({x0, h0, z0}, {x0, h1, z1}, {x1, h0, z0});
        b.Set({x1, h0, z0}, {x0, h1, z1}, {x1, h1, z1});
        for (FieldTriangle* t : {&a, &b}) {
            SetSlopeBits(*t);
            triangles_.push_back(*t);
        }
        return *this;
    }
    // The file image with the whole field's floor at 0 last.
    std::string Image() const {
        std::vector<FieldTriangle> all = triangles_;
        TestGround floor;
        floor.Floor(0, 0, 250, 250, 0);
        all.insert(all.end(), floor.triangles_.begin(), floor.triangles_.end());
        std::string bytes(4 + all.size() * sizeof(FieldTriangle), '\0');
        const std::int32_t count = static_cast<std::int32_t>(all.size());
        std::memcpy(bytes.data(), &count, 4);
        std::memcpy(bytes.data() + 4, all.data(), all.size() * sizeof(FieldTriangle));
        return bytes;
    }

private:
    std::vector<FieldTriangle> triangles_;
};

class PlayerTest : public GameRunTest {
protected:
    // The stage: "*touch" sets LFLG01 (for event spheres); "*SIGN" (a talk) waits 10 frames and sets
    // LFLG02; "*SW_ON" and "*SW_OFF" (a switch's labels) set LFLG03 and LFLG04; "*main" gives the
    // ground to the root space; "*again" does the same after a scene change within the file (PG
    // re-initialised).
    void StartOn(const TestGround& ground) {
        folder.Write("ground.tcs", ground.Image());
        WriteStage({"*enter", "@END", "*start", "@SCENE *main", "*main", "@GAME HEIGHTFIELD0 LOAD ground.tcs",
                    "@GAME SPACE Root HEIGHTFIELD 0", "@END", "*again", "@GAME HEIGHTFIELD0 LOAD ground.tcs",
                    "@GAME SPACE Root HEIGHTFIELD 0", "@END", "*touch", "@LFLG01 ON", "@END", "*SIGN", "@WAIT 10", "@LFLG02 ON", "@END",
                    "*SW_ON", "@LFLG03 ON", "@END", "*SW_OFF", "@LFLG04 ON", "@END",
                    "*exit", "@END"});
        StartRun();
        Frames(1);  // the scene change: the map is known from here on
    }
    void TearDown() override {
        GetPlayerCameraRequest() = CameraWorkRequest{};
        GetGameRun().SetWaterLevel(0.0f);
        GameRunTest::TearDown();
        ForgetPlayer();
    }

    // "@PCHR ITEM PCHR " and the arguments; the line's answer.
    int Place(const std::string& arguments) { return Run("@PCHR ITEM PCHR " + arguments); }
    static Handle Hero() { return gServiceP0.FindSubTask(PLAYER_TASK_NAME, true); }
    static Vector3 Position() { return *MsgGetPosition.Send(Hero(), Handle()); }
    static PlayerWork& Work() { return *s_pPlayerWork; }
    static const StateDesc* Row() { return s_cStateSystem.GetCurrent(); }
    // Holds (or lets go of) the key of each control.
    void Hold(std::initializer_list<int> ids, bool down = true) {
        for (int id : ids) HoldControl(id, down);
    }
    // The hero placed at (x, 0, z) facing +z and standing (the short walk-in run through).
    void PlaceStanding(float x, float z) {
        ASSERT_EQ(1, Place(std::to_string(x) + " 0 " + std::to_string(z) + " 0 BIT(0)"));
        Frames(6);
        ASSERT_EQ(&DescWait, Row());
        Work().vPos = {x, Work().vPos.y, z};
    }
};

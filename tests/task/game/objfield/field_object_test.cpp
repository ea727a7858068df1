// What every field object shares: names cut to 25 characters, labels built in PF (two in a frame
// differ) or in one buffer per state (the next request overwrites), a position reply that is the
// object's own and follows its moves, a script's property query that names no property of the
// object stops, a parent space that does not exist stops the creator, and a deleted object answers
// nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/report.h"
#include "field_fixture.h"
#include "task/game/objfield/obj_crater.h"
#include "task/game/objfield/obj_door.h"
#include "task/game/objfield/obj_doorb.h"
#include "task/game/objfield/obj_grass.h"
#include "task/game/objfield/obj_hole.h"
#include "task/game/objfield/obj_obj_gravestone.h"
#include "task/game/objfield/obj_pot.h"
#include "task/game/objfield/obj_signboard.h"
#include "task/game/objfield/obj_treasure.h"
#include "task/game/objfield/obj_tree.h"

namespace {

using FieldPatternTest = FieldObjectTest;

TEST_F(FieldPatternTest, NamesAreCutTo25Characters) {
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    const Handle h = CreateGrass(longName.c_str(), 1, 0, 1, 0, "", 0);
    EXPECT_EQ(longName.substr(0, 25), MsgGetName.Send(h, Handle()));
    EXPECT_EQ(0, MsgIsName.Send(h, longName.c_str(), Handle()));
    EXPECT_EQ(1, MsgIsName.Send(h, longName.substr(0, 25).c_str(), Handle()));
    EXPECT_EQ(0, MsgIsName.Send(h, "ABC", Handle()));
}

TEST_F(FieldPatternTest, GrassLabelsLastAFrameTreeLabelsTheNextRequest) {
    const Handle g1 = CreateGrass("G1", 1, 0, 1, 0, "Root", 0), g2 = CreateGrass("G2", 3, 0, 1, 0, "Root", 0);
    const char* a = MsgGetLabel.Send(g1, Handle());
    const char* b = MsgGetLabel.Send(g2, Handle());
    EXPECT_STREQ("*G1", a);
    EXPECT_STREQ("*G2", b);
    EXPECT_NE(a, b);
    const Handle t1 = CreateTree("T1", 5, 0, 5, 0, "Root", 0), t2 = CreateTree("T2", 9, 0, 5, 0, "Root", 0);
    const char* c = MsgGetLabel.Send(t1, Handle());
    EXPECT_STREQ("*T1", c);
    const char* d = MsgGetLabel.Send(t2, Handle());
    EXPECT_EQ(c, d);  // one buffer for the standing state
    EXPECT_STREQ("*T2", c);
}

TEST_F(FieldPatternTest, APositionReplyIsTheObjectsOwnAndFollowsItsMoves) {
    const struct {
        const char* kind;
        Handle h;
        float x;
    } objects[] = {
        {"gravestone", CreateGravestone("G", 10, 0, 10, 0, "Root", 0x1), 10},
        {"pot", CreatePot("P", 14, 0, 10, 0, "Root"), 14},
        {"tree", CreateTree("T", 18, 0, 10, 0, "Root", 0), 18},
        {"signboard", CreateSignboard("S", 22, 0, 10, 0, "Root"), 22},
        {"chest", CreateTreasure(26, 0, 10, 0, "C", "Root", 0), 26},
        {"door", CreateDoor(30, 0, 10, 0, "D", "Root", 0), 30},
        {"door B", CreateDoorB(34, 0, 10, 0, "B", "Root", 0), 34},
        {"crater", CreateCrater(38, 0, 10, 0, "Root"), 38},
    };
    std::vector<const Vector3*> kept;
    for (const auto& o : objects) kept.push_back(MsgGetPosition.Send(o.h, Handle()));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_NE(nullptr, kept[i]) << objects[i].kind;
        EXPECT_EQ(objects[i].x, kept[i]->x) << objects[i].kind << ": read after the others answered";
    }
    // A pot carried to a point and a gravestone sliding 0.03 a frame towards -z: the kept
    // addresses read where they are now.
    MsgLift.Send(objects[1].h, Handle());
    const Vector3 to{15, 1, 11};
    MsgSetPosition.Send(objects[1].h, &to, Handle());
    EXPECT_EQ(15.0f, kept[1]->x);
    EXPECT_EQ(1.0f, kept[1]->y);
    SendTaskMessage(objects[0].h, TASKMSG_NUMBER, 0, Handle());
    Frames(10);
    EXPECT_NEAR(10.0f - 10 * 0.03f, kept[0]->z, 1e-4f);
}

TEST_F(FieldPatternTest, APropertyTheObjectDoesNotHaveStopsWithZeroInTheKindsFile) {
    const struct {
        const char* kind;
        Handle h;
        const char* property;  // asked
        const char* file;      // the stop's source
        int open;              // the answer to "open", -1: "open" stops too
    } cases[] = {
        {"chest", CreateTreasure(10, 0, 10, 0, "BOX", "Root", 0), "opne", "obj_treasure", 0},
        {"door", CreateDoor(20, 0, 10, 0, "GATE", "Root", 1), "opne", "obj_door.", 1},
        {"door B", CreateDoorB(30, 0, 10, 0, "GATEB", "Root", 1), "locked", "obj_doorb", 1},
        {"hole", CreateHole(40, 0, 10, 0, "DOWN", "Root", 0), "open", "obj_hole", -1},
    };
    for (const auto& c : cases) {
        if (c.open >= 0) {
            EXPECT_EQ(c.open, MsgQueryString.Send(c.h, "open", Handle())) << c.kind;
        }
        ReportCapture reports;
        testing::internal::CaptureStderr();
        try {
            MsgQueryString.Send(c.h, c.property, Handle());
            ADD_FAILURE() << c.kind << ": no stop";
        } catch (const StopError& e) {
            EXPECT_EQ("0", e.record().expr) << c.kind;
            EXPECT_NE(std::string::npos, e.record().file.find(c.file)) << c.kind << ": " << e.record().file;
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, log.find(MsgGetName.Send(c.h, Handle()))) << c.kind << ": " << log;
        EXPECT_NE(std::string::npos, log.find(c.property)) << c.kind << ": " << log;
    }
}

TEST_F(FieldPatternTest, AParentSpaceThatDoesNotExistStops) {
    EXPECT_THROW(CreateGrass("G", 1, 0, 1, 0, "Nowhere", 0), StopError);
}

TEST_F(FieldPatternTest, ADeletedObjectIsGoneFromRegistryTasksAndSpace) {
    const Handle h = CreateTree("T", 5, 0, 5, 0, "Root", 0);
    TreeWork& w = FieldWork<TreeWork>(h);
    EXPECT_EQ(3, w.sphere.nCategory);
    EXPECT_EQ(0.375f, w.sphere.sphere.y);
    EXPECT_EQ(0.375f, MsgGetPosition.Send(h, Handle())->y);
    DeleteGameObject(w.entry);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h));
    Frames(2);  // the hit pass runs over the space without it
}

}  // namespace

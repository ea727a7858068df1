// What every field object shares: names cut to 25 characters, labels built in PF (two in a frame
// differ) or in one buffer per state (the next request overwrites), a parent space that does not
// exist stops the creator, and a deleted object answers nothing more.
#include <gtest/gtest.h>

#include <string>

#include "common/report.h"
#include "field_fixture.h"
#include "task/game/objfield/obj_grass.h"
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

// Every liftable state's answers to the carrier's and the world's questions, state by state: the
// name check, the hit test (at the centre, and with the lift probe's kind just outside the body but
// inside the probe radius), the lift probe, the position, the name, the flags, a spell, a lock-on
// and a push. Each state's process is put on a fresh object by hand, so that only its answers are
// read (no entry step runs).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/report.h"
#include "liftable_fixture.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objfield/obj_bomb.h"
#include "task/game/objfield/obj_pot.h"
#include "task/game/objfield/obj_rock.h"
#include "task/game/objfield/obj_stone.h"
#include "task/game/objfield/obj_woodenbox.h"
#include "task/game/objpchar/pchar_frame.h"
#include "typesafeprocess/p_system/task.h"

namespace {

using LiftableAnswersTest = LiftableTest;

// "-1" for "Invalid State", else the number.
std::string Num(Param reply) { return std::to_string(static_cast<std::int32_t>(reply)); }

Param Ask(Handle h, Param type, Param argument = 0) { return PG::SendTaskMessage(h, type, argument, Handle()); }

// The answers in one line: isName hitTest(centre)/hitTest(probe ring) liftProbe position name
// flags spell lockOn push(reply/moved).
std::string Answers(Handle h, const Vector3& c, float ring) {
    const HitTestParam centre{0, c.x, c.y, c.z};
    const HitTestParam atRing{1, c.x + ring, c.y, c.z};
    const Param position = Ask(h, MsgGetPosition.GetId());
    const Param name = Ask(h, MsgGetName.GetId());
    PushParam push;
    push.moved = 1;
    const Param pushed = Ask(h, MsgPush.GetId(), MsgPush.ToParam(&push));
    std::string s = "isName " + Num(Ask(h, MsgIsName.GetId(), MsgIsName.ToParam("L")));
    s += " hit " + Num(Ask(h, MsgHitTest.GetId(), MsgHitTest.ToParam(&centre))) + "/" +
         Num(Ask(h, MsgHitTest.GetId(), MsgHitTest.ToParam(&atRing)));
    s += " probe " + Num(Ask(h, MsgLiftProbe.GetId(), MsgLiftProbe.ToParam(&c)));
    s += " pos " + (position == -1 ? std::string("-1") : position != 0 ? "P" : "0");
    s += " name " + (name == -1 ? std::string("-1") : std::strcmp(reinterpret_cast<const char*>(name), "L") == 0 ? "L" : "?");
    s += " flags " + Num(Ask(h, MsgGetFlags.GetId()));
    s += " spell " + Num(Ask(h, MsgSpell.GetId()));
    s += " lock " + Num(Ask(h, MsgLockOn.GetId(), 1));
    s += " push " + Num(pushed) + "/" + std::to_string(push.moved);
    return s;
}

TEST_F(LiftableAnswersTest, EveryStateAnswersItsListOfQuestions) {
    const auto pot = [] { return CreatePot("L", 20, 0, 20, 0, "Root"); };
    const auto stone = [] { return CreateStone("L", {20, 0, 20}, 0, 0, "Root", 0); };
    const auto box = [] { return CreateWoodenBox("L", {20, 0, 20}, 0, "Root"); };
    const auto bomb = [] { return CreateBomb("L", {20, 0, 20}, {0, 0, 1}, 1, "Root", 0); };
    const auto rock = [] { return CreateRock("L", {20, 0, 20}, 0, 0, "Root"); };
    // The ring lies outside the body (radius 0.25, the rock 1.4) and inside the probe (0.5, the rock 1.5).
    const struct {
        Handle (*create)();
        float ring;
        TaskProc state;
        const char* answers;
    } cases[] = {
        {pot, 0.4f, &PotGroundState, "isName 1 hit 1/1 probe 1 pos P name L flags 0 spell 0 lock 0 push -1/1"},
        {pot, 0.4f, &PotLiftedState, "isName 1 hit 0/0 probe -1 pos P name L flags -1 spell -1 lock 0 push -1/1"},
        {pot, 0.4f, &PotCarriedState, "isName 0 hit 0/0 probe -1 pos P name -1 flags -1 spell -1 lock 0 push -1/1"},
        {pot, 0.4f, &PotFlyingState, "isName 0 hit 1/1 probe -1 pos -1 name -1 flags -1 spell -1 lock 0 push -1/1"},
        {pot, 0.4f, &PotBreakingState, "isName 0 hit 0/0 probe -1 pos P name -1 flags -1 spell -1 lock 0 push -1/1"},
        {stone, 0.4f, &StoneGroundState, "isName 1 hit 1/1 probe 1 pos P name L flags 0 spell -1 lock 0 push -1/1"},
        {stone, 0.4f, &StoneLiftedState, "isName 0 hit 0/0 probe -1 pos P name -1 flags -1 spell -1 lock 0 push -1/1"},
        {stone, 0.4f, &StoneCarriedState, "isName 0 hit 0/0 probe -1 pos P name -1 flags -1 spell -1 lock 0 push -1/1"},
        {stone, 0.4f, &StoneFlyingState, "isName 0 hit 1/1 probe -1 pos P name -1 flags -1 spell -1 lock 0 push -1/1"},
        {stone, 0.4f, &StoneBreakingState, "isName 1 hit 0/0 probe 0 pos P name L flags 0 spell -1 lock 0 push -1/1"},
        {box, 0.4f, &WoodenBoxGroundState, "isName 1 hit 1/1 probe 1 pos P name L flags 0 spell -1 lock 0 push -1/1"},
        {box, 0.4f, &WoodenBoxLiftedState, "isName -1 hit 0/0 probe -1 pos P name -1 flags -1 spell -1 lock 0 push -1/1"},
        {box, 0.4f, &WoodenBoxCarriedState, "isName 1 hit 0/0 probe -1 pos P name -1 flags -1 spell -1 lock 0 push -1/1"},
        {box, 0.4f, &WoodenBoxFlyingState, "isName -1 hit 1/1 probe -1 pos -1 name -1 flags -1 spell -1 lock 0 push -1/1"},
        {box, 0.4f, &WoodenBoxFloatingState, "isName 1 hit 1/1 probe 1 pos P name L flags 0 spell -1 lock 0 push -1/1"},
        {box, 0.4f, &WoodenBoxBreakingState, "isName 1 hit 1/1 probe 0 pos P name L flags 0 spell -1 lock 0 push -1/1"},
        {bomb, 0.4f, &BombGroundState, "isName 1 hit 1/1 probe 1 pos P name L flags 0 spell -1 lock 0 push -1/1"},
        {bomb, 0.4f, &BombLiftedState, "isName 1 hit 0/0 probe -1 pos P name -1 flags -1 spell -1 lock 0 push -1/1"},
        {bomb, 0.4f, &BombCarriedState, "isName 0 hit 0/0 probe -1 pos P name -1 flags -1 spell -1 lock 0 push -1/1"},
        {bomb, 0.4f, &BombFlyingState, "isName 0 hit 1/1 probe -1 pos -1 name -1 flags -1 spell -1 lock 0 push -1/1"},
        {rock, 1.45f, &RockGroundState, "isName 1 hit 1/1 probe 1 pos P name L flags 1 spell 0 lock -1 push 0/0"},
        {rock, 1.45f, &RockLiftedState, "isName 1 hit 0/0 probe -1 pos P name L flags -1 spell 0 lock -1 push -1/1"},
        {rock, 1.45f, &RockCarriedState, "isName 0 hit 0/0 probe -1 pos P name -1 flags -1 spell 0 lock -1 push -1/1"},
        {rock, 1.45f, &RockFlyingState, "isName 0 hit 1/0 probe -1 pos -1 name -1 flags -1 spell 0 lock -1 push -1/1"},
        {rock, 1.45f, &RockCrumblingState, "isName 0 hit 0/0 probe -1 pos -1 name -1 flags -1 spell 0 lock -1 push -1/1"},
    };
    ReportCapture reports;  // every "Invalid State" answer is reported too
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const Handle h = c.create();
        const Vector3 centre = At(h);
        RESTCB::GetTask(h)->process = c.state;
        EXPECT_EQ(c.answers, Answers(h, centre, c.ring));
        MsgDelete.Send(h, Handle());
    }
}

}  // namespace

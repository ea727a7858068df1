/*
 * Tests the spellcasting system: a tree of named fields under a root field named ROOT, where tasks
 * register on a field either for one spell number or as catch-all receivers. A cast from a field,
 * or from the root when given null, sends a MsgSpell message to each matching receiver of that
 * field and of the fields linked below it. Delivery is depth first, in link order. Listener tasks
 * write "name:spell@field<origin" into one shared log, so each test checks the delivery order as a
 * single string. Pool limits, bad spell numbers and misuse are checked through EXPECT_STOP and the
 * text of the failing condition.
 */
#include "system/spellcasting/spellcastingsystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/stop_matchers.h"
#include "typesafeprocess/p_system/task_system_fixture.h"

namespace {

// strnlen bounds the length at SPELLNAME_MAX because a name of full length is stored without a
// terminator.
std::string NameOf(const SpellField* field) { return std::string(field->name, strnlen(field->name, SPELLNAME_MAX)); }

// A receiver task: logs "name:spell@field<origin" for every spell it hears and may act on it.
struct Listener {
    std::string name;
    // Points at the fixture's shared log, so the entries of all listeners interleave in delivery
    // order.
    std::vector<std::string>* log = nullptr;
    // Runs after the entry is logged and inside the delivery, so a spell it casts is heard before
    // the current cast moves on to the next receiver.
    std::function<void(const SpellParam&)> onSpell;
    // Taken from the message's second parameter, which carries the caster's handle.
    Handle lastSender;
    Param lastWord = 0;
};

// Any message other than MsgSpell is ignored with a result of 0. For a spell, the listener logs
// it, keeps the sender and word, runs the callback and replies with MsgSpell.ToParam(0).
Param ListenerProc(Handle self) {
    TaskRecord* task = RESTCB::GetTask(self);
    const TaskMessage message = task->message;
    Listener* listener = static_cast<Listener*>(task->pUser);
    if (message.GetType() != MsgSpell.GetId()) return 0;
    const SpellParam* param = MsgSpell.FromParam(message);
    listener->log->push_back(listener->name + ":" + std::to_string(param->spell) + "@" + NameOf(param->pField) + "<" +
                             NameOf(param->pOrigin));
    listener->lastSender = message.GetParam2();
    listener->lastWord = param->word;
    if (listener->onSpell) listener->onSpell(*param);
    return MsgSpell.ToParam(0);
}

class Spells : public ::testing::Test {
protected:
    void SetUp() override {
        StartTaskSystem();
        InitSpellcastingSystem(spells);
    }
    void TearDown() override { StopTaskSystem(); }

    Listener& MakeListener(const std::string& name) {
        listeners.push_back(Listener{name, &log, nullptr, Handle(), 0});
        return listeners.back();
    }
    // Creates a task running ListenerProc with the listener as its user pointer; receivers
    // register the returned handle.
    Handle Task(Listener& listener) { return P0::CreateTask(ListenerProc, 14, &listener); }
    Handle Listen(const std::string& name) { return Task(MakeListener(name)); }
    // Creates a field with no owner and links it under parent; a null parent links it under the
    // root.
    SpellField* Field(const char* name, SpellField* parent) {
        SpellField* field = CreateSpellField(spells, name, Handle());
        LinkSpellField(spells, parent, field);
        return field;
    }
    // Joins the entries with single spaces and clears them, so each check sees only the spells
    // since the last call.
    std::string TakeLog() {
        std::string text;
        for (const std::string& entry : log) text += (text.empty() ? "" : " ") + entry;
        log.clear();
        return text;
    }

    SpellcastingSystem spells;
    std::deque<Listener> listeners;  // stable addresses for the tasks' user pointers
    std::vector<std::string> log;
};

// B is created before A but linked after it, so A's subtree is heard first. In A the catch-all is
// heard before a, and A1's receiver comes before A2's because A1 was linked first, though a2
// registered earlier.
TEST_F(Spells, ACastGoesDepthFirstInLinkOrderWithCatchAllReceiversFirst) {
    SpellField* b = CreateSpellField(spells, "B", Handle());  // created first, linked last
    SpellField* a = Field("A", nullptr);
    LinkSpellField(spells, nullptr, b);
    SpellField* a1 = Field("A1", a);
    SpellField* a2 = Field("A2", a);

    AddSpellReceiver(spells, spells.pRoot, 5, Listen("r"));
    AddSpellReceiver(spells, a, 5, Listen("a"));
    AddSpellReceiver(spells, a, 6, Listen("a6"));
    AddSpellReceiver(spells, a, SPELL_ALL_CATCH, Listen("a*"));  // added after "a", heard before it
    AddSpellReceiver(spells, a2, 5, Listen("a2"));
    AddSpellReceiver(spells, a1, 5, Listen("a1"));
    AddSpellReceiver(spells, b, 5, Listen("b"));
    AddSpellReceiver(spells, b, 5, Listen("b'"));

    CastSpell(spells, nullptr, 5, 0, Handle());
    EXPECT_EQ("r:5@ROOT<ROOT a*:5@A<ROOT a:5@A<ROOT a1:5@A1<ROOT a2:5@A2<ROOT b:5@B<ROOT b':5@B<ROOT", TakeLog());

    // A cast from A reaches only A and its children, and the origin becomes A.
    CastSpell(spells, a, 5, 0, Handle());
    EXPECT_EQ("a*:5@A<A a:5@A<A a1:5@A1<A a2:5@A2<A", TakeLog());
    CastSpell(spells, a1, 5, 0, Handle());
    EXPECT_EQ("a1:5@A1<A1", TakeLog());
    CastSpell(spells, spells.pRoot, 6, 0, Handle());
    EXPECT_EQ("a*:6@A<ROOT a6:6@A<ROOT", TakeLog());
    // Spell 7 has no receiver of its own, so only the catch-all hears it.
    CastSpell(spells, nullptr, 7, 0, Handle());
    EXPECT_EQ("a*:7@A<ROOT", TakeLog());
}

TEST_F(Spells, ReceiversGetTheCastersWordAndHandleAndATaskInBothListsHearsTwice) {
    Listener& listener = MakeListener("t");
    Handle task = Task(listener);
    Handle caster = Listen("caster");
    SpellField* field = Field("STSVIEW", nullptr);
    AddSpellReceiver(spells, field, 200, task);
    AddSpellReceiver(spells, field, SPELL_ALL_CATCH, task);

    int shown = 1;
    CastSpell(spells, nullptr, 200, ParamFrom(&shown), caster);
    EXPECT_EQ("t:200@STSVIEW<ROOT t:200@STSVIEW<ROOT", TakeLog());
    EXPECT_EQ(caster, listener.lastSender);
    EXPECT_EQ(&shown, ParamTo<int*>(listener.lastWord));  // a pointer-sized word arrives whole

    AddSpellReceiver(spells, field, 255, task);
    // A negative word arrives unchanged, and 255 is accepted as a spell number.
    CastSpell(spells, field, 255, -3, Handle());
    EXPECT_EQ("t:255@STSVIEW<STSVIEW t:255@STSVIEW<STSVIEW", TakeLog());
    EXPECT_EQ(-3, listener.lastWord);
}

TEST_F(Spells, SpellNumbersOutsideOneTo255Stop) {
    SpellField* field = Field("F", nullptr);
    Handle task = Listen("t");
    AddSpellReceiver(spells, field, SPELL_ALL_CATCH, task);
    // Casting 0 fails the catch-all check, while 256 and -1 fail the upper bound.
    EXPECT_STOP(CastSpell(spells, nullptr, 0, 0, Handle()), "spell!=SPELL_ALL_CATCH");
    EXPECT_STOP(CastSpell(spells, nullptr, 256, 0, Handle()), "spell< RECEIVER_MAX");
    EXPECT_STOP(CastSpell(spells, field, -1, 0, Handle()), "spell< RECEIVER_MAX");
    EXPECT_STOP(AddSpellReceiver(spells, field, 256, task), "spell< RECEIVER_MAX");
    EXPECT_STOP(RemoveSpellReceiver(spells, field, 256, task), "spell< RECEIVER_MAX");
    EXPECT_EQ("", TakeLog());
    // Only the one catch-all registration holds a receiver; none of the stopped calls took one.
    EXPECT_EQ(SPELLRECEIVER_MAX - 1, spells.receiverPool.GetFreeCount());
}

TEST_F(Spells, TwentyFiveFieldsAndOneHundredTwentyEightReceiversAreTheLimits) {
    // The root already holds one field, so SPELLFIELD_MAX - 1 more fill the pool and the next
    // creation stops.
    for (int i = 1; i < SPELLFIELD_MAX; ++i) CreateSpellField(spells, "F", Handle());  // the root is the first
    EXPECT_STOP(CreateSpellField(spells, "F", Handle()), "pField");

    Handle task = Listen("t");
    for (int i = 0; i < SPELLRECEIVER_MAX; ++i) AddSpellReceiver(spells, spells.pRoot, 1 + i % 3, task);
    EXPECT_STOP(AddSpellReceiver(spells, spells.pRoot, 1, task), "pRecv");

    InitSpellcastingSystem(spells);  // everything free again, a new root
    EXPECT_EQ(SPELLFIELD_MAX - 1, spells.fieldPool.GetFreeCount());
    EXPECT_EQ(SPELLRECEIVER_MAX, spells.receiverPool.GetFreeCount());
    EXPECT_EQ("ROOT", NameOf(spells.pRoot));
    EXPECT_EQ(nullptr, spells.pRoot->pConnect_);
    // The reset dropped the old receivers, so the task is still alive but hears nothing.
    CastSpell(spells, nullptr, 1, 0, Handle());
    EXPECT_EQ("", TakeLog());
}

// Both fields are named GAMEDATA. The first one linked is found, with its owner handle kept.
TEST_F(Spells, FindSpellFieldSearchesTheRootAndItsChildrenOnly) {
    Handle owner = Listen("owner");
    SpellField* first = CreateSpellField(spells, "GAMEDATA", owner);
    LinkSpellField(spells, nullptr, first);
    SpellField* second = Field("GAMEDATA", nullptr);
    SpellField* game = Field("GAME", nullptr);
    Field("PCHAR", game);
    CreateSpellField(spells, "LOOSE", Handle());  // never linked

    EXPECT_EQ(spells.pRoot, FindSpellField(spells, "ROOT"));
    EXPECT_EQ(first, FindSpellField(spells, "GAMEDATA"));
    EXPECT_NE(second, FindSpellField(spells, "GAMEDATA"));
    EXPECT_EQ(owner, FindSpellField(spells, "GAMEDATA")->GetTaskHandle());
    EXPECT_TRUE(spells.pRoot->GetTaskHandle().IsNull());
    EXPECT_STOP(FindSpellField(spells, "PCHAR"), "pRet");  // a grandchild of the root
    EXPECT_STOP(FindSpellField(spells, "LOOSE"), "pRet");
    // Only whole names match; the prefix GAM finds nothing.
    EXPECT_STOP(FindSpellField(spells, "GAM"), "pRet");
    EXPECT_EQ(game, FindSpellField(spells, "GAME"));  // the guards of the failed walks were lowered
}

// The 26 letters are cut to 25: 'y' sits at SPELLNAME_MAX - 1 and 'z' is dropped. The name
// therefore fills the buffer with no terminator and still matches a search for the 25 letters.
TEST_F(Spells, ANameOfTwentyFiveCharactersIsKeptWithoutTerminator) {
    SpellField* field = Field("abcdefghijklmnopqrstuvwxyz", nullptr);
    EXPECT_EQ('y', field->name[SPELLNAME_MAX - 1]);
    EXPECT_EQ("abcdefghijklmnopqrstuvwxy", NameOf(field));
    EXPECT_EQ(field, FindSpellField(spells, "abcdefghijklmnopqrstuvwxy"));
}

TEST_F(Spells, MisusedLinksStop) {
    SpellField* field = Field("A", nullptr);
    SpellField* loose = CreateSpellField(spells, "B", Handle());
    // A null parent stands for the root, so this links the root under itself. The next calls try
    // to make a field its own parent, link an already linked field again, and unlink a loose
    // field.
    EXPECT_STOP(LinkSpellField(spells, nullptr, spells.pRoot), "pField != pLinkfield");
    EXPECT_STOP(LinkSpellField(spells, loose, loose), "pField != pLinkfield");
    EXPECT_STOP(LinkSpellField(spells, loose, field), "NULL==pLinkfield->pConnect_");
    EXPECT_STOP(UnlinkSpellField(spells, loose), "pUnlinkfield->pConnect_");
}

TEST_F(Spells, AnUnlinkedFieldHearsNothingUntilLinkedAgain) {
    SpellField* a = Field("A", nullptr);
    SpellField* b = Field("B", nullptr);
    AddSpellReceiver(spells, a, 3, Listen("a"));
    AddSpellReceiver(spells, b, 3, Listen("b"));
    UnlinkSpellField(spells, a);
    EXPECT_EQ(nullptr, a->pConnect_);
    CastSpell(spells, nullptr, 3, 0, Handle());
    EXPECT_EQ("b:3@B<ROOT", TakeLog());
    // Linked under B, A is now heard after b, and the origin stays ROOT.
    LinkSpellField(spells, b, a);
    CastSpell(spells, nullptr, 3, 0, Handle());
    EXPECT_EQ("b:3@B<ROOT a:3@A<ROOT", TakeLog());
}

TEST_F(Spells, ARemovedFieldReturnsItsReceiversAndCanBeMadeAndLinkedAgain) {
    SpellField* field = Field("USEITEM", nullptr);
    Handle task = Listen("u");
    AddSpellReceiver(spells, field, 4, task);
    AddSpellReceiver(spells, field, SPELL_ALL_CATCH, task);
    AddSpellReceiver(spells, field, 255, task);
    // Removal returns all three registrations and the field's own slot, which leaves only the root
    // in the field pool.
    RemoveSpellField(spells, field);
    EXPECT_EQ(SPELLRECEIVER_MAX, spells.receiverPool.GetFreeCount());
    EXPECT_EQ(SPELLFIELD_MAX - 1, spells.fieldPool.GetFreeCount());
    CastSpell(spells, nullptr, 4, 0, Handle());
    EXPECT_EQ("", TakeLog());

    SpellField* again = CreateSpellField(spells, "USEITEM", task);
    LinkSpellField(spells, nullptr, again);
    AddSpellReceiver(spells, again, 4, task);
    CastSpell(spells, nullptr, 4, 0, Handle());
    EXPECT_EQ("u:4@USEITEM<ROOT", TakeLog());
}

TEST_F(Spells, RemovingAFieldWithChildrenLeavesThemUnlinkedAndUsable) {
    SpellField* parent = Field("P", nullptr);
    SpellField* child = Field("C", parent);
    AddSpellReceiver(spells, child, 9, Listen("c"));
    // The child is unlinked but keeps its registration, so relinking it under the root is enough
    // for c to hear again.
    RemoveSpellField(spells, parent);
    EXPECT_EQ(nullptr, child->pConnect_);
    CastSpell(spells, nullptr, 9, 0, Handle());
    EXPECT_EQ("", TakeLog());
    LinkSpellField(spells, nullptr, child);
    CastSpell(spells, nullptr, 9, 0, Handle());
    EXPECT_EQ("c:9@C<ROOT", TakeLog());
}

TEST_F(Spells, RemoveSpellReceiverTakesTheOldestRegistrationOfThatTask) {
    SpellField* field = Field("F", nullptr);
    Handle x = Listen("x"), y = Listen("y");
    AddSpellReceiver(spells, field, 8, x);
    AddSpellReceiver(spells, field, 8, y);
    AddSpellReceiver(spells, field, 8, x);
    // Of x, y, x, the oldest x is removed, so y is now heard before the remaining x.
    RemoveSpellReceiver(spells, field, 8, x);
    CastSpell(spells, nullptr, 8, 0, Handle());
    EXPECT_EQ("y:8@F<ROOT x:8@F<ROOT", TakeLog());
    EXPECT_EQ(SPELLRECEIVER_MAX - 2, spells.receiverPool.GetFreeCount());

    EXPECT_STOP(RemoveSpellReceiver(spells, field, 9, y), "");  // registered for another spell
    EXPECT_STOP(RemoveSpellReceiver(spells, spells.pRoot, 8, y), "");  // in another field
    RemoveSpellReceiver(spells, field, 8, y);
    RemoveSpellReceiver(spells, field, 8, x);
    // Both registrations of x are gone, so a further removal stops.
    EXPECT_STOP(RemoveSpellReceiver(spells, field, 8, x), "");
    EXPECT_EQ(SPELLRECEIVER_MAX, spells.receiverPool.GetFreeCount());
}

TEST_F(Spells, AReceiverMayCastAgainAndTheSecondSpellArrivesAtOnce) {
    SpellField* field = Field("F", nullptr);
    Listener& first = MakeListener("first");
    first.onSpell = [&](const SpellParam& param) {
        if (param.spell == 5) CastSpell(spells, nullptr, 7, 0, Handle());
    };
    AddSpellReceiver(spells, field, 5, Task(first));
    AddSpellReceiver(spells, field, 5, Listen("second"));
    AddSpellReceiver(spells, spells.pRoot, 7, Listen("seven"));
    CastSpell(spells, nullptr, 5, 0, Handle());
    // first casts 7 while it handles 5, so seven is logged between first and second.
    EXPECT_EQ("first:5@F<ROOT seven:7@ROOT<ROOT second:5@F<ROOT", TakeLog());
}

TEST_F(Spells, ChangingAFieldWhileItIsServedStops) {
    SpellField* field = Field("F", nullptr);
    Handle other = Listen("other");
    Listener& meddler = MakeListener("meddler");
    // Adding a receiver to the field whose receivers are being served stops the cast.
    meddler.onSpell = [&](const SpellParam& param) { AddSpellReceiver(spells, param.pField, 6, other); };
    AddSpellReceiver(spells, field, 5, Task(meddler));
    EXPECT_STOP(CastSpell(spells, nullptr, 5, 0, Handle()), "0==m_atomicCount");

    meddler.onSpell = [&](const SpellParam&) { Field("LATE", nullptr); };  // the root's children are being walked
    EXPECT_STOP(CastSpell(spells, nullptr, 5, 0, Handle()), "0==m_atomicCount");

    // The walks were closed on the way out: the system changes and delivers again.
    meddler.onSpell = nullptr;
    // After both stops the field takes a new receiver and delivers to both in registration order.
    AddSpellReceiver(spells, field, 5, other);
    TakeLog();
    CastSpell(spells, nullptr, 5, 0, Handle());
    EXPECT_EQ("meddler:5@F<ROOT other:5@F<ROOT", TakeLog());
}

}  // namespace

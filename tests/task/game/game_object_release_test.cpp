// The release of a game object on MsgDelete, step by step as a stand-in object sees it: the parts
// its leave step must find gone, the leave step on a whole record, the registry entry, the other
// parts and the block; and the same when the delete came through DeleteGameObject.
#include "task/game/game_object_release.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect_fixture.h"

namespace {

std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

std::string Registry(Handle h) { return RegisteredGameObject(h) ? "registered" : "unregistered"; }

struct PlainWork {
    GameObjectEntry entry;
    int model = 1;
    void ReleaseParts() { Steps().push_back("parts, " + Registry(entry.data)); }
};

struct SwitchLikeWork {
    GameObjectEntry entry;
    int glow = 1;
    void ReleaseBeforeLeave() {
        glow = 0;
        Steps().push_back("before leave, " + Registry(entry.data));
    }
    void ReleaseParts() { Steps().push_back("parts, " + Registry(entry.data)); }
};

// The leave step notes what it finds: the record, its model or glow, and the registry.
template <class W>
Param StandInProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<W>(self);
    } else if (type == TASKMSG_DESTROY) {
        W* w = CcbClass<W, PG>::WorkOf(self);
        std::string seen = "leave, ";
        if (w == nullptr) {
            seen += "no record";
        } else if constexpr (requires { w->glow; }) {
            seen += w->glow != 0 ? "glow" : "no glow";
        } else {
            seen += w->model != 0 ? "model" : "no model";
        }
        Steps().push_back(seen + ", " + Registry(self));
    }
    return 0;
}

using GameObjectReleaseTest = EffectTest;

TEST_F(GameObjectReleaseTest, TheLeaveStepSeesTheRecordWholeOrWithoutItsEarlyPartsThenTheRestGo) {
    const struct {
        bool switchLike;
        bool throughRegistry;  // DeleteGameObject, which unlinks the entry before its message
        std::vector<std::string> steps;
    } cases[] = {
        {false, false, {"leave, model, registered", "parts, unregistered"}},
        {false, true, {"leave, model, unregistered", "parts, unregistered"}},
        {true, false, {"before leave, registered", "leave, no glow, registered", "parts, unregistered"}},
        {true, true, {"before leave, unregistered", "leave, no glow, unregistered", "parts, unregistered"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.switchLike ? "switch-like" : "plain") + (c.throughRegistry ? ", through the registry" : ""));
        const int freeBlocks = PG::GetCcbFreeCount();
        Handle h;
        GameObjectEntry* entry = nullptr;
        if (c.switchLike) {
            entry = &CreateEffect<SwitchLikeWork>(&StandInProc<SwitchLikeWork>, &h).entry;
        } else {
            entry = &CreateEffect<PlainWork>(&StandInProc<PlainWork>, &h).entry;
        }
        Steps().clear();
        if (c.throughRegistry) {
            DeleteGameObject(*entry);
        } else {
            MsgDelete.Send(h, Handle());
        }
        EXPECT_EQ(c.steps, Steps());
        EXPECT_FALSE(Alive(h));
        EXPECT_FALSE(Registered(h));
        EXPECT_EQ(freeBlocks, PG::GetCcbFreeCount()) << "the block is given back";
    }
}

TEST_F(GameObjectReleaseTest, ATaskWhoseBlockIsGoneIsOnlyKilled) {
    const Handle bare = PG::CreateTask(&StandInProc<PlainWork>, 8, nullptr);
    Steps().clear();
    MsgDelete.Send(bare, Handle());
    EXPECT_EQ((std::vector<std::string>{"leave, no record, unregistered"}), Steps());
    EXPECT_FALSE(Alive(bare));
}

}  // namespace

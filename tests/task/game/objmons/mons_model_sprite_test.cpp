// The sprites of the JellySnail, the Cannon, the Giant, Drago and the B_flower, each placed by its
// own "VIEW" line: drawn from the monsters' sheet (the game run's game texture 3) with the
// attribute word 0, like every other monster, and still so once the camera has seen them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mons_fixture.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_bflower.h"
#include "task/game/objmons/mons_cannon.h"
#include "task/game/objmons/mons_drago.h"
#include "task/game/objmons/mons_giant.h"
#include "task/game/objmons/mons_jellysnail.h"

namespace {

// All three of the camera's view spheres: the near, the drawing and the wide one.
constexpr std::uint32_t kInView = 0x200000 | 0x400000 | 0x800000;

template <class Kind>
MeshSprite* SpriteOf(Handle h) {
    return Kind::WorkOf(h).pSprite;
}
template <class Kind>
SpaceEntry& SphereOf(Handle h) {
    return Kind::WorkOf(h).cSphere;
}

class MonsterModelSpriteTest : public MonsterTest {
protected:
    void TearDown() override {
        jellysnail::Kind::ReleaseDoc();
        cannon::Kind::ReleaseDoc();
        giant::Kind::ReleaseDoc();
        drago::Kind::ReleaseDoc();
        bflower::Kind::ReleaseDoc();
        MonsterTest::TearDown();
    }
    // The Giant's set: the test model with the bones it looks up by name.
    void WriteGiantSet() {
        const std::string base = "mons/Giant/Giant00";
        WriteModel(base);
        const char* names[] = {"root", "Head", "LeftHand", "RightHand"};
        const Vector3 rest[] = {{}, {0.0f, 2.0f, -1.0f}, {0.5f, 1.0f, 0.0f}, {-0.5f, 1.5f, 0.0f}};
        WriteRootedBones(base, names, rest, 4);
        for (const char* file : {"mons/Giant/Giant00.kgy", "mons/Giant/Giant01.kgy", "mons/Giant/Giant02.kgy"})
            WriteMotion(file, 4);
    }
};

TEST_F(MonsterModelSpriteTest, EachKindIsDrawnWithTheGameTexture3AndTheAttributeWord0) {
    GetGameRun().gameTextures[3] = 11;
    GetGameRun().gameTextures[1] = 5;
    LoadSets();  // the Cannon's pilot is a ZelHead
    struct Case {
        const char* word;
        const char* name;
        std::function<void()> writeSet;
        const char* operands;
        MeshSprite* (*sprite)(Handle);
        SpaceEntry& (*sphere)(Handle);
    } cases[] = {
        {"@JELLYSNAIL", "JS0",
         [&] {
             WriteModel("mons/JellySnail/JellySnail00");
             WriteMotion("mons/JellySnail/JellySnail00.kgy");
             WriteMotion("mons/JellySnail/JellySnail01.kgy");
         },
         "10 0 12", &SpriteOf<jellysnail::Kind>, &SphereOf<jellysnail::Kind>},
        {"@CANNON", "C0",
         [&] {
             WriteModel("mons/Cannon/Cannon000");
             WriteMotion("mons/Cannon/Cannon000.kgy");
         },
         "14 0 12", &SpriteOf<cannon::Kind>, &SphereOf<cannon::Kind>},
        {"@GIANT", "GIANT", [&] { WriteGiantSet(); }, "18 0 12", &SpriteOf<giant::Kind>, &SphereOf<giant::Kind>},
        {"@DRAGO", "D0",
         [&] {
             WriteModel("mons/Drago/Drago00");
             WriteMotion("mons/Drago/Drago00.kgy");
             WriteMotion("mons/Drago/Drago01.kgy");
             WriteMotion("mons/Drago/Drago02.kgy");
         },
         "26 0 12", &SpriteOf<drago::Kind>, &SphereOf<drago::Kind>},
        {"@B_FLOWER", "BF0",
         [&] {
             WriteModel("mons/B_flower/B_flower00");
             WriteMotion("mons/B_flower/B_flower00.kgy");
         },
         "30 0 12 0", &SpriteOf<bflower::Kind>, &SphereOf<bflower::Kind>},
    };
    for (const Case& c : cases) {
        c.writeSet();
        ASSERT_EQ(1, Run(std::string(c.word) + " DOC CREATE")) << c.word;
        ASSERT_EQ(1, Run(std::string(c.word) + " VIEW " + c.name + " " + c.operands)) << c.word;
        const Handle h = Task(c.name);
        ASSERT_FALSE(h.IsNull()) << c.word;
        const MeshSprite& sprite = *c.sprite(h);
        EXPECT_EQ(11, sprite.rec.textureSlot) << c.word << ": the monsters' sheet";
        EXPECT_EQ(0u, sprite.rec.attribute) << c.word << ": textured, no vertex colours";
        EXPECT_EQ(0xFFFFFF00u, sprite.rec.colour) << c.word;
        EXPECT_EQ(1, sprite.GetSubLayer()) << c.word;
        // Seen by the camera: shown as it was made.
        FramesLatched(c.sphere(h), 1, kInView);
        ASSERT_TRUE(PG::EnableTaskHandle(h)) << c.word;
        EXPECT_EQ(0u, c.sprite(h)->rec.attribute) << c.word;
        EXPECT_EQ(11, c.sprite(h)->rec.textureSlot) << c.word;
    }
}

}  // namespace

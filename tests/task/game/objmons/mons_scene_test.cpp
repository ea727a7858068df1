// Scene changes within the stage file re-initialise PG and take every monster with it, without
// messages: whatever an instance held (skeleton bones, mesh copy, sprite, tasks, control block)
// must come back with PG, and nothing may pile up in P1 or P2, where the sets live on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mons_fixture.h"
#include "task/game/objmons/mons_grassbug.h"
#include "task/game/objmons/mons_mimikku.h"
#include "task/game/objmons/mons_pibotto.h"

namespace {

class MonsterSceneTest : public MonsterTest {
protected:
    // A kind: its keyword and the writing of its set's files.
    struct KindCase {
        const char* word;
        std::function<void(MonsterSceneTest&)> writeSet;
    };
    void WriteSet(const std::string& base, const std::vector<std::string>& motions) {
        WriteModel(base);
        for (const std::string& m : motions) WriteMotion(m);
    }
    void TearDown() override {
        grassbug::Kind::ReleaseDoc();
        mimikku::Kind::ReleaseDoc();
        pibotto::Kind::ReleaseDoc();
        MonsterTest::TearDown();
    }
    std::vector<KindCase> Kinds() {
        return {
            {"@ZEL", [](MonsterSceneTest& t) { t.WriteZelSet(); }},
            {"@TURTLE", [](MonsterSceneTest& t) { t.WriteTurtleSet(); }},
            {"@GRASSBUG", [](MonsterSceneTest& t) { t.WriteSet("mons/grassBug/grassBug00", {"mons/grassBug/grassBug00.kgy"}); }},
            {"@MIMIKKU",
             [](MonsterSceneTest& t) {
                 t.WriteSet("mons/Mimikku/mimikku000", {"mons/Mimikku/mimikku000.kgy", "mons/Mimikku/mimikku001.kgy"});
             }},
            {"@PIBOTTO",
             [](MonsterSceneTest& t) {
                 t.WriteSet("mons/Pibotto/Pibotto000", {"mons/Pibotto/Pibotto000.kgy", "mons/Pibotto/Pibotto001.kgy"});
             }},
        };
    }
};

TEST_F(MonsterSceneTest, FiveHundredSceneChangesOverTenOfEachKindLeavePoolMemoryAtBaseline) {
    WriteZelHeadSet();
    ASSERT_EQ(1, Run("@ZELHEAD DOC CREATE"));  // the dying ones' heads
    const std::vector<KindCase> kinds = Kinds();
    for (const KindCase& k : kinds) {
        k.writeSet(*this);
        ASSERT_EQ(1, Run(std::string(k.word) + " DOC CREATE")) << k.word;
    }
    const auto scene = [&] {
        Run("@SCENE *main");
        Frames(1);
    };
    scene();
    const std::uint32_t pg = Used(PG::GetMcb()), p1 = Used(P1::GetMcb()), p2 = Used(P2::GetMcb());
    const int ccbs = PG::GetCcbFreeCount(), sprites = PG::GetSpriteFreeCount(), tasks = PG::GetTaskFreeCount();
    for (int round = 0; round < 500; ++round) {
        for (const KindCase& k : kinds)
            for (int i = 0; i < 10; ++i) {
                const std::string line = std::string(k.word) + " VIEW M" + std::to_string(i) + " " + std::to_string(5 + 2 * i) +
                                         " 0 " + std::to_string(60 + round % 7);
                ASSERT_EQ(1, Run(line)) << line;
            }
        Frames(2);
        scene();
        ASSERT_EQ(pg, Used(PG::GetMcb())) << "round " << round;
    }
    EXPECT_EQ(p1, Used(P1::GetMcb()));
    EXPECT_EQ(p2, Used(P2::GetMcb()));
    EXPECT_EQ(ccbs, PG::GetCcbFreeCount());
    EXPECT_EQ(sprites, PG::GetSpriteFreeCount());
    EXPECT_EQ(tasks, PG::GetTaskFreeCount());
}

}  // namespace

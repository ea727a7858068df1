// Long stays in the sample meadow, field and dusk, as a player makes them: every event and talk label
// that a stay can reach (named by a sphere, timer, sector or subroutine line of the scene, or after
// an object placed there) is run thirty times in one stay, as a talk whose windows are answered;
// and every label that starts its scene again within the file (the meadow's calm sphere) runs
// thirty times.
// What the stay holds at rest after the tenth run and after the thirtieth is compared: no pool
// (P0, P1, P2, PG and gMCB), the texture bank or either spell system may have grown.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "soak/stage_game_fixture.h"
#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "system/resource/defresource.h"
#include "system/resource/resource.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/task_scripttalk.h"

namespace {

constexpr int kRuns = 30;
constexpr int kFirstMeasuredRun = 10;
// A label of the test's own in the stay's file: a wait long enough for every effect to end.
constexpr const char* kRestLabel = "*soakrest";
constexpr const char* kRestLabelText = "*soakrest\r\n@WAIT 300\r\n@END\r\n";
constexpr int kTalkLimit = 3000;    // frames a label may take, its windows answered
constexpr int kRestartLimit = 600;  // frames until a restarted scene has begun

// A label of a script file: its name and its lines, comments left out.
struct ScriptLabel {
    std::string name;
    std::vector<std::string> lines;

    bool Has(const char* word) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return FirstWord(line) == word; });
    }
    static std::string FirstWord(const std::string& line) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        return word;
    }
};

struct ScriptFile {
    std::vector<ScriptLabel> labels;
};

ScriptFile ReadScriptFile(const std::string& path) {
    ScriptFile file;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        if (line[0] == '*') {
            file.labels.push_back({ScriptLabel::FirstWord(line), {}});
        } else if (!file.labels.empty()) {
            file.labels.back().lines.push_back(line);
        }
    }
    return file;
}

// The labels that a stay in the scene can reach: from the scene's label, those that a reached
// label names ("*label": a sphere's, a timer's, a subroutine) or that are named after a word of its
// lines (an object's or a sector's name) as an object's labels are: "*NAME", "*NAME+", "*NAME~",
// "*NAME_ON", "*NAME_OFF". Of them, those run in the stay (not the stage's or a scene's labels,
// nor subroutines ending at "@RETURN"), apart from those that leave it.
struct StayLabels {
    std::vector<std::string> inStay;    // run in the stay, which they do not leave
    std::vector<std::string> restarts;  // start their scene again within the file
};

StayLabels FindStayLabels(const ScriptFile& file, const std::string& sceneLabel,
                          const std::vector<std::string>& sceneLabels) {
    const auto find = [&](const std::string& name) -> const ScriptLabel* {
        for (const ScriptLabel& label : file.labels)
            if (label.name == name) return &label;
        return nullptr;
    };
    std::vector<const ScriptLabel*> reached;
    const auto reach = [&](const std::string& name) {
        const ScriptLabel* label = find(name);
        if (label != nullptr && std::find(reached.begin(), reached.end(), label) == reached.end())
            reached.push_back(label);
    };
    reach(sceneLabel);
    for (std::size_t i = 0; i < reached.size(); ++i) {
        for (const std::string& line : reached[i]->lines) {
            std::istringstream in(line);
            std::string word;
            in >> word;  // the command
            while (in >> word) {
                if (word[0] == '*') {
                    reach(word);
                    continue;
                }
                for (const char* suffix : {"", "+", "~", "_ON", "_OFF"}) reach("*" + word + suffix);
            }
        }
    }
    StayLabels found;
    for (const ScriptLabel* label : reached) {
        const std::string& name = label->name;
        if (name == "*enter" || name == "*start" || name == "*exit" || label->Has("@RETURN")) continue;
        if (std::find(sceneLabels.begin(), sceneLabels.end(), name) != sceneLabels.end()) continue;
        if (label->Has("@STAGE") || label->Has("@ENDGAMEN")) continue;
        if (label->Has("@SCENE")) {
            // Within the file (no file named): a restart. Into another file: a change of file,
            // which the stage soak covers.
            bool restart = true;
            for (const std::string& line : label->lines) {
                std::istringstream in(line);
                std::string head, scene, other;
                in >> head >> scene >> other;
                if (head == "@SCENE" && IsSceneFileGiven(other.c_str())) restart = false;
            }
            if (restart) found.restarts.push_back(name);
            continue;
        }
        found.inStay.push_back(name);
    }
    return found;
}

// What a stay holds, each as a count of things in use.
struct StayHoldings {
    AllPoolFigures pools;
    int textures = 0;       // the texture bank's slots taken
    int runFields = 0;      // the game run's spell system
    int runReceivers = 0;
    int coreFields = 0;     // SystemCore's
    int coreReceivers = 0;

    std::vector<std::pair<std::string, long>> Values() const {
        std::vector<std::pair<std::string, long>> v;
        const std::pair<const char*, const PoolFigures*> named[] = {
            {"P0", &pools.p0}, {"P1", &pools.p1}, {"P2", &pools.p2}, {"PG", &pools.pg}};
        for (const auto& [pool, f] : named) {
            const std::string p = pool;
            v.push_back({p + " tasks", f->tasks});
            v.push_back({p + " control blocks", f->ccbs});
            v.push_back({p + " sprites", f->sprites});
            v.push_back({p + " memory units", static_cast<long>(f->memory)});
        }
        v.push_back({"gMCB memory units", static_cast<long>(pools.gMcbUnits)});
        v.push_back({"texture bank slots", textures});
        v.push_back({"run spell fields", runFields});
        v.push_back({"run spell receivers", runReceivers});
        v.push_back({"system spell fields", coreFields});
        v.push_back({"system spell receivers", coreReceivers});
        return v;
    }
};

StayHoldings ReadStayHoldings() {
    StayHoldings h;
    h.pools = ReadAllPoolFigures();
    h.textures = RESTEXTURE_MAX - cResTexture.GetFreeCount();
    const SpellcastingSystem& run = GetGameRun().spells;
    h.runFields = SPELLFIELD_MAX - run.fieldPool.GetFreeCount();
    h.runReceivers = SPELLRECEIVER_MAX - run.receiverPool.GetFreeCount();
    const SpellcastingSystem& core = GetSystemCore().spellSystem;
    h.coreFields = SPELLFIELD_MAX - core.fieldPool.GetFreeCount();
    h.coreReceivers = SPELLRECEIVER_MAX - core.receiverPool.GetFreeCount();
    return h;
}

// The values of `later` that are above those of `earlier`, named; empty when none grew. PG's
// figures wander by a few even at rest, with the meadow's things that come and go (pick-ups, a
// monster's shots, a butterfly's turns): they count as grown once up by half the runs between the
// two readings, which anything left behind by every run exceeds. The rest must not grow at all.
std::string Growth(const StayHoldings& earlier, const StayHoldings& later) {
    const auto a = earlier.Values(), b = later.Values();
    constexpr long kPgWander = (kRuns - kFirstMeasuredRun) / 2;
    std::string grown;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (b[i].second - a[i].second >= (a[i].first.rfind("PG ", 0) == 0 ? kPgWander : 1))
            grown += a[i].first + " " + std::to_string(a[i].second) + " -> " + std::to_string(b[i].second) + "\n";
    return grown;
}

const StageScene kMeadow{"script/stage0/", "stage0x.txt", "*main"};
const StageScene kField{"script/stage0/", "stage0f.txt", "*field"};
const StageScene kDusk{"script/stage1/", "stage1x.txt", "*dusk"};

class StageStaySoak : public StageGameTest {
protected:
    StageStaySoak() {
        for (const StageScene* scene : {&kMeadow, &kField, &kDusk}) {
            std::ofstream file(world.path() + "/" + scene->folder + scene->file, std::ios::binary | std::ios::app);
            file << kRestLabelText;
        }
    }

    // What the stay holds at rest: read at the end of a wait in a talk of its own, which pauses
    // the game pools but for the effects, so that the sparks, smoke and leaves in the air at its
    // start have ended and no new ones have come.
    StayHoldings HoldingsAtRest() {
        EXPECT_TRUE(RunAsTalk(kRestLabel));
        return ReadStayHoldings();
    }

    // The label run as a talk (play locked while it runs), its windows answered with the decide
    // button; false when it had not ended within the limit.
    bool RunAsTalk(const std::string& label) {
        const Handle hTalk = StartScriptTalk(label.c_str(), &GetGameRun(), 0);
        ScriptTalk::RunNow(hTalk);
        PlayEvery(CTLBIT_A, 4);
        int frames = 0;
        while (!ScriptTalk::IsScriptDone(hTalk) && frames < kTalkLimit) {
            RunFramesAlive(1);
            ++frames;
        }
        gReplayDevice.Stop();
        RunFramesAlive(2);
        return ScriptTalk::IsScriptDone(hTalk);
    }

    // Runs frames until play is not locked (no talk runs); false when it stayed locked.
    bool AwaitUnlockedPlay() {
        for (int frames = 0; frames < kTalkLimit && GetGameRun().lock != 0; ++frames) RunFramesAlive(1);
        return GetGameRun().lock == 0;
    }

    // The label run as an event that starts the scene again; false when the scene had not begun
    // again within the limit.
    bool RunRestart(const std::string& label, const std::string& scene) {
        GetGameRun().stage.RequestEvent(label.c_str());
        RunFramesAlive(2);
        for (int frames = 0; frames < kRestartLimit && !StageChangesDone(); ++frames) RunFramesAlive(1);
        RunFramesAlive(2);
        return StageChangesDone() && GetGameRun().stage.GetSceneLabel() == scene;
    }

    // The scene's file's labels of the stay, read from the world copy.
    StayLabels LabelsOf(const StageScene& scene) {
        std::vector<std::string> sceneLabels;
        for (const StageScene& s : scenes.scenes)
            if (s.folder == scene.folder && s.file == scene.file) sceneLabels.push_back(s.label);
        return FindStayLabels(ReadScriptFile(world.path() + "/" + scene.folder + scene.file), scene.label, sceneLabels);
    }
};

TEST_F(StageStaySoak, EveryEventAndTalkLabelRunThirtyTimesInOneStayHoldsNoMoreThanAtTheTenth) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    for (const StageScene& scene : {kMeadow, kField, kDusk}) {
        const StayLabels labels = LabelsOf(scene);
        if (scene == kMeadow) {
            ASSERT_GE(labels.inStay.size(), 20u) << "the meadow's spheres, people and things";
        }
        ASSERT_TRUE(EnterScene(App(), scene, scenes)) << scene.Name();
        for (const std::string& label : labels.inStay) {
            SCOPED_TRACE(scene.Name() + " " + label);
            // A stay of its own for each label, begun once no talk runs (a talk that a watch or
            // a struck person started may still run: a scene's label runs beside none).
            ASSERT_TRUE(AwaitUnlockedPlay());
            ASSERT_TRUE(ReenterScene(App(), scene.label));
            RunFramesAlive(60);
            StayHoldings tenth;
            for (int run = 1; run <= kRuns; ++run) {
                ASSERT_TRUE(RunAsTalk(label)) << "run " << run << " had not ended";
                ASSERT_EQ(scene.label, GetGameRun().stage.GetSceneLabel()) << "run " << run << " left the stay";
                if (run == kFirstMeasuredRun) tenth = HoldingsAtRest();
            }
            const std::string grown = Growth(tenth, HoldingsAtRest());
            EXPECT_EQ("", grown) << "grew from the tenth run to the thirtieth";
        }
    }
}

TEST_F(StageStaySoak, TheTourAndWeatherSpheresEnteredAHundredTimesEachInOneStayHoldNoMoreThanAtTheTenth) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterScene(App(), kMeadow, scenes));
    StayHoldings tenth;
    for (int round = 1; round <= 100; ++round) {
        for (const char* label : {"*camtour", "*sky", "*rain", "*leaves", "*spot"})
            ASSERT_TRUE(RunAsTalk(label)) << label << " in round " << round;
        ASSERT_EQ(kMeadow.label, GetGameRun().stage.GetSceneLabel());
        if (round == kFirstMeasuredRun) tenth = HoldingsAtRest();
    }
    EXPECT_EQ("", Growth(tenth, HoldingsAtRest())) << "grew from the tenth round to the hundredth";
}

TEST_F(StageStaySoak, EveryLabelThatStartsItsSceneAgainDoesSoThirtyTimesHoldingNoMoreThanAtTheTenth) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    bool any = false;
    for (const StageScene& scene : {kMeadow, kField, kDusk}) {
        const StayLabels labels = LabelsOf(scene);
        ASSERT_TRUE(EnterScene(App(), scene, scenes)) << scene.Name();
        for (const std::string& label : labels.restarts) {
            SCOPED_TRACE(scene.Name() + " " + label);
            any = true;
            ASSERT_TRUE(ReenterScene(App(), scene.label));
            StayHoldings tenth;
            for (int run = 1; run <= kRuns; ++run) {
                ASSERT_TRUE(RunRestart(label, scene.label)) << "run " << run;
                if (run == kFirstMeasuredRun) tenth = HoldingsAtRest();
            }
            const std::string grown = Growth(tenth, HoldingsAtRest());
            EXPECT_EQ("", grown) << "grew from the tenth run to the thirtieth";
        }
    }
    EXPECT_TRUE(any) << "the meadow's calm sphere starts its scene again";
}

}  // namespace

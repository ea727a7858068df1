// The game's camera, hero and monster files include one another in one direction: a module (a
// header with its source) never reaches itself through the includes of its group, so each group
// reads from its shared records upwards. So do the Direct3D service and the screen layer below it
// (handed the window size), and the game run with its stage controller, the stage changes and the
// debug texts (which are pushed the caption and the play time).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(VM_TEST_DATA_DIR) / ".." / ".." / "src";

std::vector<std::string> IncludesOf(const fs::path& file) {
    static const std::regex include("^#include \"([^\"]+)\"");
    std::vector<std::string> found;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, include)) found.push_back(m[1].str());
    }
    return found;
}

// Module names ("task/game/camwork/camera_work") of every header or source in the folders, plus
// the single modules named.
std::set<std::string> ModulesOf(const std::vector<std::string>& folders, const std::vector<std::string>& singles) {
    std::set<std::string> modules(singles.begin(), singles.end());
    for (const std::string& folder : folders) {
        for (const auto& entry : fs::directory_iterator(kSource / folder)) {
            const fs::path& p = entry.path();
            if (p.extension() == ".h" || p.extension() == ".cpp")
                modules.insert(folder + "/" + p.stem().string());
        }
    }
    return modules;
}

using IncludeReader = std::function<std::vector<std::string>(const std::string& module)>;

// What a module's header and source include, from the source tree.
std::vector<std::string> ModuleIncludes(const std::string& module) {
    std::vector<std::string> all = IncludesOf(kSource / (module + ".h"));
    for (std::string& inc : IncludesOf(kSource / (module + ".cpp"))) all.push_back(std::move(inc));
    return all;
}

// The first circle found among the modules, as "a -> b -> a", or "" when there is none.
std::string FindCircle(const std::set<std::string>& modules, const IncludeReader& includes = ModuleIncludes) {
    std::map<std::string, std::set<std::string>> edges;
    for (const std::string& m : modules) {
        for (const std::string& inc : includes(m)) {
            const std::string target = inc.substr(0, inc.rfind('.'));
            if (target != m && modules.count(target) != 0) edges[m].insert(target);
        }
    }
    std::set<std::string> done;
    std::vector<std::string> path;
    std::string circle;
    std::function<void(const std::string&)> visit = [&](const std::string& m) {
        path.push_back(m);
        for (const std::string& next : edges[m]) {
            if (!circle.empty()) break;
            auto at = std::find(path.begin(), path.end(), next);
            if (at != path.end()) {
                for (; at != path.end(); ++at) circle += *at + " -> ";
                circle += next;
            } else if (done.count(next) == 0) {
                visit(next);
            }
        }
        path.pop_back();
        done.insert(m);
    };
    for (const std::string& m : modules) {
        if (circle.empty() && done.count(m) == 0) visit(m);
    }
    return circle;
}

struct Group {
    const char* name;
    std::vector<std::string> folders;
    std::vector<std::string> singles;
};

TEST(IncludeDirection, EachGroupOfFilesIncludesOneAnotherInOneDirection) {
    ASSERT_TRUE(fs::exists(kSource / "task/game/sub_camera.h")) << kSource;
    const Group groups[] = {
        {"camera", {"task/game/camwork"}, {"task/game/sub_camera", "task/game/task_camera", "task/game/lockon_target"}},
        {"hero", {"task/game/objpchar"}, {"task/game/sub_pchar", "task/game/task_pchar", "task/game/lockon_target"}},
        {"monsters", {"task/game/objmons"}, {}},
        {"device and screen layer", {}, {"d3dservice", "d3dservice_font", "screen_layer"}},
        {"game run", {}, {"task/game/game_run", "task/game/stage_controller", "task/game/stage_change",
                          "task/game/game_debug_hud"}},
    };
    for (const Group& group : groups) {
        for (const std::string& single : group.singles)
            EXPECT_TRUE(fs::exists(kSource / (single + ".cpp"))) << group.name << ": " << single;
        const std::set<std::string> modules = ModulesOf(group.folders, group.singles);
        EXPECT_GE(modules.size(), 3u) << group.name;
        EXPECT_EQ(FindCircle(modules), "") << group.name;
    }
}

TEST(IncludeDirection, TheWalkReportsACircleAndNothingElse) {
    const std::map<std::string, std::vector<std::string>> files = {
        {"a", {"a.h", "b.h", "other/x.h"}}, {"b", {"c.h"}}, {"c", {"a.h"}}, {"d", {"a.h"}}};
    const IncludeReader reader = [&files](const std::string& m) { return files.at(m); };
    EXPECT_EQ(FindCircle({"a", "b", "c", "d"}, reader), "a -> b -> c -> a");
    EXPECT_EQ(FindCircle({"a", "b", "d"}, reader), "");  // c left out: the way round is broken
}

}  // namespace

// The scenes of a world's stage scripts and their entry in the running game. The scenes are
// found by reading every script under "script/": a label that a "@SCENE" line reaches (in the
// file the line names, or else in the line's own file) is a scene, and a path that a "@STAGE"
// line names is a stage. So scenes and stages the content gains later are found as well.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvcore.h"
#include "support/pool_figures.h"
#include "system/file/file_path.h"
#include "platform/application.h"
#include "system/script/script_test_text.h"
#include "task/game/game_run.h"
#include "task/game/stage_controller.h"

struct StageScene {
    std::string folder;  // from the world folder, with its trailing slash: "script/stage0/"
    std::string file;    // "stage0x.txt"
    std::string label;   // "*main"

    std::string Name() const { return folder + file + "(" + label + ")"; }
    bool operator==(const StageScene&) const = default;
};

struct StageScenes {
    std::vector<StageScene> scenes;
    std::vector<std::string> stages;  // paths from the world folder, as "@STAGE" takes them
};

inline StageScenes FindStageScenes(const std::string& world) {
    namespace fs = std::filesystem;
    StageScenes found;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(world) / "script"))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string folder = fs::relative(path.parent_path(), world).generic_string() + "/";
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string head, first, second;
            words >> head >> first >> second;
            if (head == "@SCENE" && !first.empty()) {
                const StageScene scene{folder, IsSceneFileGiven(second.c_str()) ? second : path.filename().string(), first};
                if (std::find(found.scenes.begin(), found.scenes.end(), scene) == found.scenes.end())
                    found.scenes.push_back(scene);
            } else if (head == "@STAGE" && !first.empty() &&
                       std::find(found.stages.begin(), found.stages.end(), first) == found.stages.end()) {
                found.stages.push_back(first);
            }
        }
    }
    return found;
}

// True while no stage, scene or event change waits for the state task.
inline bool StageChangesDone() {
    const StageController& stage = GetGameRun().stage;
    return stage.stageRequest == 0 && stage.sceneRequest == 0 && stage.eventRequest == 0;
}

// Runs frames until the changes asked for have run (at most `limit`); the frames, -1 when never.
inline int RunUntilChangesDone(Application& app, int limit = 30) {
    for (int n = 1; n <= limit; ++n) {
        if (app.RunFrames(1) != 1) return -1;
        if (StageChangesDone()) return n;
    }
    return -1;
}

// Asks for the stage (a path from the world folder) as a "@STAGE" line does and runs frames until
// it and the scene its "*start" asks for have begun; false when they never did.
inline bool EnterStage(Application& app, const std::string& path) {
    RunLinesAsLabel(GetSystemCore().scriptSystem, {"@STAGE " + path});
    return RunUntilChangesDone(app) > 0;
}

// Asks for the scene as a "@SCENE" line with its file does (its file's "*exit" and "*enter" run)
// and runs frames until it has begun; a scene in another stage folder is entered through a stage
// of that folder first. False when it never began.
inline bool EnterScene(Application& app, const StageScene& scene, const StageScenes& world) {
    if (DirectoryOfPath(GetGameRun().stage.stagePath) != scene.folder) {
        const auto stage = std::find_if(world.stages.begin(), world.stages.end(), [&](const std::string& path) {
            return path.rfind(scene.folder, 0) == 0 && path.find('/', scene.folder.size()) == std::string::npos;
        });
        if (stage == world.stages.end() || !EnterStage(app, *stage)) return false;
    }
    RunLinesAsLabel(GetSystemCore().scriptSystem, {"@SCENE " + scene.label + " " + scene.file});
    return RunUntilChangesDone(app) > 0 && GetGameRun().stage.GetSceneLabel() == scene.label;
}

// Asks for the scene as a "@SCENE" line without a file does, in the file that was entered last
// (PG starts afresh, P2 keeps that file's sets), and runs frames until it has begun.
inline bool ReenterScene(Application& app, const std::string& label) {
    RunLinesAsLabel(GetSystemCore().scriptSystem, {"@SCENE " + label});
    return RunUntilChangesDone(app) > 0 && GetGameRun().stage.GetSceneLabel() == label;
}

// Enters every scene in turn and runs `frames` frames in it with `run(frames)`; the scene whose PG
// then holds the most tasks, and that count in `tasks`. Null when a scene cannot be entered (its
// name in `failed`).
template <class RunFrames>
const StageScene* FindBusiestScene(Application& app, const StageScenes& world, int frames, RunFrames run, int* tasks,
                                   std::string* failed) {
    const StageScene* busiest = nullptr;
    *tasks = -1;
    for (const StageScene& scene : world.scenes) {
        if (!EnterScene(app, scene, world)) {
            *failed = scene.Name();
            return nullptr;
        }
        run(frames);
        const int now = ReadPoolFigures<PG>().tasks;
        if (now > *tasks) {
            *tasks = now;
            busiest = &scene;
        }
    }
    return busiest;
}

/*
 * Builds on demand the state that fuzz inputs share, and tears it down again. One function-local
 * World holds the frame runner and the running scene: scene() fills it when empty, runFrames()
 * goes through scene() first, and endWorld() empties it so that the next call starts over.
 * useTables() fills Sys on its own, and scratchFolder() keeps a separate list of folders to remove
 * at exit.
 */
#include "fuzz/targets/World.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "data/Sys.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/base/Value.h"
#include "engine/scene/Scene.h"

namespace bwfuzz {

namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

struct World {
    std::unique_ptr<engine::FrameRunner> runner;
    engine::Scene* scene = nullptr;
};

World& world() {
    static World w;
    return w;
}

Value hero(int id, int hp, int atk) {
    return ValueMap{{"id", id},     {"hpBase", hp}, {"hpStep", 2},  {"atkBase", atk},
                    {"atkStep", 1}, {"dfsBase", 3}, {"dfsStep", 1}, {"rateCRI", 10}};
}

}  // namespace

engine::Scene* scene() {
    World& w = world();
    if (!w.scene) {
        // The last argument 0 keeps a driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Runtime* runtime = engine::Runtime::getInstance();
        w.runner = std::make_unique<engine::FrameRunner>(runtime);
        w.scene = engine::Scene::create();
        runtime->runWithScene(w.scene);
        w.runner->step();
    }
    return w.scene;
}

void endWorld() {
    World& w = world();
    // The runner was built on the runtime's pointer, so it goes before the runtime does. The scene
    // pointer is what scene() tests; left set, it would be handed out after the runtime is gone.
    w.runner.reset();
    w.scene = nullptr;
    engine::Runtime::destroyInstance();
}

void runFrames(int frames) {
    // Makes the runner if there is none yet, as at the start or after endWorld().
    scene();
    for (int i = 0; i < frames; ++i) world().runner->step();
}

void useTables() {
    if (Sys::_instance) return;
    static const std::map<std::string, ValueList> tables = {
        {"sys_heros.xml", {hero(1, 100, 10), hero(2, 200, 30), hero(3, 150, 20)}},
        {"sys_herolevels.xml",
         {ValueMap{{"id", 1}, {"upNeedExp", 100}}, ValueMap{{"id", 2}, {"upNeedExp", 200}},
          ValueMap{{"id", 3}, {"upNeedExp", 300}}}},
        {"sys_skills.xml",
         {ValueMap{{"id", 101}, {"heroId", 1}, {"atkExtStep", 2}},
          ValueMap{{"id", 201}, {"heroId", 2}, {"atkExtStep", 3}},
          ValueMap{{"id", 301}, {"heroId", 3}, {"atkExtStep", 1}}}},
        {"sys_artifacts.xml",
         {ValueMap{{"id", 7}, {"atkBase", 20}, {"atkStep", 5}, {"rateCRI", 50}, {"maxLevel", 10}}}},
        {"sys_maps.xml", {ValueMap{{"id", 1}, {"areaId", 1}, {"enemyLevel", 5}}}},
    };
    Sys::_instance = Sys::load([](const std::string& name) {
        auto it = tables.find(name);
        // A table not listed above loads as an empty list.
        return it == tables.end() ? ValueList{} : it->second;
    });
}

// Removes the scratch folders when the process ends.
struct ScratchFolders {
    std::vector<std::filesystem::path> made;
    ~ScratchFolders() {
        std::error_code ec;
        for (const auto& folder : made) std::filesystem::remove_all(folder, ec);
    }
};

// With the name "save", process 4242 and /dev/shm as base, the result is
// "/dev/shm/bw_fuzz_save_4242/". A second call with the same name empties the folder again, so
// callers keep the result.
std::string scratchFolder(const std::string& name) {
    static ScratchFolders folders;
    std::error_code ec;
    // libFuzzer ends without running destructors, so fuzz/run.sh names a folder it removes.
    const char* chosen = std::getenv("BW_FUZZ_SCRATCH");
    // A variable that is set but empty counts as not set.
    std::filesystem::path base = chosen && *chosen ? std::filesystem::path(chosen)
                                 : std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    const std::filesystem::path folder =
        base / ("bw_fuzz_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    folders.made.push_back(folder);
    return folder.string() + "/";
}

}  // namespace bwfuzz

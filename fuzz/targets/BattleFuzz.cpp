// A short battle from mutated tables. The input is a property list: a dictionary from data file
// names to record arrays that replace the built content's tables of those names (values,
// counts, types and rows as the fuzzer leaves them), with optional "level" (the level to fly;
// default the first row of the given sys_maps.xml, else 1001) and "hard". The level is flown
// with the pilot for a few hundred frames on a profile owning the first hero of the tables.
// Whatever the tables hold, the battle (or its refusal) never crashes, never holds more than
// the live-monster cap, and every actor's hit points stay within its maximum.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "autoplay/Pilot.h"
#include "data/Sys.h"
#include "data/SysLoader.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/base/Value.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/Quiet.h"
#include "fuzz/targets/World.h"
#include "game/Hero.h"
#include "game/Monster.h"
#include "game/Scene.h"
#include "player/UserData.h"
#include "ui/PublicPopWin.h"

namespace bwfuzz {

namespace {

constexpr int kBattleFrames = 600;
constexpr int kDefaultLevel = 1001;

void useContent() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Files& files = engine::Files::instance();
    files.setResourceRoot(std::string(BW_CONTENT_DIR) + "/");
    files.clearSearchPaths();
    for (const char* path : {"res", "blazewingUI", "ui/loading", "res/bgs", "res/hit_effect", "demoUI", "scene",
                             "res/model_shenqi"})
        files.addSearchPath(path);
    engine::AudioEngine::instance().open(engine::AudioEngine::Output::Silent);
}

void checkActors(game::Scene& battle) {
    if (battle.liveMonsterCount() > game::Scene::kMaxLiveMonsters) std::abort();
    if (battle.hero && battle.hero->hp > battle.hero->maxHp) std::abort();
    for (game::Model* monster : battle.monsters)
        if (monster->hp > monster->maxHp) std::abort();
}

}  // namespace

int battleFromTables(const uint8_t* data, std::size_t size) {
    engine::Value input;
    if (!engine::plist::parse(std::string(reinterpret_cast<const char*>(data), size), input) || !input.isMap())
        return 0;
    const engine::ValueMap& given = input.asMap();
    static const std::string folder = scratchFolder("battle");
    QuietLog quiet;
    useContent();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    engine::Files::instance().setWritablePath(folder);

    if (Sys::_instance) Sys::_instance->release();
    Sys::_instance = Sys::load([&given](const std::string& name) {
        auto it = given.find(name);
        if (it != given.end()) return it->second.asList();
        return engine::plist::readList(std::string(BW_CONTENT_DIR) + "/data/" + name,
                                       engine::plist::Lookup::ExactPath);
    });
    Sys* sys = Sys::_instance;
    int level = kDefaultLevel;
    if (auto maps = given.find("sys_maps.xml"); maps != given.end() && !maps->second.asList().empty())
        level = maps->second.asList().front().get("id").asInt();
    if (auto chosen = given.find("level"); chosen != given.end()) level = chosen->second.asInt();
    const int difficulty = given.count("hard") && given.at("hard").asBool() ? 1 : 0;

    endWorld();
    engine::Random::seedAll(7);
    UserData* user = UserData::getInstance();
    if (!sys->getHeroList().empty()) {
        const int heroId = sys->getHeroList().front()->id;
        user->addHero(heroId, 1, 0, 0, 0);
        user->setHero(heroId);
    }
    engine::Runtime* runtime = engine::Runtime::getInstance();
    if (engine::Scene* screen = game::Scene::createScene(level, difficulty)) {
        screen->addChild(autoplay::Pilot::create());
        runtime->runWithScene(screen);
        engine::FrameRunner runner(runtime);
        for (int frame = 0; frame < kBattleFrames; ++frame) {
            runner.step();
            if (game::Scene* battle = game::Scene::getInstance()) checkActors(*battle);
        }
    }
    PublicPopWin::openWins.clear();
    UserData::destroyInstance();
    engine::Runtime::destroyInstance();
    engine::ReleasePool::instance().drain();
    Sys::_instance->release();
    Sys::_instance = nullptr;
    return 0;
}

}  // namespace bwfuzz

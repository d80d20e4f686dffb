#include "hostapi/ActorDemo.h"

#include <algorithm>
#include <cstddef>

#include "data/Sys.h"
#include "engine/io/Files.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "game/Artifact.h"
#include "game/Hero.h"
#include "game/Monster.h"
#include "hostapi/Connect.h"

namespace {

constexpr float kHeight = 750;

// The folders the game's bodies and effects are found in (the game adds them at launch).
void addActorSearchPaths() {
    engine::Files& files = engine::Files::instance();
    for (const char* path : {"res", "res/hit_effect", "res/model_shenqi", "blazewingUI"}) {
        const auto& paths = files.getSearchPaths();
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) files.addSearchPath(path);
    }
}

}  // namespace

engine::Scene* createActorDemoScene() {
    // The actors look up the player's hero as in the game.
    hostapi::connectGame();
    addActorSearchPaths();
    engine::Scene* scene = engine::Scene::create();
    if (engine::ColorLayer* sky = engine::ColorLayer::create(engine::Color4B{18, 24, 48, 255}))
        scene->addChild(sky, -10);
    Sys* sys = Sys::getInstance();

    // Monster bodies in a block on the right, looping "run" (the large bosses left out).
    std::vector<Sys::Monster*> monsters;
    for (Sys::Monster* m : sys->getMonsterList())
        if (m->monsterType != 3) monsters.push_back(m);
    const std::size_t monsterCount = std::min<std::size_t>(monsters.size(), 12);
    for (std::size_t i = 0; i < monsterCount; ++i) {
        game::Monster* m = game::Monster::create(monsters[i]->id, 1, 0);
        if (!m) continue;
        m->setPosition(820 + static_cast<float>(i % 3) * 170,
                       110 + static_cast<float>(i / 3) * 160);
        m->turnOrientation(game::LEFT);
        m->playRun();
        scene->addChild(m, 1);
    }

    // Heroes in a column on the left, each with an artifact trailing it.
    const std::vector<Sys::Hero*>& heroes = sys->getHeroList();
    const std::vector<Sys::Artifact*>& artifacts = sys->getArtifactList();
    const std::size_t heroCount = std::min<std::size_t>(heroes.size(), 5);
    const float rowHeight = kHeight / static_cast<float>(std::max<std::size_t>(heroCount, 1));
    for (std::size_t i = 0; i < heroCount; ++i) {
        const float y = rowHeight * (static_cast<float>(i) + 0.5f);
        game::Hero* hero = game::Hero::create(heroes[i]->id, 1);
        if (!hero) continue;
        scene->addChild(hero, 3);
        hero->inShow(engine::Vec2(-200, y), engine::Vec2(300, y), scene, true);
        if (artifacts.empty()) continue;
        game::Artifact* artifact = game::Artifact::create(artifacts[i % artifacts.size()]->id, 1);
        if (!artifact) continue;
        scene->addChild(artifact, 2);
        artifact->inShow(engine::Vec2(-300, y + 40), engine::Vec2(170, y + 40), scene);
    }
    return scene;
}

// The battle's presentation effects: screen shake, skill-cast zoom and weather. They act on
// the stage and background layers only and never touch the fight.

#include <algorithm>
#include <string>

#include "common/ResCSB.h"
#include "common/SysDef.h"
#include "engine/app/Runtime.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sched/Actions.h"
#include "game/ReelLayer.h"
#include "game/Scene.h"

namespace game {

namespace {

const char* const kReelWeather = "reelWeather";

// The pull-back of the skill zoom, its hold and the snap back.
engine::FiniteTimeAction* zoomStep(engine::FiniteTimeAction* out, float hold,
                                   engine::FiniteTimeAction* back) {
    return engine::Sequence::create(out, engine::Wait::create(hold), back);
}

void fadeOutAndRemove(engine::Node* node) {
    node->runAction(
        engine::Sequence::create(engine::FadeOut::create(1.0f), engine::RemoveSelf::create()));
}

}  // namespace

void Scene::shake(int shakeId) {
    Sys* sys = Sys::getInstance();
    Sys::Shake* record = sys ? sys->getShakeById(shakeId) : nullptr;
    if (!record) return;
    stopShake();
    shakeRec = record;
    doShake();
}

void Scene::doShake() {
    if (!shakeRec || !stageLayer) return;
    const std::size_t i = static_cast<std::size_t>(shakeStep);
    // A shake without steps (or run past its last one) stops at once.
    if (i >= shakeRec->dataV.size()) {
        stopShake();
        return;
    }
    const float t = SysDef::shakeInterval;
    const float dx = i < shakeRec->dataH.size() ? static_cast<float>(shakeRec->dataH[i]) : 0;
    const float angle = i < shakeRec->dataA.size() ? static_cast<float>(shakeRec->dataA[i]) : 0;
    const engine::Vec2 delta(dx, static_cast<float>(shakeRec->dataV[i]));
    stageLayer->runAction(engine::Together::create(
        {engine::MoveBy::create(t, delta), engine::RotateBy::create(t, angle)}));
    shakeStep += 1;
    stageLayer->runAction(engine::Sequence::create(
        engine::Wait::create(t), engine::Call::create([this] {
            if (!shakeRec) return;
            if (static_cast<std::size_t>(shakeStep) < shakeRec->dataV.size())
                doShake();
            else
                stopShake();
        })));
}

void Scene::stopShake() {
    shakeStep = 0;
    shakeRec = nullptr;
    if (!stageLayer) return;
    stageLayer->stopAllActions();
    // Wherever the steps added up to, the stage ends where it started.
    stageLayer->setPosition(0, 0);
    stageLayer->setRotation(0);
}

void Scene::sceneScale(float /*speed*/, float duration) {
    if (!bgLayer) return;
    // A cast of 0.51 s or less has no hold: the snap back follows the zoom at once.
    const float hold = std::max(0.0f, duration - 0.51f);
    bgLayer->runAction(
        zoomStep(engine::ScaleTo::create(0.5f, 0.85f), hold, engine::ScaleTo::create(0.01f, 1.0f)));
    if (engine::Node* near = bgLayer->getChildByName("ceng_1"))
        near->runAction(zoomStep(engine::MoveBy::create(0.5f, engine::Vec2(0, 50)), hold,
                                 engine::MoveBy::create(0.01f, engine::Vec2(0, -50))));
    if (engine::Node* far = bgLayer->getChildByName("ceng_3"))
        far->runAction(zoomStep(engine::MoveBy::create(0.5f, engine::Vec2(0, -50)), hold,
                                engine::MoveBy::create(0.01f, engine::Vec2(0, 50))));
}

void Scene::weatherChange(Sys::WeatherInfo* info) {
    if (!info || !bgLayer) return;
    weather = info;
    // The tint stays for the rest of the battle.
    engine::ColorLayer* tint = engine::ColorLayer::create(
        engine::Color4B{static_cast<uint8_t>(info->r), static_cast<uint8_t>(info->g),
                        static_cast<uint8_t>(info->b), 0});
    tint->setScale(2.0f);
    bgLayer->addChild(tint, 4);
    tint->runAction(engine::FadeIn::create(static_cast<float>(info->a)));

    const std::string base = "scene/scene_weather_" + std::to_string(info->id);
    engine::Node* shown = nullptr;
    if (info->id == 1) {
        ResCSB* moving = Res::createWithCSB(base + "_2.csb");
        ReelLayer* reel = ReelLayer::create(base + "_3.csb");
        reel->start(500, engine::Runtime::getInstance()->getWinSize().width);
        bgLayer->addChild(reel, 4, kReelWeather);
        if (ResCSB* still = Res::createWithCSB(base + "_1.csb")) {
            still->playLoop();
            bgLayer->addChild(still->getNode(), 4);
        }
        if (moving) {
            moving->playLoop();
            shown = moving->getNode();
        }
    } else {
        shown = engine::LayoutLoader::createNode(base + ".csb");
    }
    // A previous weather node stays; the new one is drawn over it.
    weatherNode = shown;
    if (weatherNode) bgLayer->addChild(weatherNode, 5);
}

void Scene::clearWeather() {
    if (!weather) return;
    if (weatherNode) fadeOutAndRemove(weatherNode);
    // It is gone after the fade; nothing may reach it through this field then.
    weatherNode = nullptr;
    if (bgLayer)
        if (engine::Node* reel = bgLayer->getChildByName(kReelWeather)) fadeOutAndRemove(reel);
    weather = nullptr;
}

void Scene::startWaveWeather(const std::vector<Sys::MapSegSpawn*>& rows) {
    Sys* sys = Sys::getInstance();
    for (const Sys::MapSegSpawn* row : rows) {
        if (!row || row->weatherId == 0 || !sys) continue;
        // An id that names no record counts as none.
        if (Sys::WeatherInfo* info = sys->getWeatherInfoById(row->weatherId)) {
            weatherChange(info);
            weatherOn = true;
            break;
        }
    }
    if (!weatherOn) clearWeather();
}

}  // namespace game

/*
 * Builds the weapon from its data record and then drives it from update() in one of two modes. In
 * battle it glides after the hero and picks between skill and plain attack whenever it is idle; in
 * show mode it plays showActions round and round. It attacks only once start() has scheduled
 * updates and attackOn is set: startShow() does both, while a battle makes the two calls itself.
 * The stat, crit and start code reads artifactRecord unchecked, so it relies on init() having
 * succeeded.
 */
#include "game/Artifact.h"

#include <string>

#include "common/Saturate.h"
#include "engine/base/Random.h"
#include "engine/sched/Actions.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "player/UserData.h"

namespace game {

Artifact* Artifact::create(int artifactId, int level) {
    return engine::makeAutoreleased<Artifact>(artifactId, level);
}

bool Artifact::init(int artifactId, int lv) {
    if (!Model::init()) return false;
    id = artifactId;
    level = lv;
    artifactRecord = Sys::getInstance()->getArtifactById(artifactId);
    if (!artifactRecord) return false;
    setModel(artifactRecord->model);
    // Without a sysModel the rectangle keeps the value it had.
    if (sysModel)
        modelRect = engine::Rect(0, 0, static_cast<float>(sysModel->s_width),
                                 static_cast<float>(sysModel->s_height));
    modelId = artifactId;
    return true;
}

void Artifact::setModel(int model) {
    Model::setModel(model);
    defaultRes = "model_shenqi_" + std::to_string(model);
    setRes(defaultRes);
    state = 0;
}

bool Artifact::checkCRI() {
    const int bonus = Session::_instance ? Session::_instance->getAwardValue(9) : 0;
    const int p = saturatingSum(artifactRecord->rateCRI, bonus);
    // The chance is in percent, drawn in thousandths: 25 passes for draws 1 to 250. Widening p
    // before the multiplication keeps a saturated sum from overflowing.
    return engine::Random::shared().randomInt(1, 1000) <= int64_t(p) * 10;
}

const std::vector<Model*>& Artifact::getTargets() {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::vector<Model*> none;
    return Scene::_instance ? Scene::_instance->monsters : none;
}

void Artifact::initSysData() {
    atk = statAtLevel(artifactRecord->atkBase, artifactRecord->atkStep, level);
    UserData::HeroData* wearer = UserData::getInstance()->getActiveHero();
    // The buff counts only while the active hero wears this very artifact; otherwise the level's
    // plain attack stands.
    if (wearer && wearer->artifactId == id)
        atk = saturateInt(static_cast<float>(atk) * artifactRecord->atkBuff);
}

void Artifact::start() {
    scheduleUpdate();
    // Five plain attacks, then the skill: indexes 0 to 4 and 5 of the loop in update().
    showActions.assign(5, artifactRecord->attack);
    showActions.push_back(artifactRecord->skillId);
}

void Artifact::startShow(engine::Node* container) {
    showMode = true;
    start();
    startAttack();
    showParent = container;
}

void Artifact::goin() {
    playActLoop("fly");
}

void Artifact::inShow(const engine::Vec2& from, const engine::Vec2& to, engine::Node* container) {
    goin();
    setPosition(from);
    // The callback holds a reference, so the container is still there when the half-second flight
    // ends.
    engine::RefPtr<engine::Node> keep(container);
    runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, to),
                                 engine::Call::create([this, keep] { startShow(keep.get()); })));
}

void Artifact::outShow(const engine::Vec2& to, engine::Node* runner) {
    if (!runner) return;
    runner->runAction(engine::TargetedAction::create(
        this,
        engine::Sequence::create(engine::MoveTo::create(0.5f, to), engine::RemoveSelf::create())));
}

void Artifact::update(float dt) {
    Scene* scene = Scene::_instance;
    if (scene && (scene->isPaused() || (scene->hero && scene->hero->hp <= 0))) return;
    remoteAttack(dt);
    if (scene) {
        if (scene->hero) {
            const engine::Vec2 t = scene->hero->getPosition() + engine::Vec2(-80, 100);
            engine::Vec2 p = getPosition();
            const float dx = p.x - t.x;
            const float dy = p.y - t.y;
            // Closes an eighth of the gap at each update, whatever dt is: 80 pixels off becomes
            // 70, then 61.25.
            if (dx != 0) p.x = p.x - dx * 0.125f;
            if (dy != 0) p.y = p.y - dy * 0.125f;
            setPosition(p);
        }
        if (state == 0 && attackOn && !showMode) {
            // On cooldown the plain attack fills in, and the skill goes out at the first idle
            // update after it.
            if (isSkillCD(artifactRecord->skillId)) {
                execAction(artifactRecord->attack);
                return;
            }
            execSkill(artifactRecord->skillId);
        }
    }
    if (showParent && state == 0 && attackOn && showMode && !showActions.empty()) {
        const std::size_t index = static_cast<std::size_t>(showIdx) % showActions.size();
        execAction(showActions[index]);
        showIdx = static_cast<int>((index + 1) % showActions.size());
    }
}

}  // namespace game

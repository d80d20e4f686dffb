/*
 * Drives the player's actor through battle and menu shows, with update() choosing the next action
 * whenever the state is idle. Battle fire needs attackOn and fireOn, while show mode needs
 * showParent and the list that start() fills. dead() stops the updates and ends the game, and
 * revive() undoes both after the rise-up animation. Changes to hp made here are announced through
 * sendHp(), except in initSysData(), which sets the values silently.
 */
#include "game/Hero.h"

#include <string>

#include "common/RunningEvents.h"
#include "engine/base/Random.h"
#include "engine/scene/ShapeNode.h"
#include "engine/sched/Actions.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "player/UserData.h"

namespace game {

namespace {

// Without a session there are no awards, so stats stay at their plain values.
int awardValue(int type) {
    return Session::_instance ? Session::_instance->getAwardValue(type) : 0;
}

const std::vector<Model*>& noTargets() {
    static const std::vector<Model*> none;
    return none;
}

}  // namespace

Hero* Hero::create(int heroId, int level) {
    return engine::makeAutoreleased<Hero>(heroId, level);
}

bool Hero::init(int heroId, int lv) {
    if (!Model::init()) return false;
    id = heroId;
    level = lv;
    speed = 400;
    heroRecord = Sys::getInstance()->getHeroById(heroId);
    if (!heroRecord) return false;
    setModel(heroRecord->model);
    if (sysModel)
        modelRect.size = engine::Size(static_cast<float>(sysModel->s_width),
                                      static_cast<float>(sysModel->s_height));
    modelId = heroId;
    return true;
}

void Hero::setModel(int model) {
    Model::setModel(model);
    defaultRes = "model_hero_" + std::to_string(model);
    setRes(defaultRes);
    state = 0;
}

bool Hero::checkCRI() {
    const int p = heroRecord->rateCRI + awardValue(9);
    // The chance is in percent against a draw of 1 to 1000: 30 passes for draws up to 300.
    return engine::Random::shared().randomInt(1, 1000) <= p * 10;
}

const std::vector<Model*>& Hero::getTargets() {
    return Scene::_instance ? Scene::_instance->monsters : noTargets();
}

void Hero::initSysData() {
    const int l = level - 1;
    // Level 1 gives the base alone; base 100 and step 20 give 140 at level 3, before the award. It
    // also refills hp, so calling it in mid-battle would heal.
    maxHp = hp = heroRecord->hpStep * l + heroRecord->hpBase + awardValue(6);
    atk = heroRecord->atkStep * l + heroRecord->atkBase + awardValue(7);
    // The scene's buff is a fraction on top: 0.5 turns 100 into 150. It is read only here, so a
    // later change needs another call.
    if (Scene::_instance)
        atk = static_cast<int>(static_cast<float>(atk) * (1.0f + Scene::_instance->atkBuff));
    dfs = heroRecord->dfsStep * l + heroRecord->dfsBase + awardValue(8);
    speed = 400;
}

void Hero::start() {
    scheduleUpdate();
    UserData::HeroData* saved = UserData::getInstance()->getHeroById(id);
    // A hero with no saved record is shown with the second weapon.
    const bool second = !saved || saved->isOpenSecondWeapon() || secondWeaponOn;
    const int a = heroRecord->attack + (second ? 1 : 0);
    showActions.assign(5, a);
    for (const Sys::Skill* skill : Sys::getInstance()->getSkillListByHeroId(id)) {
        // Ids ending in 4 and 5 are alternatives: with the second weapon the one ending in 4 is
        // left out, without it the one ending in 5.
        if (skill->id % 10 == (second ? 4 : 5)) continue;
        showActions.push_back(skill->id);
        for (int i = 0; i < 4; ++i) showActions.push_back(a);
    }
    // After the five opening attacks each skill takes five entries, itself and four attacks, so
    // skills stand at 5, 10, 15 and 20. The swap puts the fourth skill first and needs at least 21
    // entries.
    if (showActions.size() > 20) std::swap(showActions[5], showActions[20]);
}

void Hero::startShow(engine::Node* container) {
    showMode = true;
    start();
    startAttack();
    showParent = container;
}

void Hero::goin() {
    playActLoop("fly");
}

void Hero::inShow(const engine::Vec2& from, const engine::Vec2& to, engine::Node* container,
                  bool startAfter) {
    goin();
    setPosition(from);
    // The callback owns a reference to the container until the flight ends.
    engine::RefPtr<engine::Node> keep(container);
    runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, to),
                                       engine::Call::create([this, keep, startAfter] {
                                           // Otherwise the hero stays at the target in its flying
                                           // loop, without attacking.
                                           if (startAfter) startShow(keep.get());
                                       })));
}

void Hero::outShow(const engine::Vec2& to, engine::Node* runner) {
    if (!runner) return;
    // The runner carries the action, though it moves and finally removes this node.
    runner->runAction(engine::TargetedAction::create(
        this,
        engine::Sequence::create(engine::MoveTo::create(0.5f, to), engine::RemoveSelf::create())));
}

void Hero::update(float dt) {
    Scene* scene = Scene::_instance;
    if (scene && (scene->isPaused() || hp <= 0)) return;
    if (state == 0 && attackOn && !showMode && fireOn) {
        // The second weapon's attack id directly follows the first's. Only the flag counts here,
        // not the saved record that start() also asks.
        execAction(heroRecord->attack + (secondWeaponOn ? 1 : 0));
    } else if (showParent && state == 0 && attackOn && showMode && !showActions.empty()) {
        const std::size_t index = static_cast<std::size_t>(showIdx) % showActions.size();
        execAction(showActions[index]);
        showIdx = static_cast<int>((index + 1) % showActions.size());
    }
    remoteAttack(dt);
    if (invincibleTime > 0) {
        invincibleTime -= dt;
        // Clamped so that the time left is never negative.
        if (invincibleTime < 0) invincibleTime = 0;
    }
}

void Hero::move(const engine::Vec2& delta) {
    engine::Vec2 p = getPosition() + delta;
    // Stops at the field's edge: from x 1300 a step of 100 ends at 1334 with the default bound.
    if (p.x > boundX) p.x = boundX;
    if (p.x < 0) p.x = 0;
    if (p.y > boundY) p.y = boundY;
    if (p.y < 0) p.y = 0;
    setPosition(p);
}

void Hero::sendHp(int shownHp) {
    HeroHpEvent payload{shownHp, maxHp};
    events::raise(events::kHeroHp, payload);
}

void Hero::heal(float ratio) {
    // The ratio is a share of maxHp, not of hp: 50 of 200 healed by 0.25 gives 100.
    const int healed = static_cast<int>(static_cast<float>(hp) + static_cast<float>(maxHp) * ratio);
    hp = healed > maxHp ? maxHp : healed;
    sendHp(hp);
}

void Hero::dead() {
    stopAndRecover();
    unscheduleUpdate();
    // The bar gets 0 whatever hp holds by now.
    sendHp(0);
    playActOnce("dead");
    if (Scene::_instance) Scene::_instance->finishGame();
}

void Hero::revive() {
    hp = maxHp;
    sendHp(hp);
    const float length = playActOnce("riseup");
    auto resume = [this] {
        scheduleUpdate();
        // Pick-ups stand still while this is 1 or more, so clearing it sets them going again.
        if (Scene::_instance) Scene::_instance->finishState = 0;
    };
    // The wait runs on the session, and keep holds the hero until it is over. With no session the
    // battle resumes at once, without waiting for the animation.
    if (Session::_instance) {
        engine::RefPtr<Hero> keep(this);
        Session::_instance->runAction(engine::Sequence::create(
            engine::Wait::create(length), engine::Call::create([keep, resume] { resume(); })));
    } else {
        resume();
    }
}

void Hero::enhancebBuff() {
    UserData::HeroData* record = UserData::getInstance()->getActiveHero();
    if (!record) return;
    std::vector<Sys::Skill*> list = Sys::getInstance()->getSkillListByHeroId(record->id);
    // Counts from the end of the list: of five skills, index 4 with the second weapon open, index
    // 3 without.
    const std::size_t back = record->isOpenSecondWeapon() ? 1 : 2;
    // Too short a list names no skill.
    if (list.size() < back) return;
    Sys::Skill* skill = list[list.size() - back];
    Sys::Action* action = Sys::getInstance()->getActionById(skill->actionId);
    if (!action) return;
    // Set before the action starts and taken back if playAction() refuses, so no skill stays
    // current without its action.
    curSkill = skill;
    if (!playAction(action)) curSkill = nullptr;
}

void Hero::debugTest() {
    if (!Scene::_instance || !Scene::_instance->isDebug) return;
    const Sys::Model* m = Sys::getInstance()->getModelById(modelId);
    if (!m) return;
    const float hw = static_cast<float>(m->s_width / 2 + m->s_x);
    const float hh = static_cast<float>(m->s_height / 2 + m->s_y);
    engine::ShapeNode* box = engine::ShapeNode::create();
    box->drawPolygon({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, engine::Color4F{0, 1, 0, 0.5f},
                     0.2f, engine::Color4F{0, 0, 1, 1});
    addChild(box, 10);
}

}  // namespace game

/*
 * Builds an actor's body from its resource file, works out its attack value, turns a hit into lost
 * hit points, and manages buffs, cool-downs and hit effects. A strike enters through one of the
 * two hurt overloads, passes finishDamage for critical hits, reduction and spread, then
 * absorbByShield, and ends in setDmg, which raises the events and calls dead. Both overloads share
 * the same gates: hit points left, no immunity from the current segment, no running hero
 * invincibility. stopAndRecover is the common reset: it cancels the model's own actions and
 * volleys, but leaves cdRunner and the buff nodes alone, so cool-downs and buff timers outlast it.
 */
#include "game/Model.h"

#include <cmath>
#include <cstdlib>

#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "common/Shake.h"
#include "engine/app/Runtime.h"
#include "engine/base/Random.h"
#include "engine/event/EventHub.h"
#include "engine/io/Files.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "game/Artifact.h"
#include "game/Hero.h"
#include "game/LaserAttack.h"
#include "game/ModelBuff.h"
#include "game/Monster.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "player/UserData.h"

namespace game {

bool Model::isPlaySound = true;
uint64_t Model::placementStamp = 0;

// The stamp moves even when the new position equals the old one, so a reader comparing stamps may
// refresh needlessly but does not miss a placement made here.
void Model::setPosition(const engine::Vec2& p) {
    ++placementStamp;
    Node::setPosition(p);
}

Model::Model() {
    attackRunner = engine::Node::create();
    addChild(attackRunner);
    cdRunner = engine::Node::create();
    addChild(cdRunner);
}

Model::~Model() {
    lasers.clear();
    // Never left behind in a target list the battle still reads.
    if (Scene* scene = Scene::_instance) {
        scene->removeTarget(this);
        // The derived part is already destroyed here, so the comparison is made on Model pointers;
        // clearing the field keeps the scene from holding a dangling hero.
        if (scene->hero == static_cast<Model*>(this)) scene->hero = nullptr;
    }
}

bool Model::init() {
    return Node::init();
}

void Model::cleanup() {
    // Beams hold their shooter: let them go before the model is dropped.
    stopRangedAttack();
    Node::cleanup();
}

// The cast is unchecked, so isHero() may return true only in Hero and its subclasses; asMonster
// relies on isMonster() the same way.
Hero* Model::asHero() {
    return isHero() ? static_cast<Hero*>(this) : nullptr;
}

Monster* Model::asMonster() {
    return isMonster() ? static_cast<Monster*>(this) : nullptr;
}

Artifact* Model::asArtifact() {
    return dynamic_cast<Artifact*>(this);
}

engine::Node* Model::getShowContainer() {
    if (Hero* h = asHero()) return h->showMode ? h->showParent : nullptr;
    if (Artifact* a = asArtifact()) return a->showMode ? a->showParent : nullptr;
    return nullptr;
}

bool Model::inShowMode() {
    if (Hero* h = asHero()) return h->showMode;
    if (Artifact* a = asArtifact()) return a->showMode;
    return false;
}

// ---- body --------------------------------------------------------------------------------

void Model::setModel(int model) {
    modelId = model;
    sysModel = Sys::getInstance()->getModelById(model);
}

void Model::setRes(const std::string& name) {
    const std::string res = name.empty() ? defaultRes : name;
    // A repeated name keeps the body already shown, with the scale and facing it has, instead of
    // rebuilding it for every action.
    if (res == curRes) return;
    curRes = res;
    if (csb && csb->getNode()) csb->getNode()->removeFromParent();
    csb = Res::createWithCSB(res + ".csb");
    if (!csb) return;
    engine::Node* body = csb->getNode();
    body->setScale(modelScale);
    if (sysModel) body->setPosition(sysModel->remoteOffsetX, sysModel->remoteOffsetY);
    addChild(body, 1);
}

ResCSB* Model::getRes(const std::string& name) {
    setRes(name);
    return csb;
}

// An action name may carry its own resource before a colon: "a/b:run" gives {"a/b", "run"}, while
// plain "run" gives {defaultRes, "run"}.
std::pair<std::string, std::string> Model::parseActName(const std::string& actName) const {
    const std::size_t colon = actName.find(':');
    if (colon == std::string::npos) return {defaultRes, actName};
    return {actName.substr(0, colon), actName.substr(colon + 1)};
}

engine::Node* Model::getBody() const {
    return csb ? csb->getNode() : nullptr;
}

float Model::playActOnce(const std::string& actName) {
    auto [res, range] = parseActName(actName);
    ResCSB* body = getRes(res);
    return body ? body->playRangeOnce(range) : 0.0f;
}

void Model::playActLoop(const std::string& actName) {
    auto [res, range] = parseActName(actName);
    if (ResCSB* body = getRes(res)) body->playRangeLoop(range);
}

// The size is whatever was last stored in modelRect; only the origin is recomputed, centring the
// rectangle on the position. At (100, 50) with size 40 by 60 the origin is (80, 20).
engine::Rect Model::getModelRect() {
    modelRect.origin = engine::Vec2(getPositionX() - modelRect.size.width / 2,
                                    getPositionY() - modelRect.size.height / 2);
    return modelRect;
}

namespace {

// turnOrientation mirrors the body with a negative X scale, so the magnitude is taken to keep
// widths positive.
float bodyScaleX(const Model& m) {
    engine::Node* body = m.getBody();
    return std::fabs(body ? body->getScaleX() : m.modelScale);
}

float bodyScaleY(const Model& m) {
    engine::Node* body = m.getBody();
    return body ? body->getScaleY() : m.modelScale;
}

}  // namespace

int Model::getModelWidth() const {
    const Sys::Model* m = Sys::getInstance()->getModelById(modelId);
    return m ? static_cast<int>(m->width * bodyScaleX(*this)) : 0;
}

int Model::getModelHeight() const {
    const Sys::Model* m = Sys::getInstance()->getModelById(modelId);
    return m ? static_cast<int>(m->height * bodyScaleY(*this)) : 0;
}

int Model::getHitBodyWidth() const {
    const Sys::Model* m = Sys::getInstance()->getModelById(modelId);
    return m ? static_cast<int>(m->s_width * bodyScaleX(*this)) : 0;
}

int Model::getHitBodyHeight() const {
    const Sys::Model* m = Sys::getInstance()->getModelById(modelId);
    return m ? static_cast<int>(m->s_height * std::fabs(bodyScaleY(*this))) : 0;
}

void Model::turnOrientation(Direction d) {
    orientation = d;
    if (engine::Node* body = getBody())
        body->setScaleX(static_cast<float>(d) * std::fabs(body->getScaleX()));
}

// Only horizontal distance counts, and hit points are not looked at. A target at the same x counts
// as in front whichever way the model faces; on a tie the earlier one in the list stays.
Model* Model::getDirNearestTarget() {
    Model* best = nullptr;
    float bestDx = 0;
    for (Model* t : getTargets()) {
        const float dx = t->getPositionX() - getPositionX();
        if (dx * static_cast<float>(orientation) < 0) continue;
        if (!best || std::fabs(dx) < bestDx) {
            best = t;
            bestDx = std::fabs(dx);
        }
    }
    return best;
}

int Model::getTargetMaxHp() {
    int most = 0;
    for (Model* t : getTargets()) most = std::max(most, t->maxHp);
    return most;
}

// ---- states ------------------------------------------------------------------------------

void Model::playRun() {
    // State 1 is running, 2 is playing a segment and 0 is idle. Returning when already running
    // keeps the loop from restarting on each call.
    if (buffs[Sys::Buff::HOLD] || buffs[Sys::Buff::STUN] || state == 1) return;
    state = 1;
    playActLoop("run");
}

void Model::stopAndRecover() {
    // While chaining_ is set, the skill mask and fullScreenStrike survive, because the skill may
    // go on in the next segment. This test has to come before curSkill is cleared below.
    if (!chaining_ && curSkill) endSkillScreen();
    if (!chaining_) {
        if (Hero* h = asHero()) h->fullScreenStrike = false;
    }
    stopAllActions();
    attackRunner->stopAllActions();
    stopRangedAttack();
    segRepeatLeft = 0;
    state = 0;
    curSkill = nullptr;
    curSeg = nullptr;
}

void Model::endSkillScreen() {
    if (!isHero()) return;
    Scene* scene = Scene::_instance;
    if (!scene) return;
    scene->skillInProgress = false;
    if (scene->bgLayer) scene->bgLayer->removeChildByName("mask");
}

bool Model::isSkillCD(int skillId) const {
    auto it = skillCD.find(skillId);
    return it != skillCD.end() && it->second;
}

// The entry is erased when the wait ends, so a missing key means ready. A time of zero or less
// leaves the skill ready and raises no event.
void Model::setSkillCD(int skillId, int seconds) {
    if (seconds <= 0) return;
    skillCD[skillId] = true;
    cdRunner->runAction(engine::Sequence::create(
        engine::Wait::create(static_cast<float>(seconds)),
        engine::Call::create([this, skillId] { skillCD.erase(skillId); })));
    if (isHero()) {
        SkillCdEvent payload{skillId, seconds};
        events::raise(events::kSkillCdTime, payload);
    }
}

// ---- attack value and damage -------------------------------------------------------------

int Model::getAtk() {
    int a = atk;
    if (curSkill) {
        int skillLevel = 0;
        if (UserData::HeroData* record = UserData::getInstance()->getActiveHero())
            skillLevel = record->getSkillLevel(curSkill->id);
        // With atk 100, rate base 1.5, rate step 0.25 and skill level 3, the rate is 2.0 and gives
        // 200; an extra base of 10 and step of 5 then add 20, making 220.
        a = static_cast<int>(
            static_cast<float>(a) *
            (curSkill->atkRateBase + curSkill->atkRateStep * static_cast<float>(skillLevel - 1)));
        a += curSkill->atkExtBase + (skillLevel - 1) * curSkill->atkExtStep;
        // A multi-hit skill gets a floor: its hits together aim at 30 % of the largest maxHp among
        // the targets, before defence. With 220 per hit, 4 hits and a largest maxHp of 4000, 880
        // is below 1200, so each hit becomes 300.
        if (curSkill->attackCnt > 0) {
            const float most = static_cast<float>(getTargetMaxHp());
            if (static_cast<float>(a * curSkill->attackCnt) < 0.3f * most)
                a = static_cast<int>(0.3f * most / static_cast<float>(curSkill->attackCnt));
        }
    }
    return a;
}

namespace {

// Crit, damage reduction and the ±3 % spread on a positive base damage.
int finishDamage(Model* target, Model* attacker, int d, bool& crit) {
    crit = false;
    // A base of zero or less still costs one point and cannot be critical.
    if (d <= 0) return 1;
    crit = attacker && attacker->checkCRI();
    if (crit) d = 2 * d;
    int r = target->getBuff(Sys::Buff::REDUCE_DAMAGE)
                ? target->getBuff(Sys::Buff::REDUCE_DAMAGE)->value
                : 0;
    if (target->isHero() && Session::_instance) r += Session::_instance->getAwardValue(11);
    // r is a percentage. With d 320 and r 25 this gives 320 - 80 = 240, which the spread turns
    // into 232 to 247. An r of 100 or more leaves nothing, and the else branch makes that 1.
    d = d + (d * r) / -100;
    if (d > 0) {
        d = d * engine::Random::shared().randomInt(97, 103) / 100;
        if (d <= 0) d = 1;
    } else {
        d = 1;
    }
    return d;
}

}  // namespace

void Model::hurt(int attack, Model* attacker, Sys::ActionSeg* seg) {
    if (hp < 1) return;
    if (curSeg && curSeg->isAbsDfs) return;
    Hero* self = asHero();
    if (self && self->invincibleTime > 0) return;
    // The window opens once the gates are passed, before the shield is asked, so a fully absorbed
    // hit starts it too.
    if (self) self->invincibleTime = 0.6f;
    // HOLD and STUN land on the victim here; the other two buff types of a segment go to the
    // attacker through applySelfBuff.
    if (seg && seg->buff > 0) {
        const Sys::Buff* buff = Sys::getInstance()->getBuffById(seg->buff);
        if (buff && (buff->type == Sys::Buff::HOLD || buff->type == Sys::Buff::STUN))
            addBuff(seg->buff);
    }
    const int base = std::max(1, attack - dfs);
    int d = base;
    // With attack 120, dfs 20, atkRate 1.5 and atkExt 10, the base of 100 becomes 160 before
    // finishDamage.
    if (seg) d = static_cast<int>(static_cast<float>(base) * seg->atkRate) + seg->atkExt;
    bool crit = false;
    d = finishDamage(this, attacker, d, crit);
    d = absorbByShield(d);
    showHurtEffect(seg ? seg->playTargetHurtEffect : std::string(), engine::Vec2());
    setDmg(attacker, d, crit);
}

int Model::absorbByShield(int damage) {
    ModelBuff* shield = buffs[Sys::Buff::SHIELD];
    if (!shield) return damage;
    // The shield takes the whole hit; only what breaks through it reaches the hit points.
    shield->value -= damage;
    if (shield->value > 0) return 0;
    // Read before removeBuff takes the node away. A shield of 50 hit for 80 stands at -30 and lets
    // 30 through; hit for exactly 50 it lets nothing through but still goes.
    const int through = -shield->value;
    removeBuff(Sys::Buff::SHIELD);
    return through;
}

// A hit without a segment has no rate, buff or effect, but it interrupts a survivor even when the
// shield took everything.
void Model::hurt(int attack, Model* attacker) {
    if (hp < 1) return;
    if (curSeg && curSeg->isAbsDfs) return;
    Hero* self = asHero();
    if (self && self->invincibleTime > 0) return;
    if (self) self->invincibleTime = 0.6f;
    bool crit = false;
    int d = finishDamage(this, attacker, attack - dfs, crit);
    d = absorbByShield(d);
    // dead() may drop the last reference to this model while setDmg is still running.
    engine::RefPtr<Model> keep(this);
    if (!setDmg(attacker, d, crit)) stopAndRecover();
}

// Returns true only when this hit brought the model down. The events go out before dead(), and the
// hp they carry can be below zero.
bool Model::setDmg(Model* /*attacker*/, int d, bool crit) {
    if (d <= 0) return false;
    if (Scene::_instance && Scene::_instance->finishState >= 1) return false;
    hp -= d;
    HurtTargetEvent hurtEvent{crit, maxHp, hp, d, this};
    events::raise(events::kHurtTarget, hurtEvent);
    if (isMonster() && Scene::_instance && Scene::_instance->map &&
        id == Scene::_instance->map->bossId) {
        BossHurtEvent bossEvent{crit, maxHp, hp, d};
        events::raise(events::kBossHurt, bossEvent);
    }
    if (hp > 0) return false;
    dead();
    return true;
}

// ---- buffs -------------------------------------------------------------------------------

void Model::addBuff(int buffId) {
    const Sys::Buff* record = Sys::getInstance()->getBuffById(buffId);
    if (!record || record->type < 0 || record->type > 3) return;
    const int type = record->type;
    removeBuff(type);
    ModelBuff* buff = ModelBuff::create();
    // A shield's value is a percentage of maxHp: val 20 with maxHp 350 gives 70 points to absorb.
    buff->value = type == Sys::Buff::SHIELD ? record->val * maxHp / 100 : record->val;
    if (type == Sys::Buff::STUN) stopAndRecover();
    // The timer runs on the buff's own node. Without a positive duration the buff stays until it
    // is replaced, removed or, for a shield, broken.
    if (record->duration > 0) {
        buff->runAction(
            engine::Sequence::create(engine::Wait::create(static_cast<float>(record->duration)),
                                     engine::Call::create([this, type] { removeBuff(type); })));
    }
    buffs[type] = buff;
    if (!record->effectLayout.empty()) {
        if (ResCSB* effect = Res::createWithCSB("res/" + record->effectLayout + ".csb")) {
            buff->addChild(effect->getNode());
            effect->playLoop();
        }
    }
    addChild(buff);
}

void Model::removeBuff(int type) {
    if (type < 0 || type > 3 || !buffs[type]) return;
    ModelBuff* buff = buffs[type];
    // The slot is emptied before the node leaves the tree, so getBuff cannot hand out a detached
    // buff.
    buffs[type] = nullptr;
    buff->removeFromParent();
}

// ---- effects -----------------------------------------------------------------------------

void Model::showHurtEffect(const std::string& name, const engine::Vec2& offset) {
    const std::string path = name.empty() ? std::string("res/hit_effect/hit_effect_1.csb")
                                          : "res/hit_effect/hit_effect_" + name + ".csb";
    if (engine::Files::instance().exists(path)) {
        if (ResCSB* effect = Res::createWithCSB(path)) {
            engine::Node* node = effect->getNode();
            node->setPosition(offset.x, getModelHeight() / 2 + offset.y);
            node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            addChild(node, 999);
            effect->playOnceThenRemove();
        }
    }
    engine::Node* body = getBody();
    if (!body) return;
    for (engine::Node* child : body->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // A sprite still carrying its additive copy from an earlier hit is skipped, so quick hits
        // do not stack the flash.
        if (!sprite || sprite->getChildByName("spClone")) continue;
        engine::Sprite* clone = engine::Sprite::createWithTexture(sprite->getTexture());
        if (!clone) continue;
        clone->setBlendMode(engine::BlendMode::Additive);
        const engine::Size& size = sprite->getContentSize();
        clone->setPosition(size.width / 2, size.height / 2);
        sprite->addChild(clone, 0, std::string("spClone"));
    }
    engine::RefPtr<engine::Node> keepBody(body);
    body->runAction(engine::Sequence::create(
        Shake::create(0.05f, 5.0f), engine::Call::create([body] {
            for (engine::Node* child : body->getChildren()) {
                if (!dynamic_cast<engine::Sprite*>(child)) continue;
                while (engine::Node* clone = child->getChildByName("spClone"))
                    clone->removeFromParent();
            }
        })));
}

void Model::castEffect(Sys::CastEffect* effect, float duration) {
    if (!effect) return;
    if (Scene::_instance) Scene::_instance->sceneScale(effect->sceneScaleSpeed, duration);
    castSkillModelScale(effect->medelScaleSpeed, duration);
}

// The three steps add up to the duration: for 1.0 s, 0.3 up, 0.6 held and 0.1 back. They run on
// the body, so stopping the model's actions does not cancel them.
void Model::castSkillModelScale(float /*unused*/, float duration) {
    engine::Node* body = getBody();
    if (!body) return;
    body->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.4f),
                                             engine::Wait::create(duration - 0.4f),
                                             engine::ScaleTo::create(0.1f, 1.0f)));
}

}  // namespace game

/*
 * Carries an enemy from its spawn to its removal. init fills the stats from the data tables, then
 * inScene starts the entry road, whose end leads through endOfStay to outScene and leave. Roads 1
 * and 2 are actions run on moveNode, while road 3 is stepped by waveStep from update. startAttack
 * sets attackOn and aiOn, which update reads each frame to attack and to follow the target's
 * height. Either leave or dead ends the monster: both set gone first, and the road methods and
 * update do nothing once it is set.
 */
#include "game/Monster.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "engine/base/Random.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ShapeNode.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "engine/ui/LoadingBar.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"

namespace game {

namespace {

// Spawn rows give positions in grid cells, and this turns them into scene units: a value of 2
// becomes 214.
constexpr float kGrid = 107.0f;
// Lets monsterAi find and stop its own earlier move on moveNode without touching the road action
// that may run there too.
constexpr int kAiMoveTag = 8;
constexpr int kBlinkTag = 9;

// Point rotation by 90 radians about the midpoint, as the curve roads use it.
engine::Vec2 curveControl(const engine::Vec2& end, const engine::Vec2& other) {
    const engine::Vec2 m = end.midpoint(other);
    // The control point lies as far from the midpoint as the end does. For points 200 apart it is
    // 100 from the midpoint.
    return m + (end - m).rotated(90.0f);
}

}  // namespace

Monster* Monster::create(int monsterId, int level, int third) {
    return engine::makeAutoreleased<Monster>(monsterId, level, third);
}

Monster::~Monster() {
    // Covers a monster freed without leave or dead, such as one whose init failed after moveNode
    // was made.
    dropMoveNode();
}

void Monster::dropMoveNode() {
    if (!moveNode) return;
    // The actions go first because their callbacks hold a bare pointer to this monster. The
    // release pairs with the retain in init, and the null makes a second call do nothing.
    moveNode->stopAllActions();
    moveNode->removeFromParent();
    moveNode->release();
    moveNode = nullptr;
}

bool Monster::isBoss() const {
    const Scene* scene = Scene::_instance;
    // Compares table ids, so each monster with the map's boss id counts as the boss. init must set
    // id before it asks.
    return scene && scene->map && id == scene->map->bossId;
}

bool Monster::init(int monsterId, int lv, int third) {
    if (!Model::init()) return false;
    id = monsterId;
    level = lv;
    third_ = third;
    moveNode = engine::Node::create();
    // moveNode may have no parent when there is no battle, so the monster holds its own reference
    // until dropMoveNode.
    moveNode->retain();
    // The name doubles as the pause flag: update compares it to pause or resume the node once per
    // change.
    moveNode->setName("resume");
    if (Scene::_instance && Scene::_instance->actorLayer)
        Scene::_instance->actorLayer->addChild(moveNode);

    // Must come before setModel, which reads the model scale from this row.
    sysMonster = Sys::getInstance()->getMonsterById(monsterId);
    if (!sysMonster) return false;
    ai = Sys::getInstance()->getMonsterAIById(sysMonster->ai);
    setModel(sysMonster->model);
    if (sysModel) {
        modelRect = engine::Rect(0, 0, static_cast<float>(sysModel->s_width),
                                 static_cast<float>(sysModel->s_height));
        if (Scene::_instance && Scene::_instance->isDebug) {
            engine::ShapeNode* box = engine::ShapeNode::create();
            const float hw = static_cast<float>(sysModel->s_width / 2);
            const float hh = static_cast<float>(sysModel->s_height / 2);
            box->drawPolygon({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}},
                             engine::Color4F{0, 1, 0, 0.5f}, 0.2f, engine::Color4F{0, 0, 1, 1});
            addChild(box, 10);
        }
    }
    // Level 1 gives the plain base values. With hpBase 100, hpStep 20 and level 3, hp is 100 + 20
    // * 2 = 140.
    const int l = level - 1;
    hp = sysMonster->hpBase + sysMonster->hpStep * l;
    atk = sysMonster->atkBase + sysMonster->atkStep * l;
    const std::vector<Sys::Map*>& ordinary = Sys::getInstance()->getMapList();
    // On the first map of the ordinary list monsters have half the health and attack. This comes
    // before maxHp is taken, so the monster still starts at full health.
    if (!ordinary.empty() && Session::_instance && Session::_instance->mapId == ordinary[0]->id) {
        hp /= 2;
        atk /= 2;
    }
    maxHp = hp;
    dfs = sysMonster->dfsBase + sysMonster->dfsStep * l;
    skills = Sys::getInstance()->getSkillListByMonsterId(monsterId);
    // Skills start on cooldown, so a fresh monster does not open with one.
    for (const Sys::Skill* skill : skills) setSkillCD(skill->id, skill->cdTime);
    // A boss is left out of the battle's monster list until startAttack, so it is no target while
    // it flies in.
    if (!isBoss()) startDetectionAttack();
    scheduleUpdate();
    initBloodstream();
    addHalo();
    return true;
}

void Monster::setModel(int model) {
    Model::setModel(model);
    modelScale = sysMonster ? sysMonster->modelScale : 1.0f;
    defaultRes = "model_monster_" + std::to_string(model);
    setRes(defaultRes);
    // State 0 makes the next update call playRun, which starts the run with the new model.
    state = 0;
}

const std::vector<Model*>& Monster::getTargets() {
    // The method returns a reference, so the empty list has to outlive the call.
    static const std::vector<Model*> none;
    return Scene::_instance ? Scene::_instance->heroes : none;
}

void Monster::startDetectionAttack() {
    if (sysMonster->nonAttack != 0 || !Scene::_instance) return;
    std::vector<Model*>& list = Scene::_instance->monsters;
    // The search keeps the list free of duplicates when startAttack runs again for a boss. A row
    // with nonAttack set is not added here at all.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Monster::initBloodstream() {
    if (sysMonster->hpSegCnt == 0) return;
    // The bar sits at the lower edge of the model: a height of 120 puts it at -60.
    const float y = static_cast<float>(-(getModelHeight() / 2));
    if (engine::Sprite* bg = engine::Sprite::create("ui/monsterHp_bg.png")) {
        bg->setPosition(0, y);
        addChild(bg, 0, std::string("monsterHp_bg"));
    }
    if (engine::ui::LoadingBar* bar = engine::ui::LoadingBar::create("ui/monsterHp.png", 100)) {
        bar->setPosition(engine::Vec2(0, y));
        addChild(bar, 0, std::string("monsterHp"));
    }
}

void Monster::addHalo() {
    const char* path = nullptr;
    if (sysMonster->monsterType == 2) path = "res/model_monster_boss_jy.csb";
    if (sysMonster->monsterType == 3) path = "res/model_monster_boss_boss.csb";
    if (!path) return;
    if (ResCSB* halo = Res::createWithCSB(path)) {
        // Depth -1 draws the halo behind the body.
        addChild(halo->getNode(), -1);
        halo->playLoop();
    }
}

// ---- roads -------------------------------------------------------------------------------

void Monster::inScene(Sys::MapSegSpawn* r, int i) {
    if (gone || !r) return;
    speed = r->enterspeed;
    row = r;
    index = i;
    // Taken on the first call and then kept: waveStep calls inScene again at the post and goes on
    // measuring its path from this point.
    if (birthPoint == engine::Vec2()) birthPoint = getPosition();
    turnOrientation(LEFT);
    const float n = static_cast<float>(i);
    // The index spreads a group out. With enter x 8, en_offset x 0.5 and index 2, the post is at 9
    // cells, or 963 units.
    enterPoint = (r->en_offset * n + r->enter) * kGrid;
    const engine::Vec2 birth = (r->offset * n + r->birthpoint) * kGrid;
    const int road = static_cast<int>(r->enterroad);
    // Measured from where the monster stands now, not from birth: 1070 units at speed 214 take 5
    // seconds.
    const float duration = getPosition().distance(enterPoint) / r->enterspeed;
    auto arrive = engine::Call::create([this] { startAttack(); });
    auto stay = engine::Wait::create(r->stay);
    auto stayEnd = engine::Call::create([this] { endOfStay(); });
    if (road == 1) {
        // The action runs on moveNode but moves the monster, so update can halt the road by
        // pausing that node alone.
        moveNode->runAction(engine::TargetedAction::create(
            this, engine::Sequence::create(engine::MoveTo::create(duration, enterPoint), arrive,
                                           stay, stayEnd)));
    } else if (road == 2) {
        const engine::Vec2 c = curveControl(enterPoint, birth);
        moveNode->runAction(engine::TargetedAction::create(
            this, engine::Sequence::create(engine::BezierTo::create(duration, c, c, enterPoint),
                                           arrive, stay, stayEnd)));
    } else if (road == 3) {
        // Road 3 passes here twice. The first call only sets waveEntering, which starts waveStep;
        // the second, made by waveStep at the post, starts the stay and clears the flag, which
        // stops the wave.
        if (waveEntering) {
            // The post is reached; a boss becomes a target here, or it would never be one.
            if (isBoss()) startAttack();
            moveNode->runAction(
                engine::TargetedAction::create(this, engine::Sequence::create(stay, stayEnd)));
        }
        waveEntering = !waveEntering;
    } else if (isBoss()) {
        // A boss that cannot fly in arrives at once, or the battle would wait for it for ever.
        startAttack();
    }
}

void Monster::endOfStay() {
    if (gone || !row) return;
    // A stay of 99 or more means the monster holds its post until it dies: 98 leaves, 99 does not.
    if (row->stay < 99) outScene(row, index);
}

void Monster::outScene(Sys::MapSegSpawn* r, int i) {
    if (gone || !r) return;
    const float n = static_cast<float>(i);
    exitPoint = (r->ou_offset * n + r->out) * kGrid;
    enterPoint = (r->en_offset * n + r->enter) * kGrid;
    const int road = static_cast<int>(r->outroad);
    // An exit speed of 0 keeps the monster at its post.
    if ((road == 1 || road == 2) && r->outspeed <= 0) return;
    // Road 3 needs no duration, and its outspeed is not checked above, so it is not used as a
    // divisor.
    const float duration = road == 3 ? 0 : getPosition().distance(exitPoint) / r->outspeed;
    auto leaveNow = engine::Call::create([this] { leave(); });
    if (road == 1) {
        moveNode->runAction(engine::TargetedAction::create(
            this, engine::Sequence::create(engine::MoveTo::create(duration, exitPoint), leaveNow)));
    } else if (road == 2) {
        const engine::Vec2 c = curveControl(exitPoint, enterPoint);
        moveNode->runAction(engine::TargetedAction::create(
            this, engine::Sequence::create(engine::BezierTo::create(duration, c, c, exitPoint),
                                           leaveNow)));
    } else if (road == 3) {
        // The same two passes as on entry: the first call starts the wave again, and the second,
        // from waveStep past the exit, makes the monster leave.
        const bool wasLeaving = waveLeaving;
        waveLeaving = !waveLeaving;
        if (wasLeaving) leave();
    }
}

void Monster::leave() {
    if (gone) return;
    // Set before anything else, so a call that comes back here or to dead during the cleanup
    // returns at once.
    gone = true;
    waveEntering = waveLeaving = false;
    // Removal from the parent may drop the last reference, so this one holds the monster until the
    // method ends.
    engine::RefPtr<Monster> keep(this);
    stopAndRecover();
    unscheduleUpdate();
    dropMoveNode();
    if (Scene* scene = Scene::_instance) {
        scene->removeTarget(this);
        // Leaving is reported to the battle directly and raises no kMonsterDead, unlike a death.
        scene->monsterLeft(this);
    }
    removeFromParent();
}

void Monster::startAttack() {
    attackOn = true;
    aiOn = true;
    if (isBoss()) {
        events::raise(events::kBossEnter);
        startDetectionAttack();
    }
}

void Monster::waveStep(float dt) {
    // Advances only while a wave flag is set, so the exit picks up the curve exactly where the
    // entry stopped.
    waveTime += dt;
    const float d = waveTime * speed;
    // The path is a straight line to the left with a sine of height 80 laid over it, which repeats
    // about every 503 units of travel. At speed 40 after 2 seconds d is 80 and s is -0.841, so a
    // climbing monster is about 44 left of and 95 above its birth point.
    const float s = std::sin(d / -80.0f);
    const float x0 = birthPoint.x, y0 = birthPoint.y;
    const float x = x0 - (d * 0.906308f + s * 80 * 0.422618f);
    // Chosen by the post's height against the birth point, so it stays the same throughout one
    // leg.
    const bool climbs = enterPoint.y >= y0;
    const float y =
        climbs ? y0 + d * 0.422618f - s * 80 * 0.906308f : y0 - d * 0.422618f - s * 80 * 0.906308f;
    setPosition(x, y);
    const bool beyond = climbs ? y > enterPoint.y : y < enterPoint.y;
    // Both axes must be past the post, since the sine can carry the monster over one of them
    // early.
    if (waveEntering && x < enterPoint.x && beyond) {
        inScene(row, index);
    } else if (waveLeaving && x < exitPoint.x && beyond) {
        outScene(row, index);
    }
}

// ---- frame step --------------------------------------------------------------------------

void Monster::update(float dt) {
    if (gone) return;
    Scene* scene = Scene::_instance;
    if (scene && scene->isPaused()) {
        if (moveNode && moveNode->getName() == "resume") {
            moveNode->pause();
            moveNode->setName("pause");
        }
        return;
    }
    if (moveNode && moveNode->getName() == "pause") {
        moveNode->resume();
        moveNode->setName("resume");
    }
    // A hit dealt below can end this monster, so it is held for the whole step and gone is checked
    // again after each attack.
    engine::RefPtr<Monster> keep(this);
    collision(dt);
    if (gone) return;
    if (state == 0) playRun();
    if (attackOn) monsterAttack(dt);
    if (gone) return;
    if (aiOn && ai && ai->behindTarget) monsterAi(dt);
    if (waveEntering || waveLeaving) waveStep(dt);
}

void Monster::collision(float dt) {
    collideTimer += dt;
    // Timer and interval both start at 2, so the first touch hurts at once. The timer restarts
    // only on a hit, so the next touch counts from 2 seconds after the last one.
    if (collideTimer < collideInterval || !target || !sysModel) return;
    const float cx = getPositionX() + static_cast<float>(sysModel->s_x);
    const float cy = getPositionY() + static_cast<float>(sysModel->s_y);
    const float hw = static_cast<float>(sysModel->s_width);
    const float hh = static_cast<float>(sysModel->s_height);
    const float tw = static_cast<float>(target->getHitBodyWidth() / 2);
    const float th = static_cast<float>(target->getHitBodyHeight() / 2);
    const float tx = target->getPositionX(), ty = target->getPositionY();
    // A gap on one axis is enough to miss. The comparisons are strict, so edges that just meet
    // count as a touch.
    const bool apart =
        cx + hw < tx - tw || tx + tw < cx - hw || cy + hh < ty - th || ty + th < cy - hh;
    if (apart) return;
    collideTimer = 0;
    doAttack(target);
}

void Monster::doAttack(Hero* hero) {
    if (!hero) return;
    Scene* scene = Scene::_instance;
    if (scene) {
        // A blink cut short may leave the body hidden, so the old one is stopped and the body
        // shown before a new one starts. The tag lives on the scene, so this also replaces a blink
        // begun by another monster.
        scene->stopActionByTag(kBlinkTag);
        if (engine::Node* body = hero->getBody()) {
            body->setVisible(true);
            engine::Action* blink =
                engine::TargetedAction::create(body, engine::Blink::create(0.5f, 3));
            blink->setTag(kBlinkTag);
            scene->runAction(blink);
        }
    }
    const int enemyLevel = scene && scene->map ? scene->map->enemyLevel : 0;
    // Contact damage comes from the table and the map's enemyLevel, not from atk: base 30, step 5
    // and enemyLevel 4 give 50.
    hero->hurt(sysMonster->atkBase + enemyLevel * sysMonster->atkStep, this);
    const Sys::Shake* shake = Sys::getInstance()->getShakeById(1);
    if (shake && !shake->needHit && scene) scene->shake(1);
}

int Monster::getEnabledSkill() {
    // List order is priority: the first skill off cooldown wins. After the skills comes the normal
    // attack, kept under cooldown id 0, and -1 means nothing is ready.
    for (const Sys::Skill* skill : skills)
        if (!isSkillCD(skill->id)) return skill->id;
    return isSkillCD(0) ? -1 : 0;
}

void Monster::monsterAttack(float dt) {
    // Runs before the checks, so state 2 or a missing target does not hold it back.
    remoteAttack(dt);
    if (state == 2 || !target || target->hp <= 0) return;
    if (Scene::_instance && Scene::_instance->finishState >= 1) return;
    const int s = getEnabledSkill();
    if (s == 0) {
        if (Sys::getInstance()->getActionById(sysMonster->attack)) {
            execAction(sysMonster->attack);
            // The cooldown starts only if the action exists.
            setSkillCD(0, sysMonster->cdTime);
        }
    } else if (s > 0) {
        Sys::Skill* skill = Sys::getInstance()->getSkillById(s);
        if (skill && Sys::getInstance()->getActionById(skill->actionId)) execSkill(s);
    }
}

void Monster::monsterAi(float dt) {
    aiTimer += dt;
    // Without a target the timer keeps growing, so the first frame that has one moves at once.
    if (aiTimer <= 3.0f || !target || !moveNode) return;
    // A long move can outlast the 3 seconds: 300 units at speed 100 take 6. Left running, it would
    // add to the new one and overshoot the target.
    moveNode->stopActionByTag(kAiMoveTag);
    aiTimer = 0;
    const float dy = target->getPositionY() - getPositionY();
    // Without a road speed there is no time to move in.
    if (speed <= 0) return;
    engine::Action* move = engine::TargetedAction::create(
        this, engine::MoveBy::create(std::fabs(dy) / (speed * 0.5f), engine::Vec2(0, dy)));
    move->setTag(kAiMoveTag);
    moveNode->runAction(move);
}

// ---- death -------------------------------------------------------------------------------

void Monster::throwProps(const char* image, float scale, int count) {
    Scene* scene = Scene::_instance;
    if (!scene || !scene->effectsLayer) return;
    engine::Random& random = engine::Random::shared();
    for (int i = 0; i < count; ++i) {
        engine::Sprite* prop = engine::Sprite::create(image);
        if (!prop) continue;
        prop->setScale(scale);
        prop->setAnchorPoint(engine::Vec2(0.5f, 0));
        prop->setPosition(getPosition());
        scene->effectsLayer->addChild(prop);
        // Each prop makes two hops the same way. With o -30 and both factors 1, it lands 30 to the
        // left after 0.3 seconds, slides 20 further in 0.2, rests 0.2 and removes itself. With o 0
        // it hops in place.
        const int o = random.randomInt(-50, 50);
        const float k1 = static_cast<float>(random.randomInt(6, 15)) / 10.0f;
        const float k2 = static_cast<float>(random.randomInt(6, 15)) / 10.0f;
        const float sign = o > 0 ? 1.0f : (o < 0 ? -1.0f : 0.0f);
        prop->runAction(engine::Sequence::create(
            engine::JumpTo::create(
                k1 * 0.3f, getPosition() + engine::Vec2(static_cast<float>(o), 0), k1 * 50, 1),
            engine::JumpBy::create(k2 * 0.2f, engine::Vec2(sign * 20 * k2, 0), k2 * 20, 1),
            engine::Wait::create(0.2f), engine::RemoveSelf::create()));
    }
}

void Monster::dead() {
    if (gone) return;
    // Set first because a dying boss calls dead on the others, and each of them must die only
    // once.
    gone = true;
    waveEntering = waveLeaving = false;
    engine::RefPtr<Monster> keep(this);
    hp = 0;
    stopAndRecover();
    unscheduleUpdate();
    dropMoveNode();
    Scene* scene = Scene::_instance;
    // Done before the event goes out, so listeners no longer find this monster among the targets.
    if (scene) scene->removeTarget(this);
    MonsterDeadEvent payload{this, modelId};
    events::raise(events::kMonsterDead, payload);

    if (isBoss() && scene) {
        // Held while the field is cleared; those that died meanwhile are skipped.
        engine::RetainList<Model> field;
        for (Model* m : scene->monsters) field.pushBack(m);
        for (Model* m : field) {
            auto* other = static_cast<Monster*>(m);
            if (other != this && !other->gone) other->dead();
        }
        scene->updateBossHp(0, maxHp);

        // The drop for a boss on a map without a star yet. A map already starred gives no medals
        // and at most one lollipop.
        int lollipops = 3;
        int medals = 2;
        if (Session* session = Session::_instance) {
            UserData::MapData& progress =
                UserData::getInstance()->getMapDataByDifficulty(session->difficulty);
            if (progress.getMapStar(session->mapId) > 0) {
                medals = 0;
                const int c = static_cast<int>(progress.mapStar.size());
                const std::vector<Sys::Map*>& ordinary = Sys::getInstance()->getMapList();
                if (c < 4) {
                    lollipops = 1;
                } else {
                    // With 6 entries in mapStar the index is 2, so only maps with an id from the
                    // third ordinary map's upwards still give a lollipop. An index past the list
                    // gives none.
                    const std::size_t at = static_cast<std::size_t>(c - 4);
                    lollipops = at < ordinary.size() && session->mapId >= ordinary[at]->id ? 1 : 0;
                }
            }
        }
        throwProps("blazewingUI/LollipopExchange/lollipop.png", 0.5f, lollipops);
        throwProps("blazewingUI/MedalRoulette/medal.png", 1.0f, medals);
    }

    const int type = sysMonster->monsterType;
    if ((type == 2 || type == 3) && scene && scene->effectsLayer) {
        SoundMgr::playSound(type == 2 ? "baoza_01sound" : "baoza_02sound", false);
        ResCSB* blast = Res::createWithCSB(type == 2 ? "res/baoza_01.csb" : "res/baoza_02.csb");
        if (blast) {
            blast->getNode()->setPosition(getPosition());
            scene->effectsLayer->addChild(blast->getNode());
            engine::RefPtr<Monster> self(this);
            // The body stays in view until the blast's "disappear" event removes it. The callback
            // holds a reference so the monster lasts that long; if the blast cannot load, removal
            // happens at once below.
            blast->getAction()->setFrameEventCallback([self](const engine::TimelineEvent& e) {
                if (e.name == "disappear") self->removeFromParent();
            });
            blast->playOnceThenRemove();
            return;
        }
    }
    removeFromParent();
}

}  // namespace game

// Playing action segments, their end, melee strikes and volleys.

#include <cmath>

#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "engine/app/Runtime.h"
#include "engine/sched/Actions.h"
#include "game/Artifact.h"
#include "game/Hero.h"
#include "game/LaserAttack.h"
#include "game/Model.h"
#include "game/ModelBuff.h"
#include "game/Monster.h"
#include "game/RangedAttack.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "game/TrackAttack.h"
#include "sound/SoundMgr.h"

namespace game {

void Model::execAction(int actionId) {
    Sys::Action* action = Sys::getInstance()->getActionById(actionId);
    if (!action) return;
    events::raise(events::kHeroActionBegin, actionId);
    // A skill replaced by a plain action is cut short.
    if (curSkill) endSkillScreen();
    // playActionSeg carries curSkill over from one segment to the next, so it must be cleared
    // first or getAtk would apply the old skill's rates to this plain action.
    curSkill = nullptr;
    playAction(action);
}

bool Model::execSkill(int skillId) {
    if (isSkillCD(skillId)) return false;
    Sys::Skill* skill = Sys::getInstance()->getSkillById(skillId);
    if (!skill) return false;
    Sys::Action* action = Sys::getInstance()->getActionById(skill->actionId);
    if (!action) return false;
    // Set before playing, because the first segment may strike at once and getAtk reads curSkill
    // for the rates. The cool-down starts only after the action has begun, so a skill without a
    // playable first segment costs nothing.
    curSkill = skill;
    if (!playAction(action)) {
        curSkill = nullptr;
        return false;
    }
    setSkillCD(skillId, skill->cdTime);
    if (isHero()) {
        events::raise(events::kHeroSkillBegin, skillId);
    }
    return true;
}

bool Model::playAction(Sys::Action* action) {
    if (!action || !action->firstSeg) return false;
    playActionSeg(action->firstSeg);
    return true;
}

// Outside battle, a model that is neither a hero nor an artifact in show mode gets null here, and
// the volley code then skips the shot.
engine::Node* Model::projectileParent() {
    if (Scene::_instance) return Scene::_instance->actorLayer;
    return getShowContainer();
}

void Model::showSegmentEffect(Sys::ActionSeg* seg) {
    if (seg->effect.empty()) return;
    engine::Node* parent = nullptr;
    int z = 0;
    engine::Vec2 position;
    Scene* scene = Scene::_instance;
    // A nonzero effectPos ties the effect to the model, so it moves along at the model's origin.
    // Otherwise it plays in the middle of the visible area in battle, or at the origin of the show
    // container.
    if (seg->effectPos != 0) {
        parent = this;
    } else if (scene && !(isHero() && inShowMode())) {
        parent = scene->effectsLayer;
        z = 999;
        const engine::Size visible = engine::Runtime::getInstance()->getVisibleSize();
        position = engine::Vec2(visible.width / 2, visible.height / 2);
    } else if (inShowMode()) {
        parent = getShowContainer();
        z = 999;
    }
    if (!parent) return;
    ResCSB* effect = Res::createWithCSB("res/" + seg->effect + ".csb");
    if (!effect) return;
    effect->getNode()->setPosition(position);
    parent->addChild(effect->getNode(), z);
    effect->playOnceThenRemove();
}

void Model::playActionSeg(Sys::ActionSeg* seg) {
    if (!seg) return;
    // stopAndRecover resets both the repeat count and curSkill, so they are saved across it;
    // chaining_ tells it to leave the skill's screen state in place.
    const int repeatLeft = segRepeatLeft;
    Sys::Skill* skill = curSkill;
    chaining_ = true;
    stopAndRecover();
    chaining_ = false;
    curSkill = skill;
    curSeg = seg;
    state = 2;

    setVisible(seg->isVisible != 0);
    showSegmentEffect(seg);
    // Counts the plays down across calls. With loopCnt 3 the first call leaves 2, segmentEnd
    // replays and leaves 1, then 0, and the chain moves on after three plays. With loopCnt 0 the
    // count becomes -1, which segmentEnd also treats as more to play, so the segment repeats until
    // something interrupts it.
    const int plays = repeatLeft >= 1 ? repeatLeft : seg->loopCnt;
    segRepeatLeft = plays - 1;
    if (!seg->sound.empty() && isPlaySound) SoundMgr::playSound(seg->sound, false);
    // Turning comes before the strike, the volleys and the move, so all of them use the new
    // facing.
    if (seg->turnAtBegin) turnOrientation(orientation == RIGHT ? LEFT : RIGHT);
    if (seg->isBidir == 2) {
        if (Hero* h = asHero()) h->fullScreenStrike = true;
    }

    auto [res, range] = parseActName(seg->playAct);
    ResCSB* body = getRes(res);
    const float animTime = body ? body->getDurationTime(range) : 0.0f;
    float length = 0;
    // Without a duration the segment lasts one pass of its animation and strikes once, at the
    // start. With one, the animation loops for that time.
    if (seg->duration <= 0) {
        if (body) body->playRangeOnce(range);
        if (isHero() && seg->castEffectId > 0 && Scene::_instance) {
            if (Sys::CastEffect* e = Sys::getInstance()->getCastEffectById(seg->castEffectId))
                castEffect(e, animTime);
        }
        doAttack();
        length = animTime;
    } else {
        if (seg->attackInterval > 0) {
            // Each round waits before striking, so the first strike comes one interval into the
            // segment. Running on attackRunner lets segmentEnd stop the strikes without touching
            // the model's other actions.
            attackRunner->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::Wait::create(seg->attackInterval),
                                         engine::Call::create([this] { doAttack(); }))));
        } else {
            doAttack();
        }
        if (body) body->playRangeLoop(range);
        length = seg->duration;
    }
    // A strike may have ended the segment already (the striker died of a reflected hit).
    if (curSeg != seg) return;

    if (!seg->rangedAttack.empty()) startRangedAttack(seg->rangedFre_1, seg->rangedFre_2);
    if (!seg->laserAttack.empty()) startLaserAttack(seg->laserFre_1, seg->laserFre_2);
    if (!seg->trackAttack.empty()) startTrackAttack(seg->trackFre_1, seg->trackFre_2);

    // A distance of 120 facing LEFT moves by -120. Without a moveTime of its own the move is
    // spread over the whole segment.
    if (seg->moveDist != 0) {
        const float moveLength = seg->moveTime > 0 ? seg->moveTime : length;
        runAction(engine::MoveBy::create(
            moveLength, engine::Vec2(static_cast<float>(seg->moveDist * orientation), 0)));
    }
    // The end is scheduled on the model itself, so stopAndRecover cancels it and an interrupted
    // segment does not reach segmentEnd.
    runAction(engine::Sequence::create(engine::Wait::create(length),
                                       engine::Call::create([this] { segmentEnd(); })));
}

void Model::segmentEnd() {
    stopRangedAttack();
    attackRunner->stopAllActions();
    Sys::ActionSeg* seg = curSeg;
    if (!seg) return;
    // Applied after each play, repeats included, so a segment that repeats with turnAtEnd
    // alternates its facing, and a following segment starts already turned.
    if (seg->turnAtEnd) turnOrientation(orientation == RIGHT ? LEFT : RIGHT);
    if (segRepeatLeft != 0) {
        playActionSeg(seg);
        return;
    }
    Hero* hero = asHero();
    if (hero && seg->isBidir == 2) hero->fullScreenStrike = false;
    // The skill-end and action-end events wait for the last segment of the chain; moving on to the
    // next one raises neither.
    if (seg->nextSeg) {
        playActionSeg(seg->nextSeg);
        return;
    }
    // The monster branch below may call dead(), which can drop the last reference to this model.
    engine::RefPtr<Model> keep(this);
    if (hero && curSkill) {
        // Raised while curSkill is still set, since the event carries it and endSkillScreen
        // follows for the same skill.
        events::raise(events::kHeroSkillEnd, curSkill);
        endSkillScreen();
    }
    if (hero) events::raise(events::kHeroActionEnd, seg);
    curSeg = nullptr;
    curSkill = nullptr;
    state = 0;
    if (Monster* monster = asMonster()) {
        // A monster of type 2 lives for one action: it dies when the chain has played out.
        if (monster->sysMonster && monster->sysMonster->type == 2) monster->dead();
    }
}

// Runs at each strike and each ranged volley. addBuff replaces the buff in the same slot, so a
// segment that attacks repeatedly renews its shield or reduction to full value and time.
void Model::applySelfBuff(Sys::ActionSeg* seg) {
    if (!seg || seg->buff <= 0) return;
    const Sys::Buff* buff = Sys::getInstance()->getBuffById(seg->buff);
    if (buff && (buff->type == Sys::Buff::REDUCE_DAMAGE || buff->type == Sys::Buff::SHIELD))
        addBuff(seg->buff);
}

void Model::doAttack() {
    if (buffs[Sys::Buff::STUN] || !curSeg) return;
    if ((isHero() || asArtifact()) && inShowMode()) return;
    // Kept in a local because a strike can end the segment and clear curSeg while the loop is
    // still using its data.
    Sys::ActionSeg* seg = curSeg;
    applySelfBuff(seg);
    // Held until the strike is over: a boss dying inside the crowd clears the field.
    engine::RetainList<Model> targets;
    for (Model* t : getTargets()) targets.pushBack(t);
    // The self buff has already been applied by now, so it takes effect even on an empty field;
    // the shake further down does not.
    if (targets.empty()) return;
    engine::RetainList<Model> hits;
    for (Model* t : targets) {
        if (t->hp <= 0) continue;
        // An isBidir of 2 hits every living target wherever it stands, 0 only those in front, and
        // other values both sides within range.
        if (seg->isBidir != 2) {
            const float dx = t->getPositionX() - getPositionX();
            const float dy = t->getPositionY() - getPositionY();
            // This caps the vertical reach at 30 whatever the record says: an attackHeight of 50
            // still misses a target 40 away, while one of 20 narrows the reach to 20.
            if (std::fabs(dy) > 30) continue;
            if (seg->isBidir == 0 && dx * static_cast<float>(orientation) < 0) continue;
            if (std::fabs(dy) > seg->attackHeight || std::fabs(dx) > seg->attackRange) continue;
        }
        hits.pushBack(t);
    }
    // A hit may come back on the striker and kill it, and the loop and the shake still need this
    // object.
    engine::RefPtr<Model> keep(this);
    if (!hits.empty()) {
        // Worked out once for the whole strike, so a death partway through does not change the
        // attack value for the remaining targets.
        const int a = getAtk();
        for (Model* t : hits) {
            // Checked again because an earlier hit in this loop may have brought down others in
            // the list.
            if (t->hp <= 0) continue;
            t->hurt(a, this, seg);
            if (isHero() && Session::_instance) Session::_instance->addContHit();
        }
    }
    const Sys::Shake* shake = Sys::getInstance()->getShakeById(seg->shake);
    if (shake && Scene::_instance && (!shake->needHit || !hits.empty()))
        Scene::_instance->shake(seg->shake);
}

// ---- volleys -----------------------------------------------------------------------------

void Model::remoteAttack(float dt) {
    if (rangedOn) rangedAttack(dt);
    if (trackOn) trackAttack(dt);
    if (laserOn) laserAttack(dt);
}

namespace {

// The magnitude of the vertical scale is used, since the horizontal one carries the facing;
// rangedAttack applies the facing separately through orientation.
float launchScale(Model& m) {
    engine::Node* body = m.getBody();
    return std::fabs(body ? body->getScaleY() : m.modelScale);
}

}  // namespace

void Model::rangedAttack(float dt) {
    // Returning before the timer advances freezes the volley clock while the model is stunned.
    if (buffs[Sys::Buff::STUN] || !curSeg) return;
    rangedTimer += dt;
    if (rangedTimer < rangedInterval) return;
    // The overshoot is dropped: with an interval of 0.5 and a tick that reaches 0.52, the next
    // volley still needs a full 0.5.
    rangedTimer = 0;
    Sys::ActionSeg* seg = curSeg;
    applySelfBuff(seg);
    const float s = launchScale(*this);
    for (int attackId : seg->rangedAttack) {
        Sys::RemoteAttack* record = Sys::getInstance()->getRangedAttackById(attackId);
        if (!record || !sysModel) continue;
        engine::Node* parent = projectileParent();
        if (!parent) continue;
        // An offsetx of 40 at scale 1.5 becomes -60 when facing LEFT, and 60 when facing RIGHT.
        const engine::Vec2 offset(static_cast<float>(record->offsetx * orientation) * s,
                                  static_cast<float>(record->offsety) * s);
        RangedAttack* shot = RangedAttack::create(seg, record);
        if (!shot) continue;
        parent->addChild(shot, Scene::_instance ? 3 : 999);
        // With delivery 0 the offset goes into the starting point; otherwise the shot starts from
        // the model's position and receives the offset separately.
        if (record->delivery == 0)
            shot->start(this, getPosition() + offset, orientation, engine::Vec2());
        else
            shot->start(this, getPosition(), orientation, offset);
    }
}

void Model::trackAttack(float dt) {
    if (buffs[Sys::Buff::STUN] || !curSeg) return;
    trackTimer += dt;
    if (trackTimer < trackInterval) return;
    trackTimer = 0;
    Sys::ActionSeg* seg = curSeg;
    const std::size_t n = seg->trackAttack.size();
    engine::RetainList<Model> chosen;
    if (!((isHero() || asArtifact()) && inShowMode())) {
        const std::vector<Model*>& targets = getTargets();
        // Each round picks the nearest living target not chosen yet, so the list runs from nearest
        // to farthest and holds at most one entry per missile.
        for (std::size_t round = 0; round < n; ++round) {
            Model* best = nullptr;
            float bestDistance = 0;
            for (Model* t : targets) {
                if (t->hp <= 0 || chosen.contains(t)) continue;
                const float d = t->getPosition().distance(getPosition());
                if (!best || d < bestDistance) {
                    best = t;
                    bestDistance = d;
                }
            }
            if (!best) break;
            chosen.pushBack(best);
        }
    }
    const float s = launchScale(*this);
    std::size_t k = 0;
    for (int attackId : seg->trackAttack) {
        Sys::RemoteAttack* record = Sys::getInstance()->getRangedAttackById(attackId);
        if (!record || !sysModel) continue;
        // Counts only usable records, so a missing one leaves no gap in the sharing out of
        // targets.
        const std::size_t index = k++;
        engine::Node* parent = projectileParent();
        if (!parent) continue;
        const engine::Vec2 offset(static_cast<float>(record->offsetx) * s,
                                  static_cast<float>(record->offsety) * s);
        TrackAttack* missile = TrackAttack::create(seg, record);
        if (!missile) continue;
        // Missiles go round the chosen targets in turn: five missiles and two targets give 0, 1,
        // 0, 1, 0. With nothing chosen, as in show mode, the missile gets no target.
        missile->setTarget(chosen.empty() ? nullptr : chosen.at(index % chosen.size()));
        parent->addChild(missile, Scene::_instance ? 3 : 999);
        if (record->delivery == 0)
            missile->start(this, getPosition(), offset, record->angle, engine::Vec2());
        else
            missile->start(this, getPosition(), engine::Vec2(), record->angle, offset);
    }
}

void Model::laserAttack(float dt) {
    laserTimer += dt;
}

void Model::startRangedAttack(float period, float delay) {
    rangedInterval = period;
    // The timer starts full, so the first volley goes out on the first remoteAttack call after the
    // flag is set instead of one period later. startTrackAttack does the same.
    rangedTimer = period;
    if (delay <= 0) {
        rangedOn = true;
        return;
    }
    // The wait runs on the model, so stopAndRecover cancels a volley that has not begun.
    runAction(engine::Sequence::create(engine::Wait::create(delay),
                                       engine::Call::create([this] { rangedOn = true; })));
}

void Model::startTrackAttack(float period, float delay) {
    trackInterval = period;
    trackTimer = period;
    if (delay <= 0) {
        trackOn = true;
        return;
    }
    runAction(engine::Sequence::create(engine::Wait::create(delay),
                                       engine::Call::create([this] { trackOn = true; })));
}

void Model::startLaserAttack(float period, float delay) {
    laserInterval = period;
    Sys::ActionSeg* seg = curSeg;
    auto begin = [this, seg, period] {
        // Beams belong to the segment that asked for them; if another has taken over by the time
        // the delay ends, nothing is fired.
        if (!seg || curSeg != seg) return;
        const float s = launchScale(*this);
        for (int attackId : seg->laserAttack) {
            Sys::RemoteAttack* record = Sys::getInstance()->getRangedAttackById(attackId);
            if (!record) continue;
            LaserAttack* beam = LaserAttack::create(seg, record);
            if (!beam) continue;
            // Unlike shots and missiles, a beam is a child of the model and moves with it; lasers
            // keeps it as well so that stopRangedAttack can find it.
            addChild(beam, 3);
            lasers.pushBack(beam);
            beam->start(this,
                        engine::Vec2(static_cast<float>(record->offsetx) * s,
                                     static_cast<float>(record->offsety) * s),
                        record->angle, period);
        }
    };
    if (delay <= 0) {
        begin();
        return;
    }
    runAction(engine::Sequence::create(engine::Wait::create(delay), engine::Call::create(begin)));
}

void Model::stopRangedAttack() {
    rangedOn = false;
    trackOn = false;
    rangedTimer = 0;
    trackTimer = 0;
    // The beams hold their shooter; dropping them here breaks the cycle.
    engine::RetainList<LaserAttack> beams = lasers;
    lasers.clear();
    for (LaserAttack* beam : beams) beam->removeFromParent();
}

}  // namespace game

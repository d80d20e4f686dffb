// The battle's controls and head-up display: bars, hit feedback, skill buttons with their
// charges and cool-downs, the pause button, pick-up effects, drag steering and keys.

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/NodePause.h"
#include "common/ResCSB.h"
#include "common/Shake.h"
#include "engine/app/Runtime.h"
#include "engine/event/Touch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/BattleWindows.h"
#include "game/Hero.h"
#include "game/Monster.h"
#include "game/Scene.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"

namespace game {

namespace {

using engine::ui::TouchEventType;

const engine::Color3B kPressed{150, 150, 150};
const engine::Color3B kNormal{255, 255, 255};

// Looks at the direct children before descending, so a match on this level wins over a deeper one
// under an earlier sibling. A null root gives null, which lets callers pass on the result of a
// failed lookup unchecked.
engine::Node* findNode(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (engine::Node* child = root->getChildByName(name)) return child;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findNode(child, name)) return found;
    return nullptr;
}

// A ratio for a bar: 0 when the maximum is not positive, never outside 0 ... 1.
float barRatio(int hp, int maxHp) {
    if (maxHp <= 0) return 0;
    // Both operands are converted first, because an integer division would turn 45 of 100 into 0
    // instead of 0.45.
    return std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.0f, 1.0f);
}

// Accepts either kind of label, since the layout decides which one a name refers to. A null node
// fails both casts and nothing happens, so callers pass the result of getChildByName directly.
void setText(engine::Node* node, const std::string& text) {
    if (auto* bitmap = dynamic_cast<engine::ui::BitmapText*>(node))
        bitmap->setString(text);
    else if (auto* plain = dynamic_cast<engine::ui::Text*>(node))
        plain->setString(text);
}

// Reaches the node and its direct children only; grandchildren keep their colour. The node must
// not be null.
void tint(engine::Node* node, const engine::Color3B& color) {
    node->setColor(color);
    for (engine::Node* child : node->getChildren()) child->setColor(color);
}

// Shows the pressed state for as long as the finger is over the button. Touch types other than
// Began and Moved restore the normal colour.
void feedback(engine::ui::Widget* button, TouchEventType type) {
    switch (type) {
        case TouchEventType::Began:
            tint(button, kPressed);
            break;
        case TouchEventType::Moved: {
            // The touch is brought into the button's own space, so the test against 0 and the
            // content size holds wherever the button sits and however it is scaled.
            const engine::Vec2 p = button->convertToNodeSpace(button->getTouchMovePosition());
            const engine::Size s = button->getContentSize();
            const bool inside = p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
            tint(button, inside ? kPressed : kNormal);
            break;
        }
        default:
            tint(button, kNormal);
            break;
    }
}

// Does nothing when the animation cannot be loaded or the parent is null, so a HUD node that was
// not found can be passed as the parent. The position is in the parent's space.
void playOnceAndRemove(engine::Node* parent, const std::string& file, const engine::Vec2& at) {
    ResCSB* res = Res::createWithCSB(file);
    if (!res || !parent) return;
    res->getNode()->setPosition(at);
    parent->addChild(res->getNode());
    res->playOnceThenRemove();
}

// How a pick-up is shown: the animation on the hero, the particle trail and the HUD node the trail
// flies to. A null effect makes gainProp apply the pick-up at once; a null trail or target leaves
// out the flight.
struct PropLook {
    const char* effect;
    const char* trail;
    const char* target;
};

PropLook propLook(int type) {
    switch (type) {
        case 1:
            return {"res/daoju/daoju_1_jiaxue.csb", "res/daoju/daoju_lizi/dju_jiaxue.plist",
                    "titleBase"};
        case 2:
            return {"res/daoju/daoju_2_qianghua.csb", nullptr, nullptr};
        case 3:
            return {"res/daoju/daoju_3_hong.csb", "res/daoju/daoju_lizi/dju_hong.plist",
                    "skill1_btn"};
        case 4:
            return {"res/daoju/daoju_4_lan.csb", "res/daoju/daoju_lizi/dju_lan.plist",
                    "skill2_btn"};
        case 5:
            return {"res/daoju/daoju_5_aoyi.csb", "res/daoju/daoju_lizi/dju_aoyi.plist",
                    "bigSkill_btn"};
        case 6:
            return {"res/daoju/daoju_6_baoxiang.csb", nullptr, nullptr};
        default:
            return {nullptr, nullptr, nullptr};
    }
}

}  // namespace

engine::Node* Scene::hudNode(const std::string& name) const {
    return findNode(hud, name);
}

// Builds the HUD and wires its buttons. It needs uiLayer and hero to exist already, while map may
// be null. Parts absent from the layout are skipped one by one, but without the layout itself
// nothing is set up.
void Scene::loadUI() {
    hud = engine::LayoutLoader::createNode("blazewingUI/fightUIScene.csb");
    if (!hud) return;
    uiLayer->addChild(hud, 1, "ui");
    heroHpBar = hudNode("hpTitle");
    if (auto* head = dynamic_cast<engine::Sprite*>(hudNode("headPic")))
        head->setTexture("blazewingUI/PopHeroHpTitle/hero_avatar_" + std::to_string(hero->id) +
                         ".png");
    // Fills the bar straight away, so it does not show the layout's placeholder size until the
    // first hit.
    updateHeroHp(hero->hp, hero->maxHp);

    bossHpBar = hudNode("bossHpTitle");
    // 310 is the full width, the same as updateBossHp gives for a ratio of 1: 276 + 34.
    if (bossHpBar) bossHpBar->setContentSize(engine::Size(310, 33));
    if (engine::Node* panel = hudNode("Com_bossHpTitle")) panel->setVisible(false);
    Sys* sys = Sys::getInstance();
    const Sys::Monster* boss = map ? sys->getMonsterById(map->bossId) : nullptr;
    if (auto* head = dynamic_cast<engine::Sprite*>(hudNode("bossHeadPic")))
        head->setTexture("blazewingUI/PopBossFrame/bossHead_" +
                         std::to_string(boss ? boss->model : 0) + ".png");

    engine::Node* group = hudNode("Com_operatieBtn");
    int n = 0;
    for (const Sys::Skill* skill : sys->getSkillListByHeroId(hero->id)) {
        // Skipped before the count goes up, so these skills use no button. Ids ending in 1, 4, 2,
        // 5, 3 in that order fill skill1_btn, skill2_btn and bigSkill_btn.
        if (skill->id % 10 == 4 || skill->id % 10 == 5) continue;
        ++n;
        // Three buttons at most.
        if (n > 3) break;
        const std::string name = n == 3 ? "bigSkill_btn" : "skill" + std::to_string(n) + "_btn";
        auto* button = dynamic_cast<engine::ui::Widget*>(findNode(group, name));
        if (!button) continue;
        // The tag carries the skill id to the touch handlers, and pressSkillButton uses it to
        // check that the button has a skill. It must stay in step with the key in skillButtons.
        button->setTag(skill->id);
        skillButtons.emplace(skill->id, button);
        // The third button gets its own handler because its skill plays a cut-in before it is
        // cast.
        if (n == 3)
            button->addTouchEventListener(
                [this, button](engine::Ref*, TouchEventType type) { onTouchBase(button, type); });
        else
            button->addTouchEventListener(
                [this, button](engine::Ref*, TouchEventType type) { onTouchSkill(button, type); });
        if (auto* pic = dynamic_cast<engine::Sprite*>(button->getChildByName("skillPic")))
            pic->setTexture("ui/fighingSkill/skill_" + std::to_string(skill->id) + ".png");
        if (engine::Node* count = button->getChildByName("fntTxt_countTime"))
            count->setVisible(false);
        if (engine::Node* mask = button->getChildByName("maskTitle")) mask->setVisible(false);
        // Runs after the mask and count are hidden, because it shows the mask again when the skill
        // has no charge.
        updateSkillCnt(n);
    }
    if (auto* pause = dynamic_cast<engine::ui::Widget*>(hudNode("stop_btn")))
        pause->addTouchEventListener(
            [this, pause](engine::Ref*, TouchEventType type) { onTouchPause(pause, type); });
    if (group) {
        const engine::Vec2 origin = engine::Runtime::getInstance()->getVisibleOrigin();
        group->setPositionX(group->getPositionX() - 2 * origin.x);
    }
    if (map && (map->id == 1001 || map->areaId == Sys::Map::TUTORIAL_AREA))
        BattleWindows::get().addGuide();
}

// Resizes the bar, writes the numbers and switches the low-health warning. Calling it repeatedly
// with the same values is harmless.
void Scene::updateHeroHp(int hp, int maxHp) {
    if (!heroHpBar) return;
    const float r = barRatio(hp, maxHp);
    // The 27 is the width left at zero health. Half health gives 0.5 * 280 + 27 = 167, full health
    // 307.
    heroHpBar->setContentSize(engine::Size(r * 280 + 27, 20));
    if (engine::Node* parent = heroHpBar->getParent())
        setText(parent->getChildByName("fntTxt_hp"),
                std::to_string(hp) + "/" + std::to_string(maxHp));
    engine::Node* panel = hudNode("Com_heroHpTitle");
    if (!panel) return;
    // At 30 of 100 the warning is on, at 34 of 100 it is removed. The name lookup stops a second
    // copy from being stacked on the first with each further hit.
    if (r <= 0.33f) {
        if (!panel->getChildByName("hpTitleWarning"))
            if (ResCSB* shine = Res::createWithCSB("blazewingUI/Ani_HpTitleWarningShine.csb")) {
                panel->addChild(shine->getNode(), 1, "hpTitleWarning");
                shine->playLoop();
            }
    } else {
        panel->removeChildByName("hpTitleWarning");
    }
}

void Scene::updateBossHp(int hp, int maxHp) {
    // Stored before the bar is checked, so the ratio stays current even when the layout has no
    // boss bar.
    bossBarRatio = barRatio(hp, maxHp);
    if (!bossHpBar) return;
    bossHpBar->setContentSize(engine::Size(bossBarRatio * 276 + 34, 33));
    if (engine::Node* parent = bossHpBar->getParent())
        setText(parent->getChildByName("fntTxt_hp"),
                std::to_string(hp) + "/" + std::to_string(maxHp));
}

// Monsters carry their own bar as a child, so only that is updated; a monster without one is left
// alone. The hero's health goes to the HUD, together with a screen flash and a shake.
void Scene::onHurtTarget(bool isHero, Model* target, int hp, int maxHp) {
    if (!target) return;
    if (!isHero) {
        if (auto* bar =
                dynamic_cast<engine::ui::LoadingBar*>(target->getChildByName("monsterHp"))) {
            const float percent = barRatio(hp, maxHp) * 100;
            bar->setPercent(percent);
            if (percent <= 0)
                if (engine::Node* bg = target->getChildByName("monsterHp_bg"))
                    bg->setVisible(false);
        }
        return;
    }
    updateHeroHp(hp, maxHp);
    if (engine::Node* warning = hudNode("warningRect")) {
        // A new hit restarts the flash from full opacity. Without the stop, two sequences would
        // change the opacity against each other. The sequence takes 1.5 seconds and ends faded
        // out.
        warning->stopAllActions();
        warning->setOpacity(255);
        warning->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f),
                                                    engine::FadeIn::create(0.5f),
                                                    engine::FadeOut::create(0.5f)));
    }
    if (engine::Node* body = hero->getChildByName("body"))
        body->runAction(Shake::create(0.6f, 20, 20));
}

// Redraws one button from the stored charges; type is 1 to 3 and other values are ignored. The big
// skill shows a number, the small ones up to three marks: with 2 charges rect_1 and rect_2 are
// visible, and with 5 all three are.
void Scene::updateSkillCnt(int type) {
    const char* names[] = {"skill1_btn", "skill2_btn", "bigSkill_btn"};
    if (type < 1 || type > 3) return;
    engine::Node* button = hudNode(names[type - 1]);
    if (!button) return;
    const int charges = UserData::getInstance()->getSkillCntByType(type);
    if (type == 3) {
        setText(button->getChildByName("txt_cnt"), std::to_string(charges));
    } else {
        for (int k = 1; k <= 3; ++k)
            if (engine::Node* mark = button->getChildByName("rect_" + std::to_string(k)))
                mark->setVisible(k <= charges);
    }
    engine::Node* count = button->getChildByName("fntTxt_countTime");
    auto* mask = dynamic_cast<engine::ui::LoadingBar*>(button->getChildByName("maskTitle"));
    // The count is hidden here even during a cool-down. If the skill still has charges,
    // checkSkillCD shows it and the mask again on its next pass.
    if (count) count->setVisible(false);
    if (mask) {
        const bool empty = !isFreeSkillLevel() && charges < 1;
        mask->setVisible(empty);
        if (empty) mask->setPercent(100);
    }
}

void Scene::onTouchSkill(engine::ui::Widget* button, TouchEventType type) {
    if (hero->hp < 1 || finishState >= 1 || pauseCount >= 1) return;
    // A skill already running blocks the button unless its id ends in 4; that kind may be
    // interrupted by a new cast.
    if (hero->curSkill && hero->curSkill->id % 10 != 4) return;
    const int skillId = button->getTag();
    const int skillType = skillId % 10;
    UserData* user = UserData::getInstance();
    // Tested ahead of the feedback, so a button without charges does not even darken. On levels
    // with free skills the stored charges are neither read nor spent.
    if (!isFreeSkillLevel() && user->getSkillCntByType(skillType) < 1) return;
    feedback(button, type);
    if (type != TouchEventType::Ended) return;
    // The charge is taken on release only, and a failed deduction cancels the cast. It has to come
    // before execSkill, or a skill could run unpaid.
    if (!isFreeSkillLevel() && !user->subSkillCntByType(skillType, 1)) return;
    hero->removeChildByName("propEffect_2");
    hero->execSkill(skillId);
}

// Casts the big skill in two stages: spend the charge, freeze the actors and play the hero's
// cut-in, then undo all that and execute the skill. Touch types other than Ended are ignored,
// which is why pressSkillButton sends just that one.
void Scene::onTouchBase(engine::ui::Widget* button, TouchEventType type) {
    if (type != TouchEventType::Ended || finishState >= 1 || pauseCount >= 1) return;
    if (!isFreeSkillLevel() && !UserData::getInstance()->subSkillCntByType(3, 1)) return;
    hero->removeChildByName("propEffect_2");
    // While this hold is open, the skill buttons and drag steering return early, so a second cast
    // cannot start during the cut-in.
    pauseCount += 1;
    pauseNode(actorLayer);
    engine::ColorLayer* mask = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 200});
    mask->setScale(2.0f);
    bgLayer->addChild(mask, 999, "mask");
    uiLayer->setVisible(false);
    hero->setVisible(false);
    ResCSB* cut =
        Res::createWithCSB("blazewingUI/Ani_HeroSkill_" + std::to_string(hero->id) + ".csb");
    // Stays 0 when the cut-in cannot be loaded; the callback then follows without a wait and the
    // skill is still cast.
    float d = 0;
    // The callback captures this counted reference, so the node is still valid when it is removed,
    // even if something else detached it meanwhile.
    engine::RefPtr<engine::Node> cutNode;
    if (cut) {
        cutNode = cut->getNode();
        effectsLayer->addChild(cutNode.get());
        d = cut->playOnce();
    }
    SoundMgr::playSound("aoyi3");
    const int skillId = button->getTag();
    // Runs on the scene and not on actorLayer, which has just been paused and could not be relied
    // on to end its own pause.
    runAction(engine::Sequence::create(engine::Wait::create(d),
                                       engine::Call::create([this, cutNode, skillId] {
                                           uiLayer->setVisible(true);
                                           hero->setVisible(true);
                                           releaseHold();
                                           resumeNode(actorLayer);
                                           if (cutNode) cutNode->removeFromParent();
                                           skillInProgress = true;
                                           hero->execSkill(skillId);
                                       })));
}

void Scene::onTouchPause(engine::ui::Widget* button, TouchEventType type) {
    feedback(button, type);
    if (type != TouchEventType::Ended) return;
    // One more hold, not a reset: a hold already open keeps its own release.
    pauseCount += 1;
    spawnNode->pause();
    BattleWindows::get().showSetting(BATTLE);
}

// Starts a cool-down for a skill that has a button; other ids are ignored. The button is disabled
// here, and checkSkillCD counts down and enables it again.
void Scene::setSkillCD(int skillId, int seconds) {
    auto it = skillButtons.find(skillId);
    if (it == skillButtons.end()) return;
    engine::ui::Widget* button = it->second;
    button->setTouchEnabled(false);
    SkillCD* cd = SkillCD::create();
    cd->skillId = skillId;
    cd->remaining = static_cast<float>(seconds);
    cd->button = button;
    cd->mask = dynamic_cast<engine::ui::LoadingBar*>(button->getChildByName("maskTitle"));
    cd->countText = button->getChildByName("fntTxt_countTime");
    if (cd->mask) cd->mask->setVisible(true);
    if (cd->countText) cd->countText->setVisible(true);
    // The entry is both a child of the scene and an element of skillCDs. checkSkillCD drops the
    // two together, so any other code that removes one must remove the other.
    addChild(cd);
    skillCDs.push_back(cd);
}

// Advances each running cool-down by dt seconds and picks one of three states: no charges left,
// still waiting, or finished.
void Scene::checkSkillCD(float dt) {
    Sys* sys = Sys::getInstance();
    UserData* user = UserData::getInstance();
    for (auto it = skillCDs.begin(); it != skillCDs.end();) {
        SkillCD* cd = *it;
        cd->remaining -= dt;
        bool done = false;
        // Without charges the countdown is hidden and the button enabled, since the touch handlers
        // refuse the cast themselves. The time keeps running and the entry stays until it is used
        // up, so a charge gained midway brings back the remaining wait.
        if (!isFreeSkillLevel() && user->getSkillCntByType(cd->skillId % 10) < 1) {
            if (cd->countText) cd->countText->setVisible(false);
            cd->button->setTouchEnabled(true);
            done = cd->remaining <= 0;
        } else if (cd->remaining > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(cd->remaining));
            if (cd->countText) {
                setText(cd->countText, text);
                cd->countText->setVisible(true);
            }
            const Sys::Skill* skill = sys->getSkillById(cd->skillId);
            if (cd->mask) {
                // The mask shows the share still to wait: 2 of 8 seconds gives 25 percent. With no
                // usable cdTime the total is 1, so the clamp holds the mask at 100 until the last
                // second.
                const float total =
                    skill && skill->cdTime > 0 ? static_cast<float>(skill->cdTime) : 1;
                cd->mask->setPercent(std::clamp(cd->remaining / total, 0.0f, 1.0f) * 100);
                cd->mask->setVisible(true);
            }
            cd->button->setTouchEnabled(false);
        } else {
            if (cd->mask) cd->mask->setVisible(false);
            if (cd->countText) cd->countText->setVisible(false);
            cd->button->setTouchEnabled(true);
            done = true;
        }
        if (done) {
            cd->removeFromParent();
            // erase returns the following element, so the iterator is advanced only in the other
            // branch; doing both would skip an entry.
            it = skillCDs.erase(it);
        } else {
            ++it;
        }
    }
}

// Plays the pick-up on the hero and delays its benefit until the animation raises "attack" and any
// trail has landed. addPropAction then applies it.
void Scene::gainProp(int propType) {
    const PropLook look = propLook(propType);
    // Applied at once and independent of the artwork; addPropAction has no case for type 2.
    if (propType == 2) hero->enhancebBuff();
    ResCSB* effect = look.effect ? Res::createWithCSB(look.effect) : nullptr;
    if (!effect) {
        addPropAction(propType);
        return;
    }
    // This effect loops until removed, so the earlier one must go first or they would pile up.
    // Casting a skill removes it by the same name.
    if (propType == 2) hero->removeChildByName("propEffect_2");
    engine::Node* node = effect->getNode();
    node->setTag(propType);
    hero->addChild(node, 5, propType == 2 ? "propEffect_2" : "propEffect");
    // Read now and not at the event, so the trail starts where the hero stood at the pick-up.
    const engine::Vec2 from = hero->getPosition();
    engine::Node* target = look.target ? hudNode(look.target) : nullptr;
    const std::string trail = look.trail ? look.trail : "";
    // The callbacks run later and use the scene, so they hold a reference that keeps it alive
    // until then.
    engine::RefPtr<Scene> keep(this);
    effect->getAction()->setFrameEventCallback([keep, propType, from, target,
                                                trail](const engine::TimelineEvent& event) {
        if (event.name != "attack") return;
        Scene* scene = keep.get();
        engine::ParticleEmitter* particles =
            trail.empty() ? nullptr : engine::ParticleEmitter::create(trail);
        // With no trail or nowhere to fly to, the benefit is given immediately instead of being
        // lost.
        if (!particles || !target) {
            scene->addPropAction(propType);
            return;
        }
        particles->setPosition(from);
        particles->setScale(2.0f);
        scene->uiLayer->addChild(particles, 5);
        // The target's position is relative to its parent, while the particles live in uiLayer, so
        // it is converted through world space.
        const engine::Vec2 to = scene->uiLayer->convertToNodeSpace(
            target->getParent() ? target->getParent()->convertToWorldSpace(target->getPosition())
                                : target->getPosition());
        // The order matters: the flight takes one second, the benefit comes on arrival, and the
        // emitter removes itself last.
        particles->runAction(engine::Sequence::create(
            engine::MoveTo::create(1.0f, to),
            engine::Call::create([keep, propType] { keep->addPropAction(propType); }),
            engine::RemoveSelf::create()));
    });
    if (propType == 2) {
        effect->playRangeOnce("start", [effect] { effect->playRangeLoop("root"); });
    } else {
        effect->playOnceThenRemove();
    }
}

// Gives the actual benefit of a pick-up. Types 3, 4 and 5 add one charge to skill types 1, 2 and
// 3; types without a case do nothing.
void Scene::addPropAction(int propType) {
    UserData* user = UserData::getInstance();
    auto shineOn = [this](const char* name) {
        engine::Node* button = hudNode(name);
        if (!button) return;
        const engine::Size s = button->getContentSize();
        playOnceAndRemove(button, "blazewingUI/Ani_addSkillShine.csb",
                          engine::Vec2(s.width * 0.5f, s.height * 0.5f));
    };
    switch (propType) {
        case 1:
            hero->heal(0.3f);
            playOnceAndRemove(hudNode("Com_heroHpTitle"), "blazewingUI/Ani_HpTitleShine.csb",
                              engine::Vec2());
            break;
        case 3:
            user->addSkillCntByType(1, 1);
            shineOn("skill1_btn");
            break;
        case 4:
            user->addSkillCntByType(2, 1);
            shineOn("skill2_btn");
            break;
        case 5:
            user->addSkillCntByType(3, 1);
            break;
        case 6:
            // The battle stands still while the box is open; the callback handed to the window
            // resumes it.
            pauseScene();
            BattleWindows::get().showBattlegroundBox(map ? map->dropGold : 0, map ? map->dropGiftId : 0,
                                              [this] { resumeScene(); });
            break;
        default:
            break;
    }
}

void Scene::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (finishState >= 1 || pauseCount >= 1 || hero->fullScreenStrike || touches.empty()) return;
    engine::Touch* touch = touches.front();
    // Moves by the finger's displacement, not to its position: a drag from x 300 to 312 shifts the
    // hero by 12, so touching far away causes no jump. Only the first touch steers.
    hero->move(touch->getLocation() - touch->getPreviousLocation());
}

void Scene::onKeyReleased(engine::KeyCode code) {
    if (static_cast<int>(code) == 77)
        pauseGame();
    else if (static_cast<int>(code) == 78)
        resumeGame();
}

}  // namespace game

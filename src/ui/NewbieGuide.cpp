/*
 * Draws the tutorial step that UserData's counter names, and moves that counter on. addGuide()
 * hangs the single instance on the pop-up layer; showGuide() asks getTarget() for the node to
 * frame, builds the dimmed layer with its hole, then adds hand and talk. In battle, events go to
 * checkNewGuide(), which calls advance() to redraw on the same instance, whereas nextGuide() swaps
 * in a fresh one. The counter decides everything, so it must be moved before a redraw.
 */
#include "ui/NewbieGuide.h"

#include <cstdint>

#include "common/ListenerRecorder.h"
#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/event/Touch.h"
#include "engine/scene/ClipNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/GameEvents.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "player/UserData.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"

namespace {

using Kind = NewbieGuide::TargetKind;
using Flag = NewbieGuide::Flag;

constexpr int kBattleUi = 2;
constexpr int kHub = 3;
constexpr int kMap = 4;
constexpr int kHeroPrepare = 10;
constexpr int kBadge = 9;
// Side of the hole that is drawn, whatever the target's size. Touches are tested against hole_,
// which takes the target's own size.
constexpr float kHoleSide = 300;
constexpr float kFirstStepDelay = 2.5f;
// The hand hangs below its fingertip; closer than this to the bottom of the screen it would
// hang off it, so it is mirrored to reach down from above the target instead.
constexpr float kHandBelowTarget = 122;

engine::EventHub* hub() {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    return runtime ? runtime->getEventHub() : nullptr;
}

// Path to the touch area of card n: card(2) goes through "Scene", "cardNode_2", that node's first
// child, then "touchLayout".
std::vector<std::string> card(int n) {
    return {"Scene", "cardNode_" + std::to_string(n), "*", "touchLayout"};
}

}  // namespace

// Holds no reference, so it must be cleared when the guide goes: the destructor and removeGuide()
// both do so.
NewbieGuide* NewbieGuide::_instance = nullptr;

// Rows are found by exact counter value. The last two columns are blockOutside and showHand. Keep
// carries over what an earlier step set on the same instance; a fresh instance starts with both
// on. So 2040 on a fresh instance blocks nothing but still shows the hand, while 1020 to 1050
// switch the hand off and 1060 has to switch it on again.
const std::vector<NewbieGuide::Step>& NewbieGuide::steps() {
    static const std::vector<Step> table = {
        {1010, kBattleUi, Kind::Hero, {}, Flag::Off, Flag::Keep},
        {1020, kBattleUi, Kind::WholeLayer, {}, Flag::Off, Flag::Off},
        {1030, kBattleUi, Kind::WholeLayer, {}, Flag::Off, Flag::Off},
        {1040, kBattleUi, Kind::WholeLayer, {}, Flag::Off, Flag::Off},
        {1050, kBattleUi, Kind::WholeLayer, {}, Flag::Off, Flag::Off},
        {1060,
         kBattleUi,
         Kind::Path,
         {"ui", "Com_operatieBtn", "bigSkill_btn"},
         Flag::Off,
         Flag::On},
        {1070, kBattleUi, Kind::WholeLayer, {}, Flag::Off, Flag::Off},
        {2010, kHub, Kind::Find, {"btn_enter"}, Flag::Keep, Flag::Keep},
        {2020, kHub, Kind::Find, {"btn_enter"}, Flag::Keep, Flag::Keep},
        {2030, kMap, Kind::Path, card(1), Flag::Keep, Flag::Keep},
        {2040, kHeroPrepare, Kind::Find, {"fight_btn"}, Flag::Off, Flag::Keep},
        {2050, 0, Kind::WholeLayer, {}, Flag::Off, Flag::Off},
        {2060, kBattleUi, Kind::Path, {"ui", "Com_operatieBtn", "skill2_btn"}, Flag::Off, Flag::On},
        {2070, 0, Kind::WholeLayer, {}, Flag::Off, Flag::Off},
        {3010, kMap, Kind::Path, card(2), Flag::Off, Flag::Keep},
        {3020, kHeroPrepare, Kind::Find, {"levelUp_btn"}, Flag::Keep, Flag::Keep},
        {3030,
         kHeroPrepare,
         Kind::Path,
         {"Scene", "FileNode_3", "itemInfo1", "btn_use"},
         Flag::Keep,
         Flag::Keep},
        {3040, kHeroPrepare, Kind::Find, {"fight_btn"}, Flag::Off, Flag::Keep},
        {4010, kMap, Kind::Path, {"Scene", "back_btn"}, Flag::Keep, Flag::Keep},
        {4020, kHub, Kind::Find, {"btn_heXin"}, Flag::Keep, Flag::Keep},
        {4030, kBadge, Kind::Find, {"unlock_btn"}, Flag::Keep, Flag::Keep},
        {4040, kBadge, Kind::Find, {"buy_btn"}, Flag::Keep, Flag::Keep},
        {4050, kBadge, Kind::Find, {"back_btn"}, Flag::Off, Flag::Keep},
        {4060, kHub, Kind::Find, {"btn_enter"}, Flag::Off, Flag::Keep},
        {4070, kMap, Kind::Path, card(3), Flag::Off, Flag::Keep},
    };
    return table;
}

// Null for a counter value without a row, which getTarget() takes as nothing to show. The pointer
// goes into the static table and stays valid.
const NewbieGuide::Step* NewbieGuide::findStep(int step) {
    for (const Step& s : steps())
        if (s.step == step) return &s;
    return nullptr;
}

NewbieGuide* NewbieGuide::getInstance() {
    // Unless something retains it, as addGuide() does by attaching it to the layer, the new
    // instance dies when the autorelease pool drains, and its destructor resets _instance.
    if (!_instance) _instance = engine::makeAutoreleased<NewbieGuide>();
    return _instance;
}

bool NewbieGuide::init() {
    if (!BaseUI::init()) return false;
    events::listen(this, events::kSpawnMonster, [this](int wave) {
        lastWave_ = wave;
        checkNewGuide({1, lastWave_});
    });
    events::listen(this, events::kEatProps, [this](int type) { checkNewGuide({2, type}); });
    events::listen(this, events::kHeroSkillEnd, [this](const Sys::Skill* skill) {
        if (!skill) return;
        // Only the last digit of the id counts: 103 and 104 trigger, 101 does not.
        const int last = skill->id % 10;
        if (last == 3 || last == 4) checkNewGuide({3, last});
    });
    events::listen(this, events::kBossAppear, [this] { checkNewGuide({4, 0}); });
    // Sets up a battle already under way without waiting for a spawn event. lastWave_ is still 0,
    // so this takes the opening-wave branch; outside a battle checkNewGuide() returns at once.
    checkNewGuide({1, 0});
    return true;
}

NewbieGuide::~NewbieGuide() {
    ListenerRecorder::getInstance()->remove(this);
    // A replaced guide lives on until the end of the frame, when _instance may already point to
    // its successor, so only its own pointer is cleared.
    if (_instance == this) _instance = nullptr;
}

void NewbieGuide::addGuide() {
    // The guide being re-added may be the one held as "guide": keep it alive across its own
    // removal.
    engine::RefPtr<NewbieGuide> keep(this);
    engine::Node* layer = PublicPopWin::Publiclayer;
    if (!layer) return;
    if (engine::Node* old = layer->getChildByName("guide")) {
        old->retain();
        old->autorelease();
        // Cleanup would stop the guide's own timers, such as firstStepDelay, so it is skipped when
        // the guide is only re-adding itself.
        old->removeFromParentAndCleanup(old != this);
    }
    // The previous guide is already off the layer here, so a step with no target on this screen
    // leaves no guide showing.
    if (!getTarget()) return;
    showGuide();
    layer->addChild(this, 99, "guide");
}

void NewbieGuide::nextGuide(int kind) {
    UserData::getInstance()->addNewbieGuideCnt(kind);
    // `this` is done once removed; the next step belongs to a fresh instance.
    removeGuide([] { NewbieGuide::getInstance()->addGuide(); });
}

void NewbieGuide::removeGuide(std::function<void()> done) {
    if (engine::Node* layer = PublicPopWin::Publiclayer)
        if (engine::Node* old = layer->getChildByName("guide")) {
            // Freed at the end of the frame, not under the handler that asked for this.
            old->retain();
            old->autorelease();
            // Cleared before `done` runs, because the old object is still alive then and
            // getInstance() would hand it out again. nextGuide() depends on this to get a new one.
            if (old == _instance) _instance = nullptr;
            old->removeFromParentAndCleanup(true);
        }
    // Runs even when there was no layer or no guide to take away, so nextGuide() still goes on.
    if (done) done();
}

void NewbieGuide::applyFlags(const Step& step) {
    if (step.blockOutside != Flag::Keep) blockOutside_ = step.blockOutside == Flag::On;
    if (step.showHand != Flag::Keep) showHand_ = step.showHand == Flag::On;
}

// Looks up the row for the counter, checks that it belongs to this screen, then finds the node by
// the row's kind. The step's flags are applied only once a target is accepted, so a failed lookup
// leaves blockOutside_ and showHand_ as they were. Calling it twice for the same step, as
// addGuide() and showGuide() do, gives the same flags.
engine::Node* NewbieGuide::getTarget() {
    const int count = UserData::getInstance()->getNewbieGuideCnt();
    engine::log("NewbieGuideCnt %i", count);
    engine::Node* layer = PublicPopWin::Publiclayer;
    const Step* step = findStep(count);
    if (!layer || !step) return nullptr;
    if (step->screenTag != 0 && step->screenTag != layer->getTag()) return nullptr;
    engine::Node* target = nullptr;
    switch (step->kind) {
        case Kind::Hero: {
            game::Scene* battle = game::Scene::getInstance();
            target = battle ? battle->hero : nullptr;
            break;
        }
        case Kind::WholeLayer:
            target = layer;
            break;
        case Kind::Path:
            target = layer;
            // One level per name. A missing name or a childless node under "*" makes target null,
            // which ends the walk and shows nothing.
            for (const std::string& name : step->names) {
                if (!target) break;
                if (name == "*")
                    target =
                        target->getChildren().empty() ? nullptr : target->getChildren().front();
                else
                    target = target->getChildByName(name);
            }
            break;
        case Kind::Find:
            target = BaseUI::seekNodeByName(layer, step->names.front());
            break;
    }
    if (!target) return nullptr;
    // Named targets come from layouts, which tag every node the tutorial frames; an untagged
    // one is a content fault, and framing it could point at the wrong node.
    if ((step->kind == Kind::Path || step->kind == Kind::Find) && target->getTag() == 0) {
        engine::log("NewbieGuide: step %i target \"%s\" has tag 0; nothing shown", count,
                    target->getName().c_str());
        return nullptr;
    }
    applyFlags(*step);
    return target;
}

void NewbieGuide::showGuide() {
    engine::Node* target = getTarget();
    // Without a target, whatever is on screen stays as it is.
    if (!target) return;
    if (clipper_) {
        // The clipping node holds the layer whose listener may be running right now.
        clipper_->retain();
        clipper_->autorelease();
        clipper_->removeFromParentAndCleanup(true);
        clipper_ = nullptr;
    }
    engine::ColorLayer* dim = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 152});
    // Made invisible rather than left out: the touch listener hangs on this layer, and
    // TouchBegan() must still run for steps that a touch moves on.
    if (!blockOutside_) dim->setOpacity(0);
    engine::TouchOneByOneListener* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch) { return TouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch) { TouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch) { TouchEnded(touch); };
    if (engine::EventHub* h = hub()) h->addListener(listener, dim);

    clipper_ = engine::ClipNode::create();
    // Inverted, the clipper draws its children everywhere except over the stencil, so the square
    // added below becomes the hole.
    clipper_->setInverted(true);
    clipper_->setName("clipper");
    clipper_->addChild(dim);
    engine::Node* stencil = engine::Node::create();
    clipper_->addChild(stencil);
    clipper_->setStencil(stencil);
    addChild(clipper_);

    targetSize_ = target->getContentSize();
    // Uses the middle of the target's content, so its anchor point does not matter, and goes
    // through world space because target and guide have different parents. A 120 by 80 target
    // centred at (400, 300) gives a hole from (340, 260) to (460, 340).
    targetCentre_ = convertToNodeSpace(
        target->convertToWorldSpace(engine::Vec2(targetSize_.width / 2, targetSize_.height / 2)));
    hole_ = engine::Rect(targetCentre_.x - targetSize_.width / 2,
                         targetCentre_.y - targetSize_.height / 2, targetSize_.width,
                         targetSize_.height);
    engine::Sprite* square = engine::Sprite::createPlain(engine::Size(kHoleSide, kHoleSide));
    square->setPosition(targetCentre_);
    stencil->addChild(square);

    // The frame is a child of the guide, not of clipper_, so rebuilding the clipper does not
    // remove it. Taking it away first prevents a second copy and clears it for steps that do not
    // block.
    removeChildByName("cliper");
    if (blockOutside_)
        if (engine::Sprite* frame = engine::Sprite::create("ui/newbieGuide/cliper.png")) {
            frame->setPosition(targetCentre_);
            addChild(frame, 2, "cliper");
        }
    // Both calls need the work above: the hand is placed from targetCentre_ and the talk bubble is
    // added to the new clipper_.
    showGuideTip();
    showTalk();
}

void NewbieGuide::showGuideTip() {
    // Comes before the showHand_ check so that a step without a hand also removes the last step's.
    removeChildByName("guidetip");
    if (!showHand_) return;
    const bool firstStep = UserData::getInstance()->getNewbieGuideCnt() == 1010;
    ResCSB* hand =
        Res::createWithCSB(firstStep ? "blazewingUI/Ani_guild1.csb" : "blazewingUI/Ani_guild2.csb");
    if (!hand) return;
    const engine::Size visible = engine::Runtime::getInstance()->getVisibleSize();
    if (firstStep) {
        hand->getNode()->setPosition(engine::Vec2(visible.width, 0));
    } else if (convertToWorldSpace(targetCentre_).y < kHandBelowTarget) {
        hand->getNode()->setPosition(
            engine::Vec2(targetCentre_.x + 100, targetCentre_.y + kHandBelowTarget));
        hand->getNode()->setScaleY(-1);
    } else {
        hand->getNode()->setPosition(
            engine::Vec2(targetCentre_.x + 100, targetCentre_.y - kHandBelowTarget));
    }
    hand->playLoop();
    addChild(hand->getNode(), 2, "guidetip");
}

// Battle steps (below 2010, and 2050 to 2070) share one box at the top of the screen; other steps
// get a bubble at the record's own position. A counter without a record changes nothing.
void NewbieGuide::showTalk() {
    const int count = UserData::getInstance()->getNewbieGuideCnt();
    const Sys::NewbieGuide* record = Sys::getInstance()->getNewbieGuideById(count);
    if (!record) return;
    talkPos_ =
        engine::Vec2(static_cast<float>(record->talkPosX), static_cast<float>(record->talkPosY));
    const engine::Size visible = engine::Runtime::getInstance()->getVisibleSize();
    const bool battleStep = count < 2010 || (count >= 2050 && count <= 2070);
    if (battleStep) {
        // Built once and kept: it is a child of the guide, so it survives the clipper being
        // rebuilt, and later battle steps only change its text and visibility.
        if (!talkNode_) {
            ResCSB* box = Res::createWithCSB("blazewingUI/Ani_guildTips.csb");
            if (!box) return;
            talkNode_ = box->getNode();
            talkNode_->setPosition(engine::Vec2(visible.width / 2, visible.height));
            addChild(talkNode_, 3, "guildTalk");
            if (auto* skip =
                    dynamic_cast<engine::ui::Widget*>(seekNodeByName(talkNode_, "skip_btn")))
                skip->addTouchEventListener([](engine::Ref*, engine::ui::TouchEventType type) {
                    if (type != engine::ui::TouchEventType::Ended) return;
                    UserData* user = UserData::getInstance();
                    user->addNewbieGuideCnt(1);
                    user->removeTrialHero();
                    SceneLoader::loadScene(MAIN, engine::Value());
                });
        }
        if (engine::Node* skip = seekNodeByName(talkNode_, "skip_btn"))
            skip->setVisible(count < 2050);
        if (engine::Node* words = seekNodeByName(talkNode_, "txt_tips")) {
            if (auto* text = dynamic_cast<engine::ui::Text*>(words)) text->setString(record->text);
        }
        if (engine::Node* box = seekNodeByName(talkNode_, "guildTips"))
            box->setVisible(!record->text.empty());
        return;
    }
    if (record->text.empty() || !clipper_) return;
    engine::Sprite* bubble = engine::Sprite::create("ui/newbieGuide/guide_bg.png");
    if (!bubble) return;
    bubble->setPosition(talkPos_);
    // As a child of clipper_ the bubble goes away with it on the next showGuide(), so it needs no
    // removal by name.
    clipper_->addChild(bubble, 0, "guide_bg");
    const engine::Size bubbleSize = bubble->getContentSize();
    if (engine::Sprite* portrait = engine::Sprite::create("ui/roleImage/wizo.png")) {
        portrait->setPosition(engine::Vec2(-20, bubbleSize.height / 2 + 20));
        portrait->setScale(0.68f);
        bubble->addChild(portrait, 0, "rolePic");
    }
    if (engine::Label* name = engine::Label::createWithBMFont("ui/font/hkhb.fnt", record->name)) {
        name->setColor(engine::Color3B{228, 121, 25});
        name->enableShadow(engine::Color4B{81, 25, 25, 255}, engine::Vec2(0, -2));
        // Name and text start right of the portrait; the text runs down from under the name.
        name->setAnchorPoint(engine::Vec2(0, 0.5f));
        name->setPosition(engine::Vec2(90, 150));
        bubble->addChild(name, 0, "txt_name");
    }
    if (engine::Label* words =
            engine::Label::createWithBMFont("blazewingUI/font/wryhcu.fnt", record->text)) {
        words->setColor(engine::Color3B{62, 77, 126});
        words->setScale(0.8f);
        // The width is in the label's own units, before the 0.8 scale, so a full line takes 355 *
        // 0.8 = 284 units of the bubble.
        words->setMaxLineWidth(355);
        words->setAnchorPoint(engine::Vec2(0, 1));
        words->setPosition(engine::Vec2(90, 120));
        bubble->addChild(words, 0, "txt_talk");
    }
}

// Stays on this instance, so lastWave_, the talk box and any flag the next row marks Keep carry
// over, unlike in nextGuide().
void NewbieGuide::advance() {
    UserData::getInstance()->addNewbieGuideCnt(0);
    showGuide();
}

// Null as soon as one link is missing, so callers must test the result.
engine::Node* NewbieGuide::battleOps() const {
    game::Scene* battle = game::Scene::getInstance();
    if (!battle || !battle->uiLayer) return nullptr;
    engine::Node* ui = battle->uiLayer->getChildByName("ui");
    return ui ? ui->getChildByName("Com_operatieBtn") : nullptr;
}

void NewbieGuide::showSkillButtons(bool visible) const {
    engine::Node* ops = battleOps();
    if (!ops) return;
    for (const char* name : {"skill1_btn", "skill2_btn"})
        if (engine::Node* button = ops->getChildByName(name)) button->setVisible(visible);
}

// Each branch also checks the counter, so an event that arrives at another step, or a second time
// after the step has moved on, does not advance it.
void NewbieGuide::checkNewGuide(std::pair<int, int> trigger) {
    game::Scene* battle = game::Scene::getInstance();
    if (!battle) return;
    UserData* user = UserData::getInstance();
    const int count = user->getNewbieGuideCnt();
    engine::Node* ops = battleOps();
    switch (trigger.first) {
        case 1:
            if (lastWave_ < 2) {
                if (count == 1010) {
                    if (battle->uiLayer)
                        if (engine::Node* ui = battle->uiLayer->getChildByName("ui"))
                            if (engine::Node* pause = ui->getChildByName("stop_btn"))
                                pause->setVisible(false);
                    if (ops) ops->setVisible(false);
                    scheduleOnce(
                        [this](float) {
                            // A touch can already have moved the tutorial past 1010 during the 2.5
                            // seconds, through TouchBegan(). Without this second look the delayed
                            // call would advance again and skip a step.
                            if (UserData::getInstance()->getNewbieGuideCnt() == 1010) advance();
                        },
                        kFirstStepDelay, "firstStepDelay");
                } else if (count == 2050) {
                    showSkillButtons(false);
                }
            } else if (lastWave_ == 2 && count == 1020) {
                advance();
            }
            break;
        case 2:
            if (trigger.second == 2 && count == 1030) {
                advance();
            } else if ((trigger.second == 3 || trigger.second == 4) && count == 2050) {
                advance();
                showSkillButtons(true);
                // Tops up only a player who has none, unlike the boss case below, which adds one
                // regardless.
                if (user->getSkillCntByType(2) <= 0) user->addSkillCntByType(2, 1);
            }
            break;
        case 3:
            if (count == 1040 || count == 1060) advance();
            break;
        case 4:
            // Separate ifs, each reading the counter afresh, let a single boss event carry a
            // player from 1030 through 1040 to 1050 when the boss comes before those steps are
            // done. Using `count` or else-if would stop after one move.
            if (user->getNewbieGuideCnt() == 1030) user->addNewbieGuideCnt(0);
            if (user->getNewbieGuideCnt() == 1040) user->addNewbieGuideCnt(0);
            if (user->getNewbieGuideCnt() == 1050) {
                advance();
                // The controls were hidden at 1010 and come back here, but with the two skill
                // buttons still hidden; those return when a prop is picked up at 2050.
                if (ops) ops->setVisible(true);
                showSkillButtons(false);
                user->addSkillCntByType(3, 1);
            }
            break;
        default:
            break;
    }
}

bool NewbieGuide::TouchBegan(engine::Touch* touch) {
    const int count = UserData::getInstance()->getNewbieGuideCnt();
    // These steps move on at a touch anywhere. advance() may redraw the guide, so the tests below
    // already use the next step's flag and hole.
    if (count == 1010 || count == 1040 || count == 2060) advance();
    if (!blockOutside_ || !touch) return false;
    // With a hole from (340, 260) to (460, 340), a touch at (350, 270) gives false and goes on to
    // the target, while one at (10, 10) gives true and is swallowed.
    return !hole_.containsPoint(convertToNodeSpace(touch->getLocation()));
}

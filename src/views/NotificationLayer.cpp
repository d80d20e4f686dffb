/*
 * Shows the player's gold and gem totals, counts them up when they grow, and drops a brief hint
 * when points are awarded. Setup finds the panels in the layout, writes the current totals without
 * animation and then subscribes to events. A gold or gem event carries no amount: its handler
 * reads the new total from UserData and passes it, with a Counter describing that currency, to the
 * shared countUp. The last total passed on is kept per currency, and the "+" label shows the
 * difference from it. The two "+" buttons share one touch handler, which opens the store page
 * chosen by the button's tag.
 */
#include "views/NotificationLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/ListenerRecorder.h"
#include "common/RunningEvents.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "engine/ui/BitmapText.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"
#include "sound/SoundMgr.h"
#include "ui/PublicPopWin.h"

namespace {

constexpr const char* kPlusFont = "blazewingUI/font/goldnum.fnt";
constexpr const char* kHintFont = "blazewingUI/font/wryhcu.fnt";
constexpr int kGoldCountUpTag = 0x601;
constexpr int kGemCountUpTag = 0x602;
constexpr float kIconRestScale = 0.8f;
constexpr float kPressScale = 1.16f;
// How long a "+" button stays deaf after it opened the store, so a double press opens one.
constexpr float kButtonRearm = 0.04f;

// Null while no runtime exists; subscribe() then registers nothing.
engine::EventHub* hub() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime ? runtime->getEventHub() : nullptr;
}

// The two icons rest at 0.8 and other children at 1.0, so a press must scale from each child's own
// rest size.
float restScale(const engine::Node* child) {
    const std::string& name = child->getName();
    return name == "gold_icon" || name == "gem_icon" ? kIconRestScale : 1.0f;
}

// Sets absolute scales, so repeated calls during a drag do not add up: a pressed icon is 0.8 *
// 1.16 = 0.928, any other child 1.16.
void scaleChildren(engine::Node* button, bool pressed) {
    for (engine::Node* child : button->getChildren())
        if (child) child->setScale(restScale(child) * (pressed ? kPressScale : 1.0f));
}

// The fade-in, rise and fade-out of a "+" label, which then goes.
engine::FiniteTimeAction* plusLabelRun() {
    // The zero-length fade-in comes first because a reused gem label may still be partly faded
    // from an earlier run.
    return engine::Sequence::create(
        engine::FadeIn::create(0),
        engine::Together::create(engine::MoveBy::create(1.0f, engine::Vec2(0, 15)),
                                 engine::FadeOut::create(1.0f)),
        engine::RemoveSelf::create());
}

}  // namespace

// The callbacks made in subscribe() capture this, so they must not outlive the layer.
NotificationLayer::~NotificationLayer() {
    ListenerRecorder::getInstance()->remove(this);
}

// A missing layout is logged but does not fail init, which is why the panels and buttons are
// tested for null before use. loadData() runs before subscribe() so that the first event already
// has a shown total to compare with.
bool NotificationLayer::init() {
    if (!BaseUI::init()) return false;
    initWidget("Component_res", 0);
    engine::Node* root = getLayoutRoot();
    if (!root) {
        engine::log("NotificationLayer: no layout Component_res");
    } else if (engine::Timeline* timeline =
                   engine::LayoutLoader::createTimeline("blazewingUI/Component_res.csb")) {
        root->runAction(timeline);
        timeline->play(0, timeline->getEndFrame(), true);
    }

    const engine::Vec2 origin = engine::Runtime::getInstance()->getVisibleOrigin();
    goldPanel_ = getNodeByName("res_gold");
    gemPanel_ = getNodeByName("res_gem");
    if (goldPanel_) goldPanel_->setPosition(origin.x + 310, 714 - origin.y);
    if (gemPanel_) gemPanel_->setPosition(origin.x + 590, 714 - origin.y);

    // Both buttons carry the same name, so each is looked up inside its own panel. The cast gives
    // null for a node that is no Widget, and the loop below skips it.
    goldAddButton_ = dynamic_cast<engine::ui::Widget*>(seekNodeByName(goldPanel_, "add_btn"));
    gemAddButton_ = dynamic_cast<engine::ui::Widget*>(seekNodeByName(gemPanel_, "add_btn"));
    const std::pair<engine::ui::Widget*, int> buttons[] = {{goldAddButton_, kGoldButtonTag},
                                                           {gemAddButton_, kGemButtonTag}};
    for (const auto& [button, tag] : buttons) {
        if (!button) continue;
        // ClickIconButton has no other way to tell the two buttons apart, since both use the same
        // listener.
        button->setTag(tag);
        button->addTouchEventListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
            ClickIconButton(sender, type);
        });
    }

    loadData();
    subscribe();
    return true;
}

void NotificationLayer::subscribe() {
    if (!hub()) return;
    events::listen(this, events::kUdcGold, [this] { initGoldData(); });
    events::listen(this, events::kUdcGem, [this] { initGemData(); });
    events::listen(this, events::kUdcHero, [] {});
    events::listen(this, events::kAddIntegral, [this](int points) { showAddIntegralHint(points); });
}

// ---- totals --------------------------------------------------------------------------------

void NotificationLayer::setNumber(engine::Node* panel, const char* name, int value) {
    auto* label = dynamic_cast<engine::ui::BitmapText*>(seekNodeByName(panel, name));
    if (label) label->setString(std::to_string(value));
}

// Gives 0 when the label is missing or its text does not start with a number.
int NotificationLayer::readNumber(engine::Node* panel, const char* name) {
    auto* label = dynamic_cast<engine::ui::BitmapText*>(seekNodeByName(panel, name));
    return label ? std::atoi(label->getString().c_str()) : 0;
}

// Sets the baseline for later gains: countUp measures the "+" amount from these totals, so the
// amount owned at startup is never announced as a gain.
void NotificationLayer::loadData() {
    UserData* profile = UserData::getInstance();
    goldShownTotal_ = profile->getGold();
    gemShownTotal_ = profile->getGem();
    setNumber(goldPanel_, "goldNum", goldShownTotal_);
    setNumber(gemPanel_, "gemNum", gemShownTotal_);
}

// Bundles what differs between the currencies. The last three entries point at this layer's own
// fields, so countUp updates them through the Counter. Gold gets a fresh "+" label per gain,
// whereas gem reuses one that is still on its panel.
NotificationLayer::Counter NotificationLayer::goldCounter() {
    return Counter{goldPanel_, "goldNum",          "addGold",        kGoldCountUpTag,
                   false,      &goldCountUpStart_, &goldShownTotal_, &goldCountUpStep_};
}

NotificationLayer::Counter NotificationLayer::gemCounter() {
    return Counter{gemPanel_, "gemNum",          "addGem",        kGemCountUpTag,
                   true,      &gemCountUpStart_, &gemShownTotal_, &gemCountUpStep_};
}

void NotificationLayer::initGoldData() {
    countUp(goldCounter(), UserData::getInstance()->getGold());
}

void NotificationLayer::initGemData() {
    countUp(gemCounter(), UserData::getInstance()->getGem());
}

void NotificationLayer::countUp(const Counter& c, int total) {
    *c.start = readNumber(c.panel, c.numberName);
    // A count-up still running would go on writing numbers of an older total.
    stopAllActionsByTag(c.actionTag);
    // An equal or lower total is written at once, with no "+" label and no count.
    if (*c.shownTotal >= total) {
        setNumber(c.panel, c.numberName, total);
        *c.shownTotal = total;
        return;
    }
    // The gain is measured from the last total, not from the number on screen, which may lag
    // behind in mid-count. If a count from 100 to 150 has reached 120 when 170 arrives, the label
    // says "+20" while the new count covers the 50 from 120 to 170.
    showPlusLabel(c, total - *c.shownTotal);
    *c.shownTotal = total;
    *c.step = 0;
    // After a spend the number shown can already be at or above the new total.
    const int distance = total - *c.start;
    if (distance <= 0) {
        setNumber(c.panel, c.numberName, total);
        return;
    }
    // Short distances take one tick per unit, longer ones are spread over kCountUpTicks. A
    // distance of 3, with kCountUpTicks at 3 or more, gives 3 ticks of 1: start + 1, start + 2,
    // then the total.
    const int ticks = std::clamp(distance, 1, kCountUpTicks);
    const int inc = std::max(1, distance / kCountUpTicks);
    const int start = *c.start;
    // The fields are copied out because c refers to a temporary Counter that is gone by the time
    // the first tick fires.
    engine::Node* panel = c.panel;
    const char* numberName = c.numberName;
    int* step = c.step;
    engine::Action* run = engine::Repeat::create(
        engine::Sequence::create(engine::Wait::create(kCountUpTick), engine::Call::create([=] {
                                     // The last tick writes the exact total, which makes up for
                                     // the remainder lost in the integer division for inc.
                                     if (*step + 1 >= ticks) {
                                         setNumber(panel, numberName, total);
                                         return;
                                     }
                                     setNumber(panel, numberName, start + inc * (*step + 1));
                                     ++*step;
                                 })),
        static_cast<unsigned>(ticks));
    // The tag lets the next countUp stop this run. Gold and gem have different tags, so one count
    // does not interrupt the other.
    run->setTag(c.actionTag);
    runAction(run);
}

void NotificationLayer::showPlusLabel(const Counter& c, int gain) {
    if (!c.panel) return;
    engine::Node* number = seekNodeByName(c.panel, c.numberName);
    const engine::Vec2 at = (number ? number->getPosition() : engine::Vec2()) + engine::Vec2(0, 20);
    const std::string text = "+" + std::to_string(gain);
    // Only a label still attached to the panel can be found here; after its run has removed it, a
    // new one is created below.
    if (c.reusePlusLabel) {
        if (auto* label =
                dynamic_cast<engine::ui::BitmapText*>(c.panel->getChildByName(c.plusName))) {
            label->setString(text);
            label->setPosition(at);
            label->runAction(plusLabelRun());
            return;
        }
    }
    engine::ui::BitmapText* label = engine::ui::BitmapText::create(text, kPlusFont);
    label->setPosition(at);
    c.panel->addChild(label, c.reusePlusLabel ? 0 : 5, c.plusName);
    label->runAction(plusLabelRun());
}

// ---- integral hint -------------------------------------------------------------------------

void NotificationLayer::showAddIntegralHint(int n) {
    // Each call adds its own hint, so awards in quick succession overlap at the same spot.
    engine::Node* root = getLayoutRoot();
    if (!root) return;
    engine::Sprite* hint = engine::Sprite::create("ui/common/hintBg.png");
    if (!hint) {
        engine::log("NotificationLayer: no hint picture");
        return;
    }
    hint->setName("integralHint");
    const engine::Size visible = engine::Runtime::getInstance()->getVisibleSize();
    hint->setPosition(visible.width / 2, 500);
    root->addChild(hint);

    const std::string text =
        GBKToUTF8("awardHint") + std::to_string(n) + GBKToUTF8("addIntegralHint");
    engine::ui::BitmapText* label = engine::ui::BitmapText::create(text, kHintFont);
    label->setName("hintText");
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The label is a child of the hint, so half the hint's size centres it, and it moves and goes
    // together with the hint.
    const engine::Size& size = hint->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    label->setScale(1.2f);
    if (engine::Label* inner = label->getLabel())
        inner->enableShadow(engine::Color4B{0, 0, 0, 204}, engine::Vec2(0, -1));
    hint->addChild(label);

    // The hint holds still for 0.55 s, then rises 55 units while fading for 0.5 s, and is gone
    // after about 1.05 s.
    hint->runAction(engine::Sequence::create(
        engine::Wait::create(0.55f),
        engine::Together::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 55)),
                                 engine::FadeOut::create(0.5f)),
        engine::RemoveSelf::create()));
}

// ---- "+" buttons ---------------------------------------------------------------------------

void NotificationLayer::ClickIconButton(engine::Ref* sender, engine::ui::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    using T = engine::ui::TouchEventType;
    switch (type) {
        case T::Began:
            SoundMgr::playSound("common_button");
            scaleChildren(button, true);
            break;
        case T::Moved:
            // The children shrink back when the finger slides off the button and grow again when
            // it returns.
            scaleChildren(button, button->hitTest(button->getTouchMovePosition()));
            break;
        case T::Ended: {
            scaleChildren(button, false);
            // Touch is switched off before the store opens and comes back through an action on the
            // button itself.
            button->setTouchEnabled(false);
            const int tag = button->getTag();
            button->runAction(engine::Sequence::create(
                engine::Wait::create(kButtonRearm),
                engine::Call::create([button] { button->setTouchEnabled(true); })));
            if (tag == kGoldButtonTag)
                PublicPopWin::showStore(2);
            else if (tag == kGemButtonTag)
                PublicPopWin::showStore(3);
            break;
        }
        // A cancelled touch restores the size but opens no store.
        case T::Canceled:
            scaleChildren(button, false);
            break;
    }
}

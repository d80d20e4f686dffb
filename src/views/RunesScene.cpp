/*
 * Draws and operates the badge board of one hero from UserData (levels, pieces, saved group) and
 * the Sys tables (costs, bonuses), while the screen itself keeps just the shown hero and the
 * selected group. init() builds the layout, the buttons and the carousel; onEnter() then adds the
 * listeners and calls switchRole(), which puts the hero figure on stage. Taps arrive in
 * ClickButtonResponse() and carousel drags in switchRole(). Changes are stored first and then
 * redrawn through refreshUI() and refreshShuxing(). Board actions on a hero the player does not
 * own lead to unlockHero() instead.
 */
#include "views/RunesScene.h"

#include <map>
#include <string>
#include <vector>

#include "common/ListenerRecorder.h"
#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/ui/Widget.h"
#include "game/Hero.h"
#include "game/ScrollBgLayer.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"
#include "sound/SoundMgr.h"
#include "ui/NewbieGuide.h"
#include "ui/PopWinEvents.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"
#include "views/LoopHeadView.h"
#include "views/ScreenParts.h"

namespace sp = screenparts;

namespace {

// Groups are numbered from 1, so loops run 1 to kGroups inclusive and arrays need g - 1.
constexpr int kGroups = 5;
constexpr int kTopLevel = 5;
// At this tutorial step the screen opens on hero 2 whoever is active, and onUnlock() moves the
// guide on.
constexpr int kUnlockStep = 4030;
// At this tutorial step the back button also takes the guide away before the screen closes.
constexpr int kLeaveStep = 4050;
// What the cost label reads when there is no next level to buy.
constexpr int kNoCost = 999;

float windowWidth() {
    return engine::Runtime::getInstance()->getWinSize().width;
}

// The level prefix of the group buttons; the dictionary is read once per file found.
std::string levelPrefix() {
    // Keyed by the resolved path, so a different file found for the same name is read afresh. A
    // dictionary without "lv" is remembered as an empty prefix, and the label then shows the bare
    // number.
    static std::map<std::string, std::string> prefixes;
    const std::string path = engine::Files::instance().fullPathFor("zifu/zifu.plist");
    auto it = prefixes.find(path);
    if (it == prefixes.end()) {
        engine::ValueMap dict = engine::plist::readMap("zifu/zifu.plist");
        auto lv = dict.find("lv");
        it = prefixes.emplace(path, lv == dict.end() ? std::string() : lv->second.asString()).first;
    }
    return it->second;
}

// The badge node the next level of a group would light; null when the group is at the top or
// the tables lack that level.
const Sys::WarpatternNode* nextNode(int heroId, int group) {
    // At level 2 this looks up the node of level 3; at level 5 it returns null without asking the
    // tables. Callers must test for null before reading costValue.
    const int level = UserData::getInstance()->getArmorialLv(heroId, group);
    if (level >= kTopLevel) return nullptr;
    return Sys::getInstance()->getWarpatternNodeByHero(heroId, group, level + 1);
}

}  // namespace

RunesScene::RunesScene() {
    UserData* user = UserData::getInstance();
    UserData::HeroData* active = user->getActiveHero();
    const int activeId = active ? active->id : 0;
    // Hero 2 stands in when there is no active hero and during the unlock step; otherwise the
    // active hero is shown.
    heroId_ = activeId < 1 || user->getNewbieGuideCnt() == kUnlockStep ? 2 : activeId;
    // The force the player has seen last: the active hero's as the screen opens.
    fighting = calcFighting(activeId, 0);
}

RunesScene::~RunesScene() {
    // The listeners added in onEnter() capture this, so they must go before the object does.
    // holdScreen() also stored the screen as the pop-up layer, and that reference must not outlive
    // it.
    ListenerRecorder::getInstance()->remove(this);
    PublicPopWin::forgetLayer(this);
}

engine::Scene* RunesScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    return sp::holdScreen(scene, RunesScene::create(), kTag);
}

// Builds everything that does not depend on the screen being entered. The hero figure is not made
// here: it appears with the switchRole() call in onEnter().
bool RunesScene::init() {
    if (!BaseUI::init()) return false;
    initWidget("PopBadge", 1);
    sp::playTimeline(getLayoutRoot(), "blazewingUI/PopBadge.csb", false);
    const engine::Vec2 o = engine::Runtime::getInstance()->getVisibleOrigin();
    // A name the layout lacks is skipped, so the positions below are optional for each node.
    auto place = [this](const char* name, float x, float y) {
        if (engine::Node* node = getNodeByName(name)) node->setPosition(engine::Vec2(x, y));
    };
    place("fillBase", o.x + 890, o.y + 72);
    place("strength_btn", o.x + 1140, o.y + 67);
    place("back_btn", o.x + 1250, o.y + 690);

    intiKeyBoardListner();
    wireButton("back_btn", Wiring::LoadScene);
    wireButton("strength_btn");
    wireButton("add_btn");
    wireButton("unlock_btn");

    // Added to the screen itself, not to the layout root, at z order -1 so that it lies behind the
    // layout. switchRole() finds it as a direct child by this name.
    if (ScrollBgLayer* bg = ScrollBgLayer::create("yh")) {
        bg->setName("scrollBgLayer");
        addChild(bg, -1);
    }
    if (engine::Node* root = getLayoutRoot()) {
        // The layout root keeps the carousel alive; carousel_ is a plain pointer to it. Setting
        // this screen as the owner is what routes the end of a drag to dragEndNode().
        carousel_ = LoopHeadView::create();
        carousel_->setOwerner(this);
        carousel_->initHead(LoopHeadView::heroRing(), heroId_);
        root->addChild(carousel_, 1);
    }
    for (int g = 1; g <= kGroups; ++g) wireButton(("btn_" + std::to_string(g)).c_str());
    refreshData();
    return true;
}

void RunesScene::onEnter() {
    BaseUI::onEnter();
    events::listen(this, events::kNodeId, [] { SoundMgr::playSound("light_Runes", false); });
    // Energy changes need just the numbers redrawn, while a change of pieces also affects the "can
    // buy" marks on the group buttons, hence the additional refreshUI() below.
    events::listen(this, events::kUdcEp, [this] { refreshShuxing(); });
    events::listen(this, events::kUdcChips, [this] {
        refreshShuxing();
        refreshUI();
    });
    // refreshData() works out the lock again from checkArmorialLv(), so the listener need not
    // touch the lock nodes itself.
    events::listen(this, events::kBuyWeapon, [this] {
        SoundMgr::playSound("levelup", false);
        BaseUI::showOpenWeapon();
        refreshData();
    });
    // Judged for the hero chosen in the constructor: the guide is added for an owned hero whose
    // second weapon is still closed. A hero not owned gives null and no guide.
    const UserData::HeroData* hero = UserData::getInstance()->getHeroById(heroId_);
    if (hero && !hero->isOpenSecondWeapon()) NewbieGuide::getInstance()->addGuide();
    switchRole(heroId_);
}

bool RunesScene::heroOwned() const {
    return UserData::getInstance()->getHeroById(heroId_) != nullptr;
}

int RunesScene::getGroup() const {
    return UserData::getInstance()->getWpSelectIndex(heroId_);
}

// Makes heroId the shown hero: the old figure slides out, the new one slides in, and the board is
// redrawn. selectedGroup_ is left alone, so the selected group number carries over from one hero
// to the next. heroId_ is set first because all the refresh methods read it.
void RunesScene::switchRole(int heroId) {
    heroId_ = heroId;
    engine::Node* bg = getChildByName("scrollBgLayer");
    engine::Node* parent = bg ? bg : this;
    // The container is made once and then reused, so leaving and arriving figures share one parent
    // and one coordinate origin.
    engine::Node* container = parent->getChildByName("pigContainer");
    if (!container) {
        container = engine::Node::create();
        container->setPosition(engine::Vec2(467, 425));
        container->setName("pigContainer");
        parent->addChild(container, 5);
    }
    const float w = windowWidth();
    // The figure leaves by half a window width to the right while the next enters from half a
    // width to the left; with a width of 1280 that is x = 640 and x = -640. Clearing the pointer
    // gives up this screen's reference, and the figure is no longer tracked here.
    if (showcaseHero_) {
        showcaseHero_->outShow(engine::Vec2(w / 2, 0), container);
        showcaseHero_ = nullptr;
    }
    // When no figure can be made, showcaseHero_ stays null and the rest of the switch still
    // happens.
    if (game::Hero* hero = game::Hero::create(heroId, 1)) {
        showcaseHero_ = hero;
        hero->openSecondWeapon();
        hero->inShow(engine::Vec2(-w / 2, 0), engine::Vec2(0, 0), container, true);
        container->addChild(hero, 1);
    }
    UserData::getInstance()->setHero(heroId);
    refreshData();
}

// Selects a group both in the saved data (the highlight) and on this screen (the arrow and the
// upgrade target). The two must be set together, since refreshUI() reads the highlight from
// getGroup() and the arrow from selectedGroup_.
void RunesScene::switchIndex(int group) {
    if (!heroOwned()) {
        unlockHero(heroId_);
        return;
    }
    UserData::getInstance()->setWpSelectIndex(heroId_, group);
    selectedGroup_ = group;
    refreshUI();
    refreshShuxing();
}

// The full redraw, including the board animation. switchIndex() calls the two refresh methods
// directly, so picking a group does not restart that animation.
void RunesScene::refreshData() {
    refreshUI();
    playEffect();
    refreshShuxing();
}

void RunesScene::showLock(bool locked) {
    setVisible("unlock_btn", locked);
    setVisible("lockPic", locked);
    setVisible("unlockTips", locked);
}

// Redraws what depends on levels and pieces: the hero's board, arrow, highlight, level labels,
// "can buy" marks, piece pictures and lock. Nodes missing from the layout are passed over.
void RunesScene::refreshUI() {
    UserData* user = UserData::getInstance();
    engine::Node* scene = getNodeByName("Scene");
    // The five boards are numbered by hero, not by group: hero 3 shows badge_3 and hides the other
    // four.
    for (int i = 1; i <= 5; ++i) sp::show(scene, "badge_" + std::to_string(i), i == heroId_);
    const std::string chips = "blazewingUI/Common/chips_" + std::to_string(heroId_) + ".png";
    const int pieces = user->getArmorialPieceCntById(heroId_);
    const int highlighted = getGroup();
    for (int g = 1; g <= kGroups; ++g) {
        const std::string index = std::to_string(g);
        sp::show(sp::find(scene, "proBase_" + index), "arrow", g == selectedGroup_);
        engine::Node* button = sp::find(scene, "btn_" + index);
        if (!button) continue;
        sp::show(button, "HuiZhan_shine", g == highlighted);
        const int level = user->getArmorialLv(heroId_, g);
        // Level 0 means the group has not been bought yet, and its button is drawn dimmed.
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(button)) widget->setBright(level > 0);
        sp::setText(button, "fntTxt_level", levelPrefix() + std::to_string(level));
        const Sys::WarpatternNode* next = nextNode(heroId_, g);
        // The mark needs a next level as well as enough pieces: with 30 pieces and a cost of 30 it
        // shows, and at level 5 it stays hidden however many pieces there are.
        sp::show(button, "cntNode", next && pieces >= next->costValue);
    }
    sp::setPicture(getNodeByName("container_res"), chips);
    sp::setPicture(sp::find(getNodeByName("strength_btn"), "container_chips"), chips);
    showLock(!user->checkArmorialLv(heroId_));
    // The big button reads "fill" for a selected group that already has a level and "unlock" for
    // one still at 0.
    const int level = user->getArmorialLv(heroId_, selectedGroup_);
    setVisible("font_fill", level > 0);
    setVisible("font_unlock", level < 1);
}

// Adds up the bonuses of the five groups at their present levels, then redraws the totals, the
// piece count and the upgrade button. Each group adds just the node of its current level, so
// awardValue is taken as the full bonus at that level, not as an increase over the one before.
void RunesScene::refreshShuxing() {
    UserData* user = UserData::getInstance();
    Sys* sys = Sys::getInstance();
    // Indexed directly by awardType; 12 entries are needed for the highest accepted type, 11. A
    // new type needs a case below, and a larger array if it is above 11.
    int sums[12] = {};
    for (int g = 1; g <= kGroups; ++g) {
        const int level = user->getArmorialLv(heroId_, g);
        if (level <= 0) continue;
        const Sys::WarpatternNode* node = sys->getWarpatternNodeByHero(heroId_, g, level);
        if (!node) continue;
        switch (node->awardType) {
            case 6:
            case 7:
            case 8:
            case 9:
            case 11:
                sums[node->awardType] += node->awardValue;
                break;
            default:
                break;
        }
    }
    // Rows follow the award types 6, 7, 8, 9, 11, not the group that grants them. Two nodes of
    // type 6 worth 10 and 15 make the first row read "+25"; types 9 and 11 are shown as
    // percentages.
    const std::string texts[kGroups] = {
        "+" + std::to_string(sums[6]), "+" + std::to_string(sums[7]), "+" + std::to_string(sums[8]),
        "+" + std::to_string(sums[9]) + "%", "+" + std::to_string(sums[11]) + "%"};
    for (int g = 1; g <= kGroups; ++g)
        sp::setText(getNodeByName(("proBase_" + std::to_string(g)).c_str()), "txt_proNum",
                    texts[g - 1]);
    const int pieces = user->getArmorialPieceCntById(heroId_);
    setTextBMFontValue("fntTxt_resCnt", std::to_string(pieces));

    engine::Node* button = getNodeByName("strength_btn");
    // A level the tables lack cannot be bought: the button acts as at the top level.
    const Sys::WarpatternNode* next = nextNode(heroId_, selectedGroup_);
    sp::setTouchable(button, next != nullptr);
    const int level = user->getArmorialLv(heroId_, selectedGroup_);
    const int cost =
        level < kTopLevel ? sys->getCostOfArmorial(heroId_, selectedGroup_, level + 1) : kNoCost;
    sp::setText(button, "fntTxt_chipsCnt", std::to_string(cost));
    sp::show(button, "cntNode", next && pieces >= cost);
}

void RunesScene::playEffect() {
    const std::string id = std::to_string(heroId_);
    engine::Node* board = getNodeByName(("badge_" + id).c_str());
    sp::playTimeline(board, "blazewingUI/proRole_" + id + ".csb", false);
}

// Buys one level for the selected group: ownership and the top level are checked first, then the
// pieces are taken, then the level is added and a save is requested.
void RunesScene::strengthen() {
    UserData* user = UserData::getInstance();
    if (!heroOwned()) {
        unlockHero(heroId_);
        return;
    }
    const int group = selectedGroup_;
    const int level = user->getArmorialLv(heroId_, group);
    const Sys::WarpatternNode* next = nextNode(heroId_, group);
    if (level >= kTopLevel || !next) {
        if (!next && level < kTopLevel)
            engine::log("RunesScene: hero %d group %d has no level %d", heroId_, group, level + 1);
        showMaxLevelHint();
        return;
    }
    // The cost is passed as a negative change, so a cost of 30 asks for -30. False means the
    // pieces were not taken, so the method must leave before the level is added.
    if (!user->changeArmoialPieceCntById(heroId_, -next->costValue)) {
        PublicPopWin::showBuyChips(heroId_);
        return;
    }
    user->addArmorialLv(heroId_, group);
    user->saveSoon();
    SoundMgr::playSound("levelup", false);
    UserData::HeroData* hero = user->getHeroById(heroId_);
    // Checked after the level is added, since this purchase may be the one that meets the
    // condition. The isOpenSecondWeapon() test keeps later upgrades from showing the success
    // window again.
    if (user->checkArmorialLv(heroId_) && hero && !hero->isOpenSecondWeapon()) {
        hero->openSecondWeapon();
        showStrengthenSuccess();
        showLock(false);
    }
    refreshData();
}

void RunesScene::onUnlock() {
    if (!heroOwned()) {
        unlockHero(heroId_);
        return;
    }
    PublicPopWin::showOpenWeapon(heroId_);
    // The guide frames the window's buy button where it is when the step begins, so the step
    // waits until the window has grown in.
    scheduleOnce(
        [](float) {
            // The step is read when the timer fires, not at the tap, so a guide that has moved on
            // by then is not advanced a second time.
            if (UserData::getInstance()->getNewbieGuideCnt() == kUnlockStep)
                NewbieGuide::getInstance()->nextGuide(0);
        },
        kOpeningTime + 0.05f, "unlockGuide");
}

// Dispatches by node name, so renaming a button in the layout silently cuts it off from its
// action.
void RunesScene::ClickButtonResponse(engine::Node* button) {
    if (!button) return;
    const std::string& name = button->getName();
    UserData* user = UserData::getInstance();
    if (name == "back_btn") {
        if (user->getNewbieGuideCnt() == kLeaveStep) {
            user->addNewbieGuideCnt(0);
            NewbieGuide::getInstance()->removeGuide(nullptr);
        }
        close();
    } else if (name == "strength_btn") {
        strengthen();
    } else if (name == "unlock_btn") {
        onUnlock();
    } else if (name == "add_btn") {
        if (heroOwned())
            PublicPopWin::showBuyChips(heroId_);
        else
            unlockHero(heroId_);
    } else if (name.size() == 5 && name.rfind("btn_", 0) == 0 && name[4] >= '1' && name[4] <= '5') {
        // The condition admits exactly "btn_1" to "btn_5", and the fifth character is the group:
        // "btn_3" gives '3' - '0' = 3.
        switchIndex(name[4] - '0');
    }
}

// Closes the screen just when backKeyCloses() finds neither the guide nor a window to take the
// key.
void RunesScene::onKeyReleased(engine::KeyCode code) {
    if (sp::backKeyCloses(code)) close();
}

void RunesScene::close() {
    SceneLoader::loadScene(MAIN, engine::Value());
}

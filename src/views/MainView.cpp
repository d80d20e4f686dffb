/*
 * Runs the main menu screen: the hero on show, the carousel that picks it, red dots, top icons,
 * the bottom bar and a timed sale. init() builds the parts, onEnter() brings in the hero, raises
 * the bar and starts listening, and the destructor stores the sale. selectedHeroId_ is the shared
 * centre: switchRole() sets it and refreshes figure, weapon, texts and dots from it.
 * ClickButtonResponse() turns presses into windows or scene changes. saleSeconds_ is counted down
 * by a one-second tick, and checkFlash() corrects it for the time away.
 */
#include "views/MainView.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "bridge/HostSettings.h"
#include "bridge/OfferGrant.h"
#include "common/Clock.h"
#include "common/ListenerRecorder.h"
#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/event/EventHub.h"
#include "engine/io/KeyValueStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/Artifact.h"
#include "game/GameEvents.h"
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
#include "views/NotificationLayer.h"
#include "views/ScreenParts.h"
#include "views/headNode.h"

namespace {

// The top icons in the order they are created and handed to the placeholders.
const int kTopIconIds[] = {21, 22, 23, 24, 7, 4, 8, 5};
// The lucky wheel's icon, created only while the host shows the wheel.
constexpr int kLuckyWheelIcon = 20;
// The newcomer pack's icon, gone once the pack has been taken.
constexpr int kNewcomerIcon = 5;
// The order of the heroes on the carousel.
// Experience books are award types 12, 13 and 14.
const int kExpBookTypes[] = {12, 13, 14};
// Normal levels with progress before the artifacts open.
constexpr int kArtifactLevels = 7;

// Heights of the bottom bar. The bounce height lies 20 above the resting one, so the bar
// overshoots before it settles, in two moves of 0.08 s each.
constexpr float kFuncBarUpY = 44;
constexpr float kFuncBarBounceY = 64;
constexpr float kFuncBarHiddenY = -80;
constexpr float kFuncBarLoweredY = -86;
constexpr float kFuncBarStep = 0.08f;

const char* const kSaleTick = "flashSaleTime";
const char* const kJoyTick = "joyTime";

// May be null, so each use tests the result before it adds or removes a listener.
engine::EventHub* hub() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime ? runtime->getEventHub() : nullptr;
}

// Without a runtime a size of 1334 x 750 stands in; half of it, 667 and 375, is also where
// switchRole() places the hero's container.
engine::Size winSize() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime ? runtime->getWinSize() : engine::Size(1334, 750);
}

// This helper and the two below accept null or a node of another kind: dynamic_cast then gives
// null and nothing happens.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}

void setTouch(engine::Node* node, bool on) {
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) widget->setTouchEnabled(on);
}

void setPicture(engine::Node* node, const std::string& path) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setTexture(path);
}

}  // namespace

// ---- building ---------------------------------------------------------------------------------

engine::Scene* MainView::createScene() {
    engine::Scene* scene = engine::Scene::create();
    return screenparts::holdScreen(scene, MainView::create(), 3);
}

bool MainView::init() {
    if (!BaseUI::init()) return false;
    UserData* user = UserData::getInstance();
    selectedHeroId_ = user->getHeroId();
    // A positive id is needed further down, because LoopHeadView::initHead() refuses a selected id
    // of 0 or less and would build no ring.
    if (selectedHeroId_ < 1) selectedHeroId_ = 2;

    initWidget("MainView", 1);
    intiKeyBoardListner();
    // Keys other than Back are taken and ignored while the hub is up.
    idleKeys_.reset(engine::KeyboardListener::create());
    idleKeys_->onKeyReleased = [](engine::KeyCode) {};
    if (engine::EventHub* h = hub()) h->addListener(idleKeys_.get(), this);
    if (engine::Runtime* runtime = engine::Runtime::peekInstance())
        origin_ = runtime->getVisibleOrigin();

    // openFlashSale() must come first. On a first run it stores a save time; without one,
    // checkFlash() would measure the time away from 0 and treat the sale as long expired.
    openFlashSale();
    checkFlash();

    engine::Node* root = getLayoutRoot();
    if (root) {
        if (engine::Timeline* timeline =
                engine::LayoutLoader::createTimeline("blazewingUI/MainView.csb")) {
            root->runAction(timeline);
            // The opening's frame events carry nothing the hub acts on.
            timeline->setFrameEventCallback([](const engine::TimelineEvent&) {});
            timeline->play("open", false);
        }
    }

    const float ox = origin_.x, oy = origin_.y;
    const struct {
        const char* name;
        float x, y;
    } placed[] = {{"funcBtnBase", 635, 45},
                  {"btn_enter", 1130, 50},
                  {"free_btn", 1125, 145},
                  {"limitTimeGift_btn", 205, 67}};
    // Positions count from the visible origin: with an origin of (0, 40), btn_enter goes to (1130,
    // 90).
    for (const auto& p : placed)
        if (engine::Node* node = getNodeByName(p.name)) node->setPosition(ox + p.x, oy + p.y);
    wireButtons();

    for (const char* name : {"btn_lvUpSoon", "role_1", "role_2", "role_3", "role_4", "role_5",
                             "chooseShine", "chooseFrame", "container_name"})
        setVisible(name, false);
    if (engine::Node* group = getNodeByName("btnGroup"))
        group->setPosition(group->getPosition() - engine::Vec2(ox, 0));

    if (root) {
        if (ScrollBgLayer* landscape = ScrollBgLayer::create("yh")) {
            landscape->setPosition(0, 0);
            root->addChild(landscape, -2, "scrollBgLayer");
        }
        carousel_ = LoopHeadView::create();
        if (carousel_) {
            // The owner is set before initHead(), which asks it to draw the lock pictures.
            carousel_->setOwerner(this);
            carousel_->initHead(LoopHeadView::heroRing(), selectedHeroId_);
            carousel_->setPosition(carousel_->getPosition() + engine::Vec2(ox, 0));
            root->addChild(carousel_, -1, "headView");
        }
    }

    // Replaces the height set above, so that the bar starts lowered and onEnter() can slide it in.
    if (engine::Node* bar = getNodeByName("funcBtnBase"))
        bar->setPosition(bar->getPosition().x, kFuncBarHiddenY);
    // The same limit as for a press on btn_weapon: the lock goes away once 7 levels have progress.
    if (normalLevelsWithProgress() > kArtifactLevels - 1) setVisible("lockPic", false);

    if (engine::Node* joy = getNodeByName("qiaoYiGift_btn")) {
        if (engine::Node* circle = seekNodeByName(joy, "ani_bgCircle")) {
            screenparts::playTimeline(circle, "blazewingUI/Ani_bgCircle.csb", true);
        }
    }
    // Fills the label at once, since the scheduled tick has an interval of a second.
    updateJoyTime(1.0f);
    schedule([this](float dt) { updateJoyTime(dt); }, 1.0f, kJoyTick);

    initIcons();

    if (!SceneLoader::getCommonUI()) {
        if (NotificationLayer* bar = NotificationLayer::create()) SceneLoader::setCommonUI(bar);
    }
    // The common bar is held by SceneLoader and shared with other screens, so the shift is noted
    // in commonUIShifted_ and undone in the destructor. Otherwise each visit would push the bar
    // further.
    if (engine::Node* common = SceneLoader::getCommonUI()) {
        common->setPosition(common->getPosition() - engine::Vec2(kCommonUIShift, 0));
        commonUIShifted_ = true;
    }
    return true;
}

MainView::~MainView() {
    topIcons_.clear();
    // Stores the seconds left together with the current time, from which checkFlash() works out
    // how much passed while the screen was gone.
    saveFlashData();
    if (commonUIShifted_) {
        if (engine::Node* common = SceneLoader::getCommonUI())
            common->setPosition(common->getPosition() + engine::Vec2(kCommonUIShift, 0));
    }
    unschedule(kJoyTick);
    // The recorded listeners capture this, so they must go before the object does.
    ListenerRecorder::getInstance()->remove(this);
    if (idleKeys_) {
        if (engine::EventHub* h = hub()) h->removeListener(idleKeys_.get());
    }
    PublicPopWin::forgetLayer(this);
}

// Each name here has a branch in ClickButtonResponse(), and a new button needs both. The buttons
// of the top icons are wired separately in initIcons().
void MainView::wireButtons() {
    for (const char* name : {"btn_enter", "btn_role", "btn_skill", "btn_skillStrength",
                             "btn_roleLvUp", "btn_weapon", "btn_heXin", "btn_store", "btn_setting",
                             "qiaoYiGift_btn", "free_btn", "limitTimeGift_btn"})
        wireButton(name);
}

void MainView::onEnter() {
    BaseUI::onEnter();
    // Brings in the figure and redraws texts and dots, so a later entry also picks up levels and
    // upgrades changed in the meantime.
    switchRole(selectedHeroId_);
    showFuncBtn(nullptr);
    listen();
    scheduleOnce([](float) { NewbieGuide::getInstance()->addGuide(); }, 0.2f, "addGuide");
    setIconDots();
}

void MainView::listen() {
    if (!hub()) return;
    // Entering the stage again must not hear every event twice.
    ListenerRecorder::getInstance()->remove(this);
    events::listen(this, events::kHeroActionBegin, [this](int actionId) {
        if (!showcaseHero_) return;
        const std::vector<Sys::Skill*> skills =
            Sys::getInstance()->getSkillListByHeroId(selectedHeroId_);
        // The effect belongs to the last skill in the hero's list; an action with a different id
        // returns here.
        if (skills.empty() || !skills.back() || skills.back()->actionId != actionId) return;
        // An effect still showing is removed first, so that two do not overlap under the same
        // name.
        if (propEffectShown_) showcaseHero_->removeChildByName("propEffect");
        ResCSB* effect = Res::createWithCSB("res/daoju/daoju_2_qianghua.csb");
        if (!effect) return;
        propEffectShown_ = true;
        effect->playRangeOnce("start");
        showcaseHero_->addChild(effect->getNode(), 5, "propEffect");
    });
    events::listen(this, events::kHeroActionEnd, [this] {
        if (!propEffectShown_) return;
        propEffectShown_ = false;
        if (showcaseHero_) showcaseHero_->removeChildByName("propEffect");
    });
    // The selected hero may be the one just gained, so its controls are redrawn from locked to
    // owned as well.
    events::listen(this, events::kUdcAddHero, [this] {
        showUnlockAnim();
        switchRole(selectedHeroId_);
    });
    events::listen(this, events::kUdcGold, [this](int change) {
        // A change of zero or less, such as spending, plays nothing.
        if (change > 0) showGetGoldAnim();
    });
    events::listen(this, events::kRefreshFlashSale, [this] { refreshFlashSale(); });
    // The lucky draw has no mark on the hub.
    events::listen(this, events::kFreeLuckyDrawCnt, [] {});
    events::listen(this, events::kFirstOpenGifts, [this] {
        UserData* user = UserData::getInstance();
        for (engine::Node* icon : topIcons_) setDot(icon, user->isFirstOpenGift(icon->getTag()));
    });
    // The icon lights up from 5 points on, the same limit that setIconDots() uses.
    events::listen(this, events::kUdcIntegral,
                   [this] { setDot(getTopIcon(21), UserData::getInstance()->getIntegral() > 4); });
    events::listen(this, events::kSignInCnt,
                   [this] { setDot(getTopIcon(23), UserData::getInstance()->getIsSignIn() == 0); });
    events::listen(this, events::kOnlineAwardId, [this] { setIconDots(); });
    events::listen(this, OFFER_GRANTED, [this] { refreshIcons(); });
}

// ---- buttons ----------------------------------------------------------------------------------

void MainView::ClickButtonResponse(engine::Node* button) {
    if (!button) return;
    const std::string& name = button->getName();
    UserData* user = UserData::getInstance();
    const bool owned = user->getHeroById(selectedHeroId_) != nullptr;
    if (name == "btn_enter") {
        enterSelected();
    } else if (name == "btn_role") {
        SceneLoader::loadScene(ROLE_INFO, engine::Value());
    } else if (name == "btn_skill") {
        SceneLoader::loadScene(ROLE_SKILL, engine::Value());
    } else if (name == "btn_skillStrength") {
        if (owned) SceneLoader::loadScene(ROLE_SKILL, engine::Value());
    } else if (name == "btn_roleLvUp") {
        if (!owned) return;
        // switchRole() hands an owned hero to setHero(), so the current hero is the one on show.
        // With 60 rows in the level list, a hero at level 60 gets the hint instead of the scene.
        const UserData::HeroData* hero = user->getCurHero();
        const int levels = static_cast<int>(Sys::getInstance()->getHeroLevelList().size());
        if (hero && hero->level >= levels)
            showMaxLevelHint();
        else
            SceneLoader::loadScene(ROLE_LEVEL_UP, engine::Value());
    } else if (name == "btn_weapon") {
        if (normalLevelsWithProgress() < kArtifactLevels)
            showTips(GBKToUTF8("unlockArtifactHint"));
        else
            SceneLoader::loadScene(WEAPON, engine::Value());
    } else if (name == "btn_heXin") {
        if (user->getNewbieGuideCnt() == 4020) user->addNewbieGuideCnt(0);
        // Switched off so that a second press cannot ask for the scene again.
        setTouch(button, false);
        SceneLoader::loadScene(RUNES, engine::Value());
    } else if (name == "btn_store") {
        PublicPopWin::showStore(1);
    } else if (name == "btn_setting") {
        PublicPopWin::showSetting(MAIN);
    } else if (name == "qiaoYiGift_btn") {
        PublicPopWin::showQiaoYiGift();
    } else if (name == "free_btn") {
        playTrialLevel();
    } else if (name == "limitTimeGift_btn") {
        PublicPopWin::showPopLimitTimeGift(saleSeconds_);
    } else if (name == "btn" && button->getParent()) {
        // The button of a top icon is named just "btn", so the tag of its parent tells which icon
        // was pressed.
        openTopIcon(button->getParent()->getTag());
    }
}

// The same button has two roles. For a hero the player lacks it tries the unlock and redraws the
// screen; for an owned hero it leaves for the map after the bar has gone down.
void MainView::enterSelected() {
    UserData* user = UserData::getInstance();
    if (!user->getHeroById(selectedHeroId_)) {
        unlockHero(selectedHeroId_);
        switchRole(selectedHeroId_);
        if (user->getNewbieGuideCnt() == 2010) NewbieGuide::getInstance()->nextGuide(0);
        return;
    }
    // One press leaves; a second one while the bar slides down would ask for the map twice.
    if (leaving_) return;
    leaving_ = true;
    // If the bar cannot slide, for example because it is still rising, slideFuncBar() runs this at
    // once, so the press still leads to the map.
    hideFuncBtn([] {
        UserData* profile = UserData::getInstance();
        const int step = profile->getNewbieGuideCnt();
        if (step == 2020 || step == 4060) profile->addNewbieGuideCnt(0);
        SceneLoader::loadScene(MAP_SELECT, engine::Value());
    });
}

void MainView::playTrialLevel() {
    const Sys::Map* special = Sys::getInstance()->getSpecialMap();
    if (!special) {
        // Without the special level there is nothing to play; the hero is not marked as tried.
        engine::log("free trial: no level of area %d", Sys::Map::SPECIAL_AREA);
        return;
    }
    UserData* user = UserData::getInstance();
    // Once the hero is marked, setHeroUI() no longer shows free_btn for it, so the trial is
    // offered once per hero.
    user->addAlreadyTrialHeroId(selectedHeroId_);
    user->setTrialHero(selectedHeroId_);
    engine::ValueMap param;
    param["id"] = engine::Value(special->id);
    param["difficulty"] = engine::Value(0);
    SceneLoader::loadScene(BATTLE, engine::Value(param));
}

void MainView::openTopIcon(int iconId) {
    switch (iconId) {
        case 21:
            PublicPopWin::showIntegralExchange();
            break;
        case 22:
            PublicPopWin::showOnLineAward();
            break;
        case 23:
            PublicPopWin::showDailySignIn();
            break;
        case 24:
            PublicPopWin::showFeedback();
            break;
        case 7:
        case 4:
        case 8:
        case 5:
            // The icon id is also the number given to showGift(). The opening is recorded before
            // the window is asked for.
            UserData::getInstance()->addFirstOpenGifts(iconId);
            PublicPopWin::showGift(iconId, {}, {});
            break;
        case kLuckyWheelIcon:
            PublicPopWin::showLuckyDraw();
            break;
        default:
            break;
    }
}

// ---- the selected hero ------------------------------------------------------------------------

void MainView::dragEndNode(int heroId) {
    engine::log("moveHeadId:%d", heroId);
    switchRole(heroId);
}

// Finds the container by name or makes it on first use, so the position matters only for the call
// that creates it. It hangs on the scrolling landscape if there is one, else on the layout root,
// and null comes back when neither exists.
engine::Node* MainView::ensureContainer(const char* name, engine::Vec2 position) {
    engine::Node* landscape = getNodeByName("scrollBgLayer");
    if (!landscape) landscape = getLayoutRoot();
    if (!landscape) return nullptr;
    engine::Node* container = landscape->getChildByName(name);
    if (!container) {
        container = engine::Node::create();
        container->setPosition(position);
        landscape->addChild(container, 5, name);
    }
    return container;
}

// Also called with the id already selected, to redraw after an unlock or on entry. The id is
// stored first because setHeroUI() and showRedDot() read selectedHeroId_ instead of taking a
// parameter.
void MainView::switchRole(int heroId) {
    selectedHeroId_ = heroId;
    engine::Node* container = ensureContainer("pigContainer", engine::Vec2(667, 375));
    const float w = winSize().width;
    if (showcaseHero_) {
        // The old figure leaves to the right while the new one comes in from the left: at a width
        // of 1334 the offsets are 667 and -667. The pointer is cleared at once, so later effects
        // go to the new figure.
        showcaseHero_->outShow(engine::Vec2(w / 2, 0), container);
        showcaseHero_ = nullptr;
        propEffectShown_ = false;
    }
    if (container) {
        showcaseHero_ = game::Hero::create(heroId, 1);
        if (showcaseHero_) {
            showcaseHero_->inShow(engine::Vec2(-w / 2, 0), engine::Vec2(0, 0), container, true);
            container->addChild(showcaseHero_, 1);
        }
    }

    UserData* user = UserData::getInstance();
    // Starts from the owned look, and the branch for a hero the player lacks switches it over.
    // Such a hero shows level 1 and no weapon.
    setHeroUI(false);
    int level = 1;
    if (UserData::HeroData* hero = user->getHeroById(heroId)) {
        user->setHero(heroId);
        addArtifct(hero->artifactId);
        level = hero->level;
    } else {
        setHeroUI(true);
        addArtifct(0);
    }
    setTextValue("txt_lv", std::to_string(level));
    setTextValue("txt_fightForce", std::to_string(calcFighting(heroId, 0)));
    showRedDot();
}

// An id of 0 only sends the current weapon away. The weapon's container sits 80 to the left of the
// hero's and 100 above it.
void MainView::addArtifct(int artifactId) {
    engine::Node* container = ensureContainer("artifctContainer", engine::Vec2(587, 475));
    const float w = winSize().width;
    if (showcaseWeapon_) {
        showcaseWeapon_->outShow(engine::Vec2(w / 2, 0), container);
        showcaseWeapon_ = nullptr;
    }
    if (artifactId == 0 || !container) return;
    showcaseWeapon_ = game::Artifact::create(artifactId, 1);
    if (!showcaseWeapon_) return;
    showcaseWeapon_->inShow(engine::Vec2(-w / 2, 0), engine::Vec2(0, 0), container);
    container->addChild(showcaseWeapon_, 1);
}

// Switches between two sets of controls: force, level and upgrades for an owned hero, price and
// free trial for a locked one. The price text is written in both cases but shown only when locked.
void MainView::setHeroUI(bool locked) {
    for (const char* name :
         {"proFightForce", "proLevel", "btn_roleLvUp", "btn_skillStrength", "font_enter"})
        setVisible(name, !locked);
    setVisible("txt_price", locked);
    setVisible("free_btn", locked);
    setVisible("ani_fire", false);
    setVisible("btn_lvUpSoon", false);
    const int hero = selectedHeroId_;
    // Heroes 3, 4 and 5 share one text, hero 1 has its own, and hero 2 falls through to the last
    // key.
    const char* key = (hero == 3 || hero == 4 || hero == 5) ? "unlock_tips_2"
                      : hero == 1                           ? "unlock_tips_1"
                                                            : "unlock_tips_3";
    setTextValue("txt_price", GBKToUTF8(key));
    if (hero == 1) {
        if (engine::Node* price = getNodeByName("txt_price"))
            price->setContentSize(engine::Size(136, 82));
    }
    // Narrows the setting made above: a locked hero that has already been tried keeps its price
    // text but loses the trial button.
    if (locked) setVisible("free_btn", !UserData::getInstance()->isAlreadyTrial(hero));
}

// ---- red dots ---------------------------------------------------------------------------------

bool MainView::isDotShown(engine::Node* node) {
    engine::Node* dot = node ? seekNodeByName(node, "cntNode") : nullptr;
    return dot && dot->isVisible();
}

// Works on the child named cntNode. A missing owner or child is ignored, so callers can pass
// look-up results straight in.
void MainView::setDot(engine::Node* owner, bool shown) {
    if (!owner) return;
    if (engine::Node* dot = seekNodeByName(owner, "cntNode")) dot->setVisible(shown);
}

// Counts the entries of mapStar at difficulty 0. Its callers compare the count with the 7 levels
// that open the artifacts.
int MainView::normalLevelsWithProgress() const {
    return static_cast<int>(UserData::getInstance()->getMapDataByDifficulty(0).mapStar.size());
}

// Returns the owned heroes that can afford a skill or badge upgrade. The two flags are cleared
// first and speak only of the selected hero. Skills come first, and a hero that passes there is
// not checked for badges, so it enters the list once.
std::vector<int> MainView::heroesWithUpgrades(bool& skillDot, bool& badgeDot) const {
    UserData* user = UserData::getInstance();
    const Sys* sys = Sys::getInstance();
    std::vector<int> marked;
    skillDot = badgeDot = false;
    for (const auto& owned : user->getHeros()) {
        if (!owned) continue;
        // Each hero is judged by its own skills and its own badges.
        bool skill = false;
        for (const Sys::Skill* s : sys->getSkillListByHeroId(owned->id)) {
            if (!s) continue;
            const int level = owned->getSkillLevel(s->id);
            // The price rises evenly with the level: base 100 and step 50 ask for 200 at level 3.
            // The 64-bit terms keep large products from overflowing.
            const int64_t cost =
                int64_t(s->upgradeCostBase) + int64_t(s->upgradeCostStep) * (level - 1);
            if (cost <= user->getGold()) {
                skill = true;
                break;
            }
        }
        if (skill) {
            marked.push_back(owned->id);
            if (owned->id == selectedHeroId_) skillDot = true;
            continue;
        }
        for (int group = 1; group <= 5; ++group) {
            const int level = user->getArmorialLv(owned->id, group);
            // Badge groups stop at level 5. Below that, the next level is paid with the pieces
            // that belong to this hero.
            if (level >= 5) continue;
            if (sys->getCostOfArmorial(owned->id, group, level + 1) <=
                user->getArmorialPieceCntById(owned->id)) {
                marked.push_back(owned->id);
                if (owned->id == selectedHeroId_) badgeDot = true;
                break;
            }
        }
    }
    return marked;
}

// Works out the weapon, skill, badge and level dots anew from the player's data, so it can run
// after any change. The list "marked" gathers the heroes whose portraits get a dot.
void MainView::showRedDot() {
    UserData* user = UserData::getInstance();
    const Sys* sys = Sys::getInstance();

    bool weaponDot = false;
    if (normalLevelsWithProgress() > kArtifactLevels - 1) {
        for (const Sys::Artifact* a : sys->getArtifactList()) {
            if (!a || !user->isOwnArtifact(a->id)) continue;
            const int level = user->getArtifactLevelById(a->id);
            // The cost the artifact screen charges for the next level.
            const int64_t cost = int64_t(a->costBase) + int64_t(a->costStep) * (level - 1);
            // An artifact at its top level is passed over however much EP there is. One affordable
            // upgrade is enough to light the button.
            if (level < a->maxLevel && user->getEP() >= cost) {
                weaponDot = true;
                break;
            }
        }
    }
    setDot(getNodeByName("btn_weapon"), weaponDot);

    bool skillDot = false, badgeDot = false;
    std::vector<int> marked = heroesWithUpgrades(skillDot, badgeDot);
    setDot(getNodeByName("btn_skill"), skillDot);
    setDot(getNodeByName("btn_skillStrength"), skillDot);
    setDot(getNodeByName("btn_heXin"), badgeDot);

    int books = 0;
    // A negative count is taken as 0 so that it cannot cancel books of another type: -1, 2 and 0
    // make 2.
    for (int type : kExpBookTypes) books += std::max(0, user->getExpBookByType(type));
    bool levelDot = false;
    if (books > 0) {
        levelDot = user->getHeroById(selectedHeroId_) != nullptr;
        // A single book marks every owned hero. An id may now be in the list twice, which does no
        // harm because the list is only searched.
        for (const auto& owned : user->getHeros())
            if (owned) marked.push_back(owned->id);
    }
    setDot(getNodeByName("btn_roleLvUp"), levelDot);

    // The dots on the buttons are set by now; only the portraits need the carousel.
    if (!carousel_) return;
    for (headNode* head : carousel_->getHeads()) {
        if (!head) continue;
        // Removed first, so that repeated calls do not stack dots and a portrait with nothing left
        // to upgrade loses its own.
        head->removeChildByName("cntNode");
        const int id = head->getHeroId();
        if (!user->getHeroById(id) || std::find(marked.begin(), marked.end(), id) == marked.end())
            continue;
        if (engine::Sprite* dot = engine::Sprite::create("blazewingUI/Common/cntNode.png")) {
            dot->setPosition(50, 42);
            head->addChild(dot, 10, "cntNode");
        }
    }
}

// ---- top icons --------------------------------------------------------------------------------

void MainView::initIcons() {
    std::vector<int> ids;
    // The wheel goes to the front of the list, so with nine icons it takes the highest slot,
    // topIcoin9.
    if (HostSettings::getShowTurntable() != 0) ids.push_back(kLuckyWheelIcon);
    ids.insert(ids.end(), std::begin(kTopIconIds), std::end(kTopIconIds));
    for (int id : ids) {
        engine::Node* icon = engine::LayoutLoader::createNode("blazewingUI/TopGiftIcoin.csb");
        if (!icon) continue;
        const std::string key = std::to_string(id);
        icon->setName("Gift_Enter_" + key);
        // The tag identifies the icon from here on: getTopIcon() and the dot rules look icons up
        // by it.
        icon->setTag(id);
        if (auto* btn = dynamic_cast<engine::ui::Widget*>(seekNodeByName(icon, "btn"))) {
            btn->setTag(id);
            btn->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::TouchEventType type) {
                    onTouchButton(sender, type);
                });
        }
        setPicture(seekNodeByName(icon, "icoinPic"),
                   "blazewingUI/TopGiftIcoin/topGift_" + key + ".png");
        setPicture(seekNodeByName(icon, "fontPic"),
                   "blazewingUI/TopGiftIcoin/topGift_title_" + key + ".png");
        // The icon has no parent yet; the list holds it until refreshIcons() puts it into a slot.
        topIcons_.pushBack(icon);
    }
    refreshIcons();
}

std::vector<engine::Node*> MainView::getTopIcons() const {
    return std::vector<engine::Node*>(topIcons_.begin(), topIcons_.end());
}

engine::Node* MainView::getTopIcon(int id) const {
    for (engine::Node* icon : topIcons_)
        if (icon->getTag() == id) return icon;
    return nullptr;
}

// Fills the slots from the highest number down and skips hidden icons, so free slots collect at
// the low numbers. With eight icons and the newcomer pack taken, icon 21 goes to topIcoin8, icon 8
// to topIcoin2, and topIcoin1 stays empty.
void MainView::refreshIcons() {
    const int count = static_cast<int>(topIcons_.size());
    std::vector<engine::Node*> slots;
    for (int k = 1; k <= count; ++k) {
        engine::Node* slot = getNodeByName(("topIcoin" + std::to_string(k)).c_str());
        slots.push_back(slot);
        if (!slot) continue;
        // The icons are kept; only their place changes.
        slot->removeAllChildrenWithCleanup(false);
    }
    // Each placeholder keeps its layout height less the origin, however often this runs.
    if (iconSlotHomes_.empty()) {
        // A missing slot still gets an entry, which keeps the indexes of the two lists in step.
        for (engine::Node* slot : slots)
            iconSlotHomes_.push_back(slot ? slot->getPosition() : engine::Vec2());
    }
    if (UserData::getInstance()->getIsGetNewSoldier() > 0) {
        if (engine::Node* newcomer = getTopIcon(kNewcomerIcon)) newcomer->setVisible(false);
    }
    int next = count;
    for (engine::Node* icon : topIcons_) {
        if (!icon->isVisible()) continue;
        if (next < 1) break;
        engine::Node* slot = slots[static_cast<std::size_t>(next - 1)];
        if (slot) {
            icon->removeFromParentAndCleanup(false);
            slot->addChild(icon);
            const engine::Vec2 home = iconSlotHomes_[static_cast<std::size_t>(next - 1)];
            slot->setPosition(home.x, home.y - origin_.y);
        }
        // Counts down even when the slot is missing, so that one icon goes without a place and the
        // others keep theirs.
        --next;
    }
}

void MainView::setIconDots() {
    UserData* user = UserData::getInstance();
    // Gives every icon the first-open rule. Icons 21, 22 and 23 have rules of their own that
    // overwrite it below, so this loop must stay first.
    for (engine::Node* icon : topIcons_) setDot(icon, user->isFirstOpenGift(icon->getTag()));
    setDot(getTopIcon(21), user->getIntegral() > 4);
    setDot(getTopIcon(23), user->getIsSignIn() == 0);
    bool claimable = false;
    for (const Sys::OnlineAward* award : Sys::getInstance()->getOnlineAwardList()) {
        // The award's time is scaled by 60 before it is compared with the online total: a time of
        // 10 is reached at 600. The 64-bit product cannot overflow.
        if (award && int64_t(award->time) * 60 <= user->getTotalOnlieTime() &&
            !user->isGetOnlineAward(award->id)) {
            claimable = true;
            break;
        }
    }
    setDot(getTopIcon(22), claimable);
}

// ---- joy gift ---------------------------------------------------------------------------------

std::string MainView::clockText(int seconds) {
    // Negative input shows as 00:00:00. Hours are not wrapped: 3661 gives 01:01:01 and 360000
    // gives 100:00:00.
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

void MainView::updateJoyTime(float /*dt*/) {
    engine::Node* scene = getNodeByName("Scene");
    engine::Node* joy = scene ? seekNodeByName(scene, "qiaoYiGift_btn") : nullptr;
    if (!joy) return;
    // The waiting time is read afresh on each tick, so dt is not needed and no drift builds up. At
    // 0 or less the button opens with its dot and circle; at 90 it takes no touches and shows
    // 00:01:30.
    const int t = UserData::getInstance()->getJoyGiftTime();
    engine::Node* time = seekNodeByName(joy, "txt_time");
    engine::Node* circle = seekNodeByName(joy, "ani_bgCircle");
    if (t <= 0) {
        setTouch(joy, true);
        setDot(joy, true);
        if (circle) circle->setVisible(true);
        setText(time, GBKToUTF8("joyGifthint"));
    } else {
        setTouch(joy, false);
        setDot(joy, false);
        if (circle) circle->setVisible(false);
        setText(time, clockText(t));
    }
}

// ---- limited-time sale ------------------------------------------------------------------------

void MainView::openFlashSale() {
    // The save file exists before the hub first opens; a store without a save time is the
    // first run.
    if (engine::KeyValueStore::instance().getInteger(kSaleSavedAtKey, 0) == 0) {
        // Set before refreshSale(), which stores this value through saveFlashData().
        saleSeconds_ = kSaleSeconds;
        refreshSale();
    }
}

void MainView::saveFlashData() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.setInteger(kSaleSecondsKey, saleSeconds_);
    store.setInteger(kSaleSavedAtKey, getSysTime());
    store.setInteger(kSaleArtifactKey, saleArtifactId_);
    store.setInteger(kStrongestHeroKey, strongestHeroId_);
}

void MainView::loadFlashData() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    // A missing key falls back to a full run here, and to the current member values for the two
    // ids below.
    saleSeconds_ = store.getInteger(kSaleSecondsKey, kSaleSeconds);
    saleArtifactId_ = store.getInteger(kSaleArtifactKey, saleArtifactId_);
    strongestHeroId_ = store.getInteger(kStrongestHeroKey, strongestHeroId_);
}

// An empty artifact list counts as owning everything, and refreshFlashSale() then stops the sale.
bool MainView::ownsEveryArtifact() const {
    UserData* user = UserData::getInstance();
    for (const Sys::Artifact* a : Sys::getInstance()->getArtifactList())
        if (a && !user->isOwnArtifact(a->id)) return false;
    return true;
}

// Chooses what the sale offers. It finds the hero with the highest force, then picks at random
// among that hero's artifacts the player lacks, or among the other lacking ones if there are none.
// With nothing left to offer, the old artifact id stays. The time left is not changed here, only
// saved, so callers set it themselves.
void MainView::refreshSale() {
    int best = 0;
    for (int id = 1; id <= 5; ++id) {
        const int force = calcFighting(id, 0);
        // On equal values the lower id stays.
        if (id == 1 || force > best) {
            best = force;
            strongestHeroId_ = id;
        }
    }
    UserData* user = UserData::getInstance();
    std::vector<int> preferred, others;
    for (const Sys::Artifact* a : Sys::getInstance()->getArtifactList()) {
        if (!a || user->isOwnArtifact(a->id)) continue;
        (a->proper == strongestHeroId_ ? preferred : others).push_back(a->id);
    }
    const std::vector<int>& pool = preferred.empty() ? others : preferred;
    if (!pool.empty()) {
        const int pick = engine::Random::shared().randomInt(0, static_cast<int>(pool.size()) - 1);
        saleArtifactId_ = pool[static_cast<std::size_t>(pick)];
    }
    saveFlashData();
}

void MainView::checkFlash() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    loadFlashData();
    const int64_t savedAt = store.getInteger(kSaleSavedAtKey, 0);
    const int64_t now = getSysTime();
    // A clock set back cannot give the sale more than its full run.
    const int64_t away = std::max<int64_t>(0, now - savedAt);
    const int64_t left = std::min<int64_t>(saleSeconds_, kSaleSeconds) - away;
    // The sale ran out while the screen was gone, and later runs are taken to have followed back
    // to back. With a run of 100 s, 30 s left and 250 s away, left is -220; 220 % 100 is 20, so
    // the present run has 80 s to go.
    if (left < 0) {
        saleSeconds_ = kSaleSeconds - static_cast<int>((-left) % kSaleSeconds);
        refreshSale();
    } else if (UserData::getInstance()->isOwnArtifact(saleArtifactId_)) {
        // The artifact on offer is already owned, so a full new run starts with a new choice.
        saleSeconds_ = kSaleSeconds;
        refreshSale();
    } else {
        saleSeconds_ = static_cast<int>(left);
    }
    engine::Node* button = getNodeByName("limitTimeGift_btn");
    if (button) button->setVisible(true);
    saleTimeLabel_ =
        dynamic_cast<engine::ui::Text*>(button ? seekNodeByName(button, "txt_time") : nullptr);
    saleRemainder_ = 0;
    saleRunning_ = true;
    schedule([this](float dt) { updateFlashSaleTime(dt); }, 1.0f, kSaleTick);
    // A step of 0 takes no time off and only writes the label, which would otherwise wait for the
    // first tick.
    updateFlashSaleTime(0);
}

void MainView::updateFlashSaleTime(float dt) {
    // Ticks are not exactly one second long, so fractions are carried over: 0.4 kept plus 1.7
    // takes off 2 seconds and keeps 0.1. A negative dt counts as 0.
    saleRemainder_ += std::max(0.0f, dt);
    const int whole = static_cast<int>(saleRemainder_);
    saleRemainder_ -= static_cast<float>(whole);
    saleSeconds_ -= whole;
    // Zero is still shown as 00:00:00; the new run starts with the step that goes below it.
    if (saleSeconds_ < 0) {
        saleSeconds_ = kSaleSeconds;
        refreshSale();
    }
    if (saleTimeLabel_) saleTimeLabel_->setString(clockText(saleSeconds_));
}

void MainView::refreshFlashSale() {
    // With nothing left to sell, the button stops taking touches and the countdown ends, so the
    // label keeps its last value.
    if (ownsEveryArtifact()) {
        setTouch(getNodeByName("limitTimeGift_btn"), false);
        unschedule(kSaleTick);
        saleRunning_ = false;
        return;
    }
    refreshSale();
    saleSeconds_ = kSaleSeconds;
    saleRemainder_ = 0;
    // refreshSale() has saved already, but with the old seconds, so the full run is written again.
    saveFlashData();
}

// ---- function bar -----------------------------------------------------------------------------

void MainView::showFuncBtn(std::function<void()> done) {
    slideFuncBar(true, std::move(done));
}

void MainView::hideFuncBtn(std::function<void()> done) {
    slideFuncBar(false, std::move(done));
}

// Both directions pass the bounce height: up goes to 64 and then 44, down goes to 64 and then -86.
// A call during a slide queues no second one; its callback runs while the bar is still moving.
void MainView::slideFuncBar(bool up, std::function<void()> done) {
    engine::Node* bar = getNodeByName("funcBtnBase");
    if (!bar || funcBtnShown_ == up || funcBtnMoving_) {
        // Nothing to move: what was to follow the slide follows now.
        if (done) done();
        return;
    }
    funcBtnMoving_ = true;
    const float x = bar->getPosition().x;
    bar->runAction(engine::Sequence::create(
        engine::MoveTo::create(kFuncBarStep, engine::Vec2(x, kFuncBarBounceY)),
        engine::MoveTo::create(kFuncBarStep, engine::Vec2(x, up ? kFuncBarUpY : kFuncBarLoweredY)),
        engine::Call::create([this, up, done] {
            // The flags change before the callback runs, so a slide started from inside it is
            // accepted.
            funcBtnMoving_ = false;
            funcBtnShown_ = up;
            if (done) done();
        })));
}

// ---- effects ----------------------------------------------------------------------------------

void MainView::playOnShowcase(const std::string& path) {
    // Uses the same container as switchRole(), so the effect appears at the hero on show. Order 10
    // places it in front of the figure, which was added with order 1.
    engine::Node* container = ensureContainer("pigContainer", engine::Vec2(667, 375));
    if (!container) return;
    ResCSB* effect = Res::createWithCSB(path);
    if (!effect) return;
    effect->getNode()->setPosition(container->getAnchorPointInPoints());
    container->addChild(effect->getNode(), 10);
    effect->playOnceThenRemove();
}

void MainView::showGetGoldAnim() {
    playOnShowcase("blazewingUI/Ani_goldBomb.csb");
}

void MainView::showUnlockAnim() {
    // The sound starts even if the picture effect cannot be created, because playOnShowcase()
    // simply returns in that case.
    SoundMgr::playSound("levelup");
    playOnShowcase("blazewingUI/Ani_levelUpShine.csb");
}

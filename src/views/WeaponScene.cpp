/*
 * Shows one artifact on one hero and lets the player buy, upgrade and equip it. Two choices drive
 * the screen: heroId_, set by switchRole(), and artifactId_, set by switchArtifct(). Both methods
 * swap a showcase figure and end in buttonStatus(), which redraws the artifact buttons and then
 * calls loadData() for the detail panel. The redraw leaves prices in the tags of the buy and
 * upgrade buttons, and ClickButtonResponse() charges from those tags. Artifact changes reported by
 * events run the same redraw.
 */
#include "views/WeaponScene.h"

#include <string>
#include <vector>

#include "common/ListenerRecorder.h"
#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "game/Artifact.h"
#include "game/Hero.h"
#include "game/ScrollBgLayer.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"
#include "sound/SoundMgr.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"
#include "views/LoopHeadView.h"
#include "views/ScreenParts.h"

namespace sp = screenparts;

namespace {

// The layout has buttons weaponBtn_1 to weaponBtn_5; the table may be shorter or longer than that.
constexpr int kArtifactButtons = 5;
// Passed to showGift() when energy does not cover an upgrade, and by the counter's add button.
constexpr int kEpGift = 9;
// Passed to showGift() when gems do not cover a purchase.
constexpr int kGemGift = 14;

std::string heroHead(int heroId) {
    return "ui/hero/hero_" + std::to_string(heroId) + ".png";
}

float windowWidth() {
    return engine::Runtime::getInstance()->getWinSize().width;
}

}  // namespace

WeaponScene::WeaponScene() {
    UserData::HeroData* active = UserData::getInstance()->getActiveHero();
    // Falls back to hero 2 when there is no active hero or its id is below 1.
    heroId_ = active && active->id >= 1 ? active->id : 2;
}

WeaponScene::~WeaponScene() {
    // The listeners capture this and the pop-up layer refers to this screen, so both ties are cut
    // before the object goes.
    ListenerRecorder::getInstance()->remove(this);
    PublicPopWin::forgetLayer(this);
}

engine::Scene* WeaponScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    return sp::holdScreen(scene, WeaponScene::create(), kTag);
}

// Builds the static parts and draws the panel once. The artifact buttons must be wired before
// buttonStatus(), which identifies them by the tags set there.
bool WeaponScene::init() {
    if (!BaseUI::init()) return false;
    initWidget("PopWeapon", 1);
    origin_ = engine::Runtime::getInstance()->getVisibleOrigin();
    sp::playTimeline(getLayoutRoot(), "blazewingUI/PopWeapon.csb", false);
    placeButtons();
    intiKeyBoardListner();
    wireButton("back_btn", Wiring::LoadScene);
    wireButton("equip_btn");
    wireButton("buy_btn");
    wireButton("upgrade_btn");
    wireArtifactButtons();

    // Carousel and background both hang on the layout root; without a root neither is made, and
    // ensureContainer() falls back to the screen itself.
    if (engine::Node* root = getLayoutRoot()) {
        carousel_ = LoopHeadView::create();
        carousel_->setOwerner(this);
        carousel_->initHead(LoopHeadView::heroRing(), heroId_);
        // Shifts the carousel by the visible origin, as placeButtons() does for the buttons.
        carousel_->setPositionX(carousel_->getPositionX() + origin_.x);
        root->addChild(carousel_, 1);
        if (ScrollBgLayer* bg = ScrollBgLayer::create("yh")) {
            bg->setPosition(engine::Vec2(0, 0));
            bg->setName("scrollBgLayer");
            root->addChild(bg, -1);
        }
    }
    UserData::HeroData* active = UserData::getInstance()->getActiveHero();
    // Opens on what the active hero wears, or on artifact 1 when it wears nothing or there is no
    // active hero.
    artifactId_ = active && active->artifactId >= 1 ? active->artifactId : 1;
    buttonStatus(artifactId_);
    addEpCounter();
    return true;
}

void WeaponScene::placeButtons() {
    const float ox = origin_.x, oy = origin_.y;
    auto place = [this](const char* name, float x, float y) {
        if (engine::Node* node = getNodeByName(name)) node->setPosition(engine::Vec2(x, y));
    };
    place("equip_btn", ox + 762, oy + 85);
    // Upgrade and buy share one spot: buttonStatus() shows upgrade for an owned artifact and buy
    // for any other, so they are not visible together.
    place("upgrade_btn", ox + 1010, oy + 85);
    place("buy_btn", ox + 1010, oy + 85);
    place("back_btn", ox + 1050, oy + 692);
}

// Ties each button to a table row through its tag, which holds the artifact id from then on.
// Button 1 stands for row 0, button 2 for row 1, and so on; table rows past the fifth get no
// button.
void WeaponScene::wireArtifactButtons() {
    const std::vector<Sys::Artifact*>& table = Sys::getInstance()->getArtifactList();
    if (static_cast<int>(table.size()) < kArtifactButtons)
        engine::log("WeaponScene: %d artifacts for %d buttons", static_cast<int>(table.size()),
                    kArtifactButtons);
    for (int i = 1; i <= kArtifactButtons; ++i) {
        const std::string name = "weaponBtn_" + std::to_string(i);
        auto* button = dynamic_cast<engine::ui::Widget*>(getNodeByName(name.c_str()));
        if (!button) continue;
        // A short table leaves the spare buttons out rather than standing for nothing.
        if (i > static_cast<int>(table.size())) {
            button->setVisible(false);
            button->setTouchEnabled(false);
            // Tag 0 marks a button without an artifact, and buttonStatus() skips it, so a real
            // artifact must not have the id 0.
            button->setTag(0);
            continue;
        }
        button->setTag(table[i - 1]->id);
        button->addTouchEventListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
            onTouchWeapon(sender, type);
        });
    }
}

// Loads the energy counter from its own layout and keeps it above the rest with z order 999. Its
// add button lives in that layout and is wired by hand here. When the layout cannot be loaded,
// chipsRes_ stays unset and showEp() does nothing.
void WeaponScene::addEpCounter() {
    ResCSB* res = Res::createWithCSB("blazewingUI/Chips_res.csb");
    if (!res) return;
    chipsRes_ = res->getNode();
    chipsRes_->setName("Chips_res");
    addChild(chipsRes_, 999);
    res->playLoop();
    if (auto* add = dynamic_cast<engine::ui::Widget*>(
            sp::find(sp::find(chipsRes_, "res_chips"), "add_btn"))) {
        add->addTouchEventListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
            onTouchButton(sender, type);
        });
    }
    showEp();
}

void WeaponScene::showEp() {
    if (!chipsRes_) return;
    sp::setText(sp::find(chipsRes_, "res_chips"), "goldNum",
                std::to_string(UserData::getInstance()->getEP()));
}

void WeaponScene::onEnter() {
    BaseUI::onEnter();
    // Figures are brought in on entry rather than in init(), so they slide in once the screen is
    // shown.
    switchRole(heroId_);
    switchArtifct(artifactId_);
    events::listen(this, events::kArtifact, [this] { buttonStatus(artifactId_); });
    events::listen(this, events::kArtifactLevel, [this] {
        // Levels change attack, cost and stars, so the panel is redrawn before the shine plays.
        buttonStatus(artifactId_);
        showLevelUpAnim();
    });
    events::listen(this, events::kUdcEp, [this] { showEp(); });
}

engine::Node* WeaponScene::sceneNode() const {
    return getNodeByName("Scene");
}

// Returns the named stage node, making it at the given position on first use. An existing one is
// returned as it is, so `at` has no effect on later calls.
engine::Node* WeaponScene::ensureContainer(const char* name, const engine::Vec2& at) {
    engine::Node* bg = getNodeByName("scrollBgLayer");
    engine::Node* parent = bg ? bg : getLayoutRoot();
    if (!parent) parent = this;
    if (engine::Node* existing = parent->getChildByName(name)) return existing;
    engine::Node* container = engine::Node::create();
    container->setPosition(at);
    container->setName(name);
    parent->addChild(container, 5);
    return container;
}

// Changes the shown hero and redraws, because the equip button and the level requirement depend on
// the hero as well as on the artifact.
void WeaponScene::switchRole(int heroId) {
    heroId_ = heroId;
    engine::Node* container = ensureContainer("pigContainer", engine::Vec2(497, 375));
    const float w = windowWidth();
    // The old figure goes half a window width to the right while the new one comes from the same
    // distance on the left.
    if (showcaseHero_) {
        showcaseHero_->outShow(engine::Vec2(w / 2, 0), container);
        showcaseHero_ = nullptr;
    }
    if (game::Hero* hero = game::Hero::create(heroId, 1)) {
        showcaseHero_ = hero;
        hero->inShow(engine::Vec2(-w / 2, 0), engine::Vec2(0, 0), container, false);
        container->addChild(hero, 1);
    }
    UserData* user = UserData::getInstance();
    // A hero that is not owned can be looked at here but is not made the player's current hero.
    if (user->getHeroById(heroId)) user->setHero(heroId);
    buttonStatus(artifactId_);
}

// Changes the shown artifact in the same way as switchRole() does the hero. artifactId_ must be
// set before buttonStatus(), since loadData() reads the member and not the argument.
void WeaponScene::switchArtifct(int artifactId) {
    artifactId_ = artifactId;
    engine::Node* container = ensureContainer("artifctContainer", engine::Vec2(417, 475));
    const float w = windowWidth();
    if (showcaseArtifact_) {
        showcaseArtifact_->outShow(engine::Vec2(w / 2, 0), container);
        showcaseArtifact_ = nullptr;
    }
    if (game::Artifact* artifact = game::Artifact::create(artifactId, 1)) {
        showcaseArtifact_ = artifact;
        artifact->inShow(engine::Vec2(-w / 2, 0), engine::Vec2(0, 0), container);
        container->addChild(artifact, 1);
    }
    buttonStatus(artifactId);
}

// Redraws all artifact buttons and the choice of action buttons, then the panel. `selected` should
// equal artifactId_, as it does at every call here: the buttons follow the argument and the panel
// follows the member.
void WeaponScene::buttonStatus(int selected) {
    UserData* user = UserData::getInstance();
    Sys* sys = Sys::getInstance();
    engine::Node* scene = sceneNode();
    for (int i = 1; i <= kArtifactButtons; ++i) {
        engine::Node* button = sp::find(scene, "weaponBtn_" + std::to_string(i));
        if (!button || button->getTag() == 0) continue;
        const int t = button->getTag();
        // The chosen button takes no touches, so tapping it again does not replay the slide.
        sp::setTouchable(button, t != selected);
        sp::show(button, "currentChoose", t == selected);
        const int level = user->getArtifactLevelById(t);
        // One star for every ten full levels: level 25 gives 25 / 10 = 2, so star1 and star2 are
        // lit.
        for (int j = 1; j <= 5; ++j) sp::show(button, "star" + std::to_string(j), level / 10 >= j);
        // The wearer's hero id, with 0 meaning that nobody wears the artifact.
        const int wearer = user->getEnabledArtifactHeroId(t);
        if (engine::Node* head = sp::find(button, "container_equHero")) {
            head->setVisible(wearer != 0);
            if (wearer != 0) sp::setPicture(head, heroHead(wearer));
        }
        const Sys::Artifact* record = sys->getArtifactById(t);
        // The mark means "can be bought now": not owned, known to the tables, and covered by the
        // player's gems.
        sp::show(button, "cntNode",
                 !user->isOwnArtifact(t) && record && user->getGem() >= record->costDiamond);
    }
    const bool owned = user->isOwnArtifact(selected);
    sp::show(scene, "equip_btn", owned);
    sp::show(scene, "upgrade_btn", owned);
    sp::show(scene, "buy_btn", !owned);
    // Must come last: loadData() hides the upgrade button again for an artifact at its top level,
    // which the lines above have just shown.
    loadData();
}

// Fills the detail panel and the three action buttons for artifactId_ and heroId_. An id the
// tables lack is logged, and the panel keeps its earlier contents.
void WeaponScene::loadData() {
    const Sys::Artifact* r = Sys::getInstance()->getArtifactById(artifactId_);
    if (!r) {
        engine::log("WeaponScene: no artifact %d", artifactId_);
        return;
    }
    UserData* user = UserData::getInstance();
    engine::Node* scene = sceneNode();
    engine::Node* panel = sp::find(scene, "roleBase");
    const int level = user->getArtifactLevelById(artifactId_);
    // Level 1 has the base values and each further level adds one step. With a base of 100 and a
    // step of 10, level 3 has 100 + 10 * 2 = 120 now and 130 next. The upgrade cost grows the same
    // way from costBase.
    const int attackNow = r->atkBase + r->atkStep * (level - 1);
    const int attackNext = r->atkBase + r->atkStep * level;
    const int upgradeCost = r->costBase + r->costStep * (level - 1);
    const int starCount = level / 10;

    sp::setText(panel, "txt_name", r->name);
    sp::setText(panel, "txt_fightForce",
                "+" + GBKToUTF8("fighting") + std::to_string(calcArtifactFighting(artifactId_)));
    sp::setText(panel, "txt_level", std::to_string(level) + "/" + std::to_string(r->maxLevel));
    sp::setText(panel, "txt_attack", std::to_string(attackNow));
    sp::setText(panel, "txt_attackUp", std::to_string(attackNext));
    // The "next" attack and its arrow make sense only between the ends: not at level 0 and not at
    // the top level.
    const bool growing = level != 0 && level != r->maxLevel;
    sp::show(panel, "txt_attackUp", growing);
    sp::show(panel, "upArrow", growing);
    for (int j = 1; j <= 5; ++j) sp::show(panel, "star" + std::to_string(j), j <= starCount);

    const int wearer = user->getEnabledArtifactHeroId(artifactId_);
    if (engine::Node* pic = sp::find(panel, "container_rolePicEqu")) {
        // No wearer: no picture at all rather than a missing file.
        pic->setVisible(wearer != 0);
        if (wearer != 0) sp::setPicture(pic, heroHead(wearer));
    }
    if (wearer != 0) {
        const Sys::Hero* hero = Sys::getInstance()->getHeroById(wearer);
        sp::setText(panel, "txt_active", GBKToUTF8("equip") + (hero ? hero->name : std::string()));
        sp::setTextColor(panel, "txt_active", sp::kGreen);
    } else {
        sp::setText(panel, "txt_active", GBKToUTF8("unequipped"));
        sp::setTextColor(panel, "txt_active", sp::kRed);
    }
    sp::setPicture(sp::find(panel, "container_rolePic"), heroHead(r->proper));
    // The exclusive bonus applies when the wearer is the hero the artifact belongs to; being worn
    // by someone else is not enough.
    const bool exclusive = wearer != 0 && wearer == r->proper;
    sp::setText(panel, "txt_activezhuanShu", GBKToUTF8(exclusive ? "activate" : "unactivate"));
    sp::setTextColor(panel, "txt_activezhuanShu", exclusive ? sp::kGreen : sp::kRed);
    sp::show(panel, "txt_activeNum", exclusive);

    // This is the hero in the carousel, who need not be the wearer. One not owned counts as level
    // 0.
    const UserData::HeroData* carouselHero = user->getHeroById(heroId_);
    const int heroLevel = carouselHero ? carouselHero->level : 0;
    sp::setText(panel, "txt_equLevel",
                std::to_string(heroLevel) + "/" + std::to_string(r->needLevel));
    sp::setTextColor(panel, "txt_equLevel", heroLevel < r->needLevel ? sp::kRed : sp::kGreen);
    sp::setPicture(sp::find(panel, "label_purple"),
                   "blazewingUI/PopWeapon/quality_" + std::to_string(r->quality) + ".png");
    sp::setText(panel, "txt_attackAddition",
                GBKToUTF8("atkBuff") + std::to_string(static_cast<int>(r->atkBuff * 100)) + "%");
    // The casts drop fractions. An attack of 120 with atkBuff 0.25 reads "25%" above and "(+30)"
    // here; the node is visible only for the exclusive wearer.
    sp::setText(
        panel, "txt_activeNum",
        "(+" + std::to_string(static_cast<int>(static_cast<float>(attackNow) * r->atkBuff)) + ")");

    if (engine::Node* upgrade = sp::find(scene, "upgrade_btn")) {
        sp::setText(upgrade, "fntTxt_stoneCnt", "+" + std::to_string(upgradeCost));
        // The tag is the price ClickButtonResponse() charges, so it must be renewed whenever the
        // artifact or its level changes.
        upgrade->setTag(upgradeCost);
        sp::show(upgrade, "cntNode", user->getEP() >= upgradeCost);
        // Only hides, never shows: making the button visible is left to buttonStatus().
        if (level >= r->maxLevel) upgrade->setVisible(false);
    }
    if (engine::Node* buy = sp::find(scene, "buy_btn")) {
        sp::setText(buy, "fntTxt_stoneCnt", "+" + std::to_string(r->costDiamond));
        buy->setTag(r->costDiamond);
    }
    if (engine::Node* equip = sp::find(scene, "equip_btn")) {
        // Worn by the carousel hero: the button reads "equipped" and takes no touches. Its mark
        // appears when the hero has the level; ownership needs no test, as the whole button is
        // hidden for an artifact not owned.
        const bool wornHere = wearer != 0 && wearer == heroId_;
        sp::show(equip, "font_equiped", wornHere);
        sp::show(equip, "font_equip", !wornHere);
        sp::setTouchable(equip, !wornHere);
        sp::show(equip, "cntNode", !wornHere && heroLevel >= r->needLevel);
    }
}

void WeaponScene::showLevelUpAnim() {
    SoundMgr::playSound("levelup", false);
    engine::Node* container = ensureContainer("artifctContainer", engine::Vec2(417, 475));
    ResCSB* res = Res::createWithCSB("blazewingUI/Ani_levelUpShine.csb");
    if (!res) return;
    engine::Node* shine = res->getNode();
    shine->setPosition(container->getAnchorPointInPoints());
    // At z order -1 the shine lies behind the artifact figure, which sits in the same container at
    // 1.
    container->addChild(shine, -1);
    res->playOnceThenRemove();
}

void WeaponScene::onTouchWeapon(engine::Ref* sender, engine::ui::TouchEventType type) {
    // Acts on release only, so the press and move events of the same touch do not switch the
    // artifact.
    if (type != engine::ui::TouchEventType::Ended) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    SoundMgr::playSound("common_button", false);
    switchArtifct(button->getTag());
}

// Purchases take the price from the button's tag and grant the level or artifact only if the
// payment succeeded; otherwise the matching gift window opens. Nothing is redrawn here: that is
// left to the listeners set in onEnter().
void WeaponScene::ClickButtonResponse(engine::Node* button) {
    if (!button) return;
    const std::string& name = button->getName();
    UserData* user = UserData::getInstance();
    if (name == "back_btn") {
        close();
    } else if (name == "upgrade_btn") {
        if (user->subEP(button->getTag())) {
            user->addArtifactLevelById(artifactId_, 1);
            user->saveSoon();
        } else
            PublicPopWin::showGift(kEpGift, {}, {});
    } else if (name == "buy_btn") {
        if (user->subGem(button->getTag())) {
            user->addArtifactById(artifactId_);
            user->saveSoon();
        } else
            PublicPopWin::showGift(kGemGift, {}, {});
    } else if (name == "equip_btn") {
        equip();
    } else if (name == "add_btn") {
        PublicPopWin::showGift(kEpGift, {}, {});
    }
}

// Equips when the artifact is owned and the carousel hero is owned with the needed level.
// Otherwise an owned hero of too low a level gets a hint, and a hero not owned leads to unlocking.
void WeaponScene::equip() {
    UserData* user = UserData::getInstance();
    const Sys::Artifact* r = Sys::getInstance()->getArtifactById(artifactId_);
    const UserData::HeroData* hero = user->getHeroById(heroId_);
    const int needLevel = r ? r->needLevel : 0;
    if (user->isOwnArtifact(artifactId_) && hero && hero->level >= needLevel) {
        user->setArtifact(artifactId_, heroId_);
        user->saveSoon();
        return;
    }
    if (hero) {
        if (hero->level < needLevel) showTips(GBKToUTF8("equipHint"));
        return;
    }
    // Hero 1 has a hint window of its own; the other heroes go through unlockHero().
    if (heroId_ == 1)
        PublicPopWin::showUnlockHint();
    else
        unlockHero(heroId_);
}

void WeaponScene::onKeyReleased(engine::KeyCode code) {
    if (sp::backKeyCloses(code)) close();
}

void WeaponScene::close() {
    SceneLoader::loadScene(MAIN, engine::Value());
}

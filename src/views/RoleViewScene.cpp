/*
 * Runs the hero screen in two forms, a menu with tabs and a preparation form with a fight button,
 * over three layout pages of which one is visible at a time. init wires the buttons and fixed
 * parts once; onEnter subscribes to player data events, builds the hero ring and opens the page
 * that fits the mode. Taps are told apart by button name in ClickButtonResponse, whose helpers
 * spend gold, gems or books through UserData. Page changes and most data events end in
 * refreshData, which redraws from UserData and the Sys tables for the current heroId_ and page_.
 */
#include "views/RoleViewScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/ListenerRecorder.h"
#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "common/SysDef.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/ScrollBgLayer.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"
#include "sound/SoundMgr.h"
#include "ui/NewbieGuide.h"
#include "ui/PopWin.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"
#include "views/LoopHeadView.h"
#include "views/ScreenParts.h"
#include "views/headNode.h"

namespace {

// Indexed directly by page number, so entry N must be the timeline file of the node FileNode_N.
// Reordering the entries would run one page's animation on another page's nodes.
constexpr const char* kPageFiles[] = {"", "blazewingUI/PopRoleView_rolePart.csb",
                                      "blazewingUI/PopRoleView_skillPart.csb",
                                      "blazewingUI/PopRoleView_levelUpPart.csb"};
// The k-th id fills slot icoinNode_k and also becomes the icon's name suffix, tag, picture suffix
// and gift number. The 4 in second place gives Gift_Enter_4 inside icoinNode_2, drawn with
// topGift_4.png.
constexpr int kGiftIcons[] = {8, 4, 7};
// Compared with the last digit of a skill id. That skill shows a stock count where the others show
// a level.
constexpr int kConsumableSkill = 3;
// Opened when subGold refuses a skill upgrade; kGemGift is its counterpart for a book that gems
// cannot cover.
constexpr int kGoldGift = 11;
constexpr int kGemGift = 14;
constexpr int kSkillGift = 10;
// Award type of the first experience book; book k is 11 + k.
constexpr int kBookTypeBase = 11;
// Length of an attribute row whose share is 1. A share of 0.8 gives 164.
constexpr float kRowWidth = 205.0f;
constexpr float kRowHeight = 25.0f;

// Both arrays run parallel to the rows table in loadData and to the nodes proBase_1 to proBase_4,
// so the four must keep one order: hit points, attack, defence, critical rate.
const char* const kRowBars[] = {"blazewingUI/RoleView/Tl_hp.png", "blazewingUI/RoleView/Tl_atk.png",
                                "blazewingUI/RoleView/Tl_def.png",
                                "blazewingUI/RoleView/Tl_bjl.png"};
const char* const kRowArrows[] = {"TL_hp_arrow", "TL_atk_arrow", "Tl_def_arrow", "Tl_bjl_arrow"};

// Gives null when no runtime exists, which registerListeners takes as a reason to subscribe to
// nothing.
engine::EventHub* liveHub() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime ? runtime->getEventHub() : nullptr;
}

// Sets the text of a text or bitmap-font widget.
void setLabel(engine::Node* node, const std::string& value) {
    // A null node or one of another type fails both casts and is left alone, so callers can pass
    // on a lookup result unchecked.
    if (auto* t = dynamic_cast<engine::ui::Text*>(node))
        t->setString(value);
    else if (auto* b = dynamic_cast<engine::ui::BitmapText*>(node))
        b->setString(value);
}

void setLabel(engine::Node* parent, const char* name, const std::string& value) {
    setLabel(BaseUI::seekNodeByName(parent, name), value);
}

void showNode(engine::Node* parent, const char* name, bool visible) {
    if (engine::Node* node = BaseUI::seekNodeByName(parent, name)) node->setVisible(visible);
}

void setPicture(engine::Node* parent, const char* name, const std::string& image) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(BaseUI::seekNodeByName(parent, name)))
        sprite->setTexture(image);
}

void setBar(engine::Node* parent, const char* name, float percent) {
    // Callers pass raw ratios, so 130 experience out of 100 would arrive as 130 and is shown as a
    // full bar.
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(BaseUI::seekNodeByName(parent, name)))
        bar->setPercent(std::clamp(percent, 0.0f, 100.0f));
}

// a / b, or 0 where b is not positive: a zero in the tables gives an empty bar.
float ratio(float a, float b) {
    return b > 0 ? a / b : 0.0f;
}

// The level table has one entry per level, so its size doubles as the top hero level: useBook
// refuses a hero who has reached it.
int heroLevelCount() {
    return static_cast<int>(Sys::getInstance()->getHeroLevelList().size());
}

// The next upgrade of a skill at level `lv`.
int upgradeCost(const Sys::Skill& skill, int lv) {
    // Level 1 pays the base alone. With base 100 and step 50, level 1 costs 100 and level 3 costs
    // 100 + 50 * 2 = 200.
    return skill.upgradeCostBase + skill.upgradeCostStep * (lv - 1);
}

}  // namespace

// The caller gets a scene even when the layer cannot be built; it is then empty, and Publiclayer
// keeps its former value.
engine::Scene* RoleViewScene::createScene(const engine::Value& param, SceneDef mode) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("SceneDef " + std::to_string(mode));
    RoleViewScene* layer = create(param, mode);
    if (!layer) return scene;
    layer->setTag(mode);
    // Paired with forgetLayer in the destructor, since this pointer must not be used after the
    // layer is gone.
    PublicPopWin::Publiclayer = layer;
    scene->addChild(layer);
    return scene;
}

RoleViewScene* RoleViewScene::create(const engine::Value& param, SceneDef mode) {
    return engine::makeAutoreleased<RoleViewScene>(param, mode);
}

// The event callbacks capture this, so they have to be dropped before the object goes; otherwise
// the next event would call into freed memory.
RoleViewScene::~RoleViewScene() {
    ListenerRecorder::getInstance()->remove(this);
    PublicPopWin::forgetLayer(this);
}

bool RoleViewScene::init(const engine::Value& param, SceneDef mode) {
    if (!BaseUI::init()) return false;
    mode_ = mode;
    param_ = param;
    UserData* user = UserData::getInstance();
    heroId_ = user->getHeroId();
    // Without a valid stored hero the screen starts on hero 2, as no table lookup or picture name
    // below works with an id under 1.
    if (heroId_ < 1) heroId_ = 2;
    // The baseline for showFightUpTips, which announces only a force above it. It belongs to one
    // hero and must be taken again whenever heroId_ changes, as dragEndNode does.
    fighting = calcFighting(heroId_, 0);

    // Has to come before the name lookups below, which search the nodes of this layout.
    initWidget("RoleView", 1);
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    origin_ = runtime ? runtime->getVisibleOrigin() : engine::Vec2();
    for (const char* name : {"FileNode_1", "FileNode_2", "FileNode_3", "back_btn", "btn_role",
                             "btn_skill", "btn_lvUp"})
        if (engine::Node* node = getNodeByName(name))
            node->setPositionX(node->getPositionX() - origin_.x);
    intiKeyBoardListner();
    if (engine::Node* bottom = getNodeByName("bottomNode"))
        bottom->setPosition(engine::Vec2(origin_.x, -origin_.y));
    if (engine::Node* back = getNodeByName("back_btn"))
        back->setPosition(engine::Vec2(origin_.x + 1250, origin_.y + 693));

    // Each name here needs a branch in ClickButtonResponse; a button that is wired but has no
    // branch does nothing when tapped.
    for (const char* name : {"back_btn", "btn_role", "btn_skill", "strength_btn", "btn_lvUp",
                             "levelUp_btn", "btn_lvUpSoon", "unlock_btn", "free_btn", "fight_btn"})
        wireButton(name);
    // The per-skill and per-book buttons and the consumable skill's purchase sit in the pages.
    for (int page = SKILL_PAGE; page <= LEVEL_UP_PAGE; ++page) {
        // Button names repeat inside a page, one per skill or book, so a lookup by name would
        // reach just one of them. The walk visits the whole subtree, and the tags set later by
        // loadSkillData and loadLvUpData tell the buttons apart.
        std::vector<engine::Node*> stack{getPageNode(page)};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            // A page missing from the layout puts a null on the stack, and the walk simply ends.
            if (!node) continue;
            const std::string& name = node->getName();
            if (name == "btn_strength" || name == "btn_use" || name == "buy_btn") {
                if (auto* widget = dynamic_cast<engine::ui::Widget*>(node))
                    widget->addTouchEventListener(
                        [this](engine::Ref* sender, engine::ui::TouchEventType type) {
                            onTouchButton(sender, type);
                        });
            }
            for (engine::Node* child : node->getChildren()) stack.push_back(child);
        }
    }
    // The preparation form has no tabs. Its ways to the other pages are strength_btn and
    // levelUp_btn, which setHeroUI shows for an owned hero.
    const bool prepare = isPreparation();
    setVisible("fight_btn", prepare);
    setVisible("btn_skill", !prepare);
    setVisible("btn_lvUp", !prepare);
    setVisible("btn_role", !prepare);

    if (ScrollBgLayer* landscape = ScrollBgLayer::create("yh")) addChild(landscape, -1);
    if (engine::Sprite* base = engine::Sprite::create("blazewingUI/MainView/headPicBase.png")) {
        base->setPosition(engine::Vec2(50, 390));
        base->setScale(1.43f);
        addChild(base, 0);
    }
    buildGiftIcons();
    return true;
}

void RoleViewScene::buildGiftIcons() {
    for (int k = 1; k <= 3; ++k) {
        const int id = kGiftIcons[k - 1];
        engine::Node* slot = getNodeByName(("icoinNode_" + std::to_string(k)).c_str());
        engine::Node* icon = engine::LayoutLoader::createNode("blazewingUI/TopGiftIcoin.csb");
        // A missing slot or icon file costs only this one icon; the loop goes on with the others.
        if (!slot || !icon) continue;
        // onEnter and the kFirstOpenGifts listener find the icon again by this name to switch its
        // cntNode mark.
        icon->setName("Gift_Enter_" + std::to_string(id));
        icon->setTag(id);
        slot->addChild(icon);
        const std::string sid = std::to_string(id);
        setPicture(icon, "icoinPic", "blazewingUI/TopGiftIcoin/topGift_" + sid + ".png");
        setPicture(icon, "fontPic", "blazewingUI/TopGiftIcoin/topGift_title_" + sid + ".png");
        if (auto* btn = dynamic_cast<engine::ui::Widget*>(seekNodeByName(icon, "btn"))) {
            // The button itself is just called "btn", so the tag is what carries the gift id to
            // ClickButtonResponse.
            btn->setTag(id);
            btn->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::TouchEventType type) {
                    onTouchButton(sender, type);
                });
        }
    }
    setVisible("Gift_Enter_20", false);
}

void RoleViewScene::onEnter() {
    BaseUI::onEnter();
    registerListeners();
    UserData* user = UserData::getInstance();
    for (int id : kGiftIcons)
        showNode(getNodeByName(("Gift_Enter_" + std::to_string(id)).c_str()), "cntNode",
                 user->isFirstOpenGift(id));
    // Pictures are loaded here because refreshData, run by showRoleView below, does not touch
    // them.
    heroAction();
    // The ring is built on the first entry and kept for later ones. It must exist before
    // showRoleView, because that ends in showRedDot, which marks the ring's heads and returns
    // early while headView_ is null.
    if (!headView_) {
        if (LoopHeadView* view = LoopHeadView::create()) {
            view->setOwerner(this);
            view->initHead(LoopHeadView::heroRing(), heroId_ < 1 ? 2 : heroId_);
            view->setPositionX(view->getPositionX() + origin_.x);
            view->setName("headView");
            if (engine::Node* root = getLayoutRoot())
                root->addChild(view, 1);
            else
                addChild(view, 1);
            headView_ = view;
        }
    }
    // Only the two explicit modes open another page; each remaining mode, preparation included,
    // lands on the hero page.
    switch (mode_) {
        case ROLE_SKILL:
            showRoleView(SKILL_PAGE);
            break;
        case ROLE_LEVEL_UP:
            showRoleView(LEVEL_UP_PAGE);
            break;
        default:
            showRoleView(HERO_PAGE);
            break;
    }
    if (isPreparation()) {
        NewbieGuide::getInstance()->addGuide();
        PopWin::isPopWin = false;
    }
}

void RoleViewScene::registerListeners() {
    if (!liveHub()) return;
    // Entering again must not double the listeners.
    ListenerRecorder::getInstance()->remove(this);
    // Three events need nothing beyond a redraw and share this callback; those below add an effect
    // or a pop-up, or update just a part of the screen.
    auto refresh = [this] { refreshData(); };
    events::listen(this, events::kUdcHero, refresh);
    events::listen(this, events::kSkillCnt, refresh);
    events::listen(this, events::kHeroSkill, refresh);
    // The hero gained need not be the one on screen. Only if the shown hero is now owned does it
    // become the player's current hero.
    events::listen(this, events::kUdcAddHero, [this] {
        if (ownsHero()) UserData::getInstance()->setHero(heroId_);
        refreshData();
        playShine();
    });
    events::listen(this, events::kHeroLevel, [this] {
        refreshData();
        if (ownsHero()) PublicPopWin::showLevelUp(heroId_, nullptr);
    });
    events::listen(this, events::kHeroExp, [this] {
        playShine();
        refreshData();
    });
    events::listen(this, events::kHeroFight, [this] {
        playShine();
        showFightUpTips();
    });
    // The change is signed: spending arrives as a negative number and gives no burst, nor does a
    // change of 0.
    events::listen(this, events::kUdcGold, [this](int change) {
        engine::Node* role = getNodeByName("rolePic");
        if (change <= 0 || !role) return;
        if (ResCSB* burst = Res::createWithCSB("blazewingUI/Ani_goldBomb.csb")) {
            const engine::Size& size = role->getContentSize();
            // Children are placed in the picture's own coordinates, so half its size is the
            // middle: (200, 300) for a picture of 400 by 600.
            burst->getNode()->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            role->addChild(burst->getNode());
            burst->playOnceThenRemove();
        }
    });
    events::listen(this, events::kFirstOpenGifts, [this] {
        UserData* user = UserData::getInstance();
        for (int id : kGiftIcons)
            showNode(getNodeByName(("Gift_Enter_" + std::to_string(id)).c_str()), "cntNode",
                     user->isFirstOpenGift(id));
    });
}

engine::Node* RoleViewScene::getPageNode(int page) const {
    return getNodeByName(("FileNode_" + std::to_string(page)).c_str());
}

// pageShown_ is already set when "appear" starts, so the isPlaying test is what rules out the
// entry animation. replaceRoleView clears the flag as soon as the page begins to leave.
bool RoleViewScene::isPageShown() const {
    return pageShown_ && pageTimeline_ && !pageTimeline_->isPlaying();
}

bool RoleViewScene::ownsHero() const {
    return UserData::getInstance()->getHeroById(heroId_) != nullptr;
}

// A hero not owned counts as level 1, so its page shows starting values instead of staying blank.
int RoleViewScene::heroLevel() const {
    UserData::HeroData* owned = UserData::getInstance()->getHeroById(heroId_);
    return owned ? owned->level : 1;
}

// Must follow each change of heroId_. Hero 3, for example, loads robbot3.png, role3.png and
// name3.png.
void RoleViewScene::heroAction() {
    screenparts::playTimeline(getLayoutRoot(), "blazewingUI/RoleView.csb", false);
    const std::string id = std::to_string(heroId_);
    setPicture(getLayoutRoot(), "robbotPic", "blazewingUI/HeroPic/robbot" + id + ".png");
    setPicture(getLayoutRoot(), "rolePic", "blazewingUI/HeroPic/role" + id + ".png");
    setPicture(getLayoutRoot(), "namePic", "blazewingUI/HeroPic/name" + id + ".png");
}

// Lets the current page play "disappear" before the switch; without a timeline or that clip the
// switch is immediate. Until the clip ends page_ still names the old page, so a refreshData
// arriving meanwhile redraws the page that is leaving.
void RoleViewScene::replaceRoleView(int page) {
    if (!pageTimeline_ || !pageTimeline_->hasAnimationInfo("disappear")) {
        showRoleView(page);
        return;
    }
    pageShown_ = false;
    pageTimeline_->setLastFrameCallback([this, page] {
        // Shown on the next frame: the timeline that calls this is replaced by it.
        scheduleOnce([this, page](float) { showRoleView(page); }, 0, "showRoleView");
    });
    pageTimeline_->play("disappear", false);
}

void RoleViewScene::showRoleView(int page) {
    // Also guards the kPageFiles lookup further down, which uses page as an index without another
    // check.
    if (page < HERO_PAGE || page > LEVEL_UP_PAGE) return;
    // If a hero is picked while a page is still leaving, the callback set by replaceRoleView would
    // otherwise fire later and switch to the page it captured.
    if (pageTimeline_) pageTimeline_->clearLastFrameCallback();
    for (int p = HERO_PAGE; p <= LEVEL_UP_PAGE; ++p) {
        if (engine::Node* node = getPageNode(p)) {
            // The page timeline runs as an action on its page node, so this is what ends a clip
            // still in progress.
            node->stopAllActions();
            node->setVisible(p == page);
        }
    }
    page_ = page;
    // The old timeline has just been stopped and may no longer exist, so the pointer is dropped
    // before anything can read it.
    pageTimeline_ = nullptr;
    pageShown_ = false;
    struct TabState {
        const char* name;
        int page;
    };
    // Skills and level-up each have two buttons, one per form of the screen, and both are kept in
    // step. On the skill page btn_skill and strength_btn are disabled with the blue caption, while
    // the other three stay enabled with the green one.
    for (const TabState& tab :
         {TabState{"btn_role", HERO_PAGE}, TabState{"btn_skill", SKILL_PAGE},
          TabState{"strength_btn", SKILL_PAGE}, TabState{"btn_lvUp", LEVEL_UP_PAGE},
          TabState{"levelUp_btn", LEVEL_UP_PAGE}}) {
        const bool disabled = tab.page == page;
        setEnable(tab.name, !disabled);
        engine::Node* button = getNodeByName(tab.name);
        showNode(button, "font_blue", disabled);
        showNode(button, "font_green", !disabled);
    }
    if (engine::Node* node = getPageNode(page)) {
        // If the timeline cannot be made, the page is still visible but pageTimeline_ stays null:
        // isPageShown then answers false and the next replaceRoleView switches without animation.
        if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline(kPageFiles[page])) {
            node->runAction(timeline);
            pageTimeline_ = timeline;
            timeline->play("appear", false);
            pageShown_ = true;
        }
    }
    refreshData();
}

// Reads page_ to choose the loader, so page_ has to be set before the call. Marks come last and
// are worked out again on each call, whichever page is shown.
void RoleViewScene::refreshData() {
    setHeroUI();
    switch (page_) {
        case HERO_PAGE:
            loadData();
            break;
        case SKILL_PAGE:
            loadSkillData();
            break;
        case LEVEL_UP_PAGE:
            loadLvUpData();
            break;
        default:
            break;
    }
    showRedDot();
}

void RoleViewScene::setHeroUI() {
    UserData* user = UserData::getInstance();
    const bool owned = ownsHero();
    engine::Node* unlock = getNodeByName("unlockComponent");
    // In the menu form ownership decides between two sets: an owned hero gets the quick level-up
    // button and the gift slots, any other gets the unlock component.
    if (!isPreparation()) {
        setVisible("free_btn", false);
        setVisible("levelUp_btn", false);
        setVisible("strength_btn", false);
        if (unlock) {
            unlock->setPositionX(657);
            unlock->setVisible(!owned);
        }
        setVisible("btn_lvUpSoon", owned);
        for (int k = 1; k <= 3; ++k) setVisible(("icoinNode_" + std::to_string(k)).c_str(), owned);
    } else {
        if (unlock) unlock->setVisible(false);
        for (int k = 1; k <= 3; ++k) setVisible(("icoinNode_" + std::to_string(k)).c_str(), false);
        engine::Node* fightButton = getNodeByName("fight_btn");
        if (!owned) {
            setVisible("levelUp_btn", false);
            setVisible("strength_btn", false);
            showNode(fightButton, "txt_price", false);
            showNode(fightButton, "font_fight", true);
            // Offered until the hero's trial is used; startTrial records the hero id before it
            // loads the battle.
            setVisible("free_btn", !user->isAlreadyTrial(heroId_));
            const char* key = heroId_ >= 3 && heroId_ <= 5 ? "unlock_tips_2"
                              : heroId_ == 1               ? "unlock_tips_1"
                                                           : "unlock_tips_3";
            engine::Node* price = seekNodeByName(fightButton, "txt_price");
            setLabel(price, GBKToUTF8(key));
            if (heroId_ == 1 && price) price->setContentSize(engine::Size(136, 82));
        } else {
            setVisible("levelUp_btn", true);
            setVisible("strength_btn", true);
            setVisible("free_btn", false);
            showNode(fightButton, "font_fight", true);
        }
    }
    // Heroes 2 to 5 come free or through a gift; any other costs gold to unlock.
    const bool goldCost = heroId_ < 2 || heroId_ > 5;
    showNode(unlock, "fnt_goldNum", goldCost);
    showNode(unlock, "gold", goldCost);
    // The price shown is fixed text and not read from the tables, so a change of price has to be
    // made here as well.
    if (goldCost) setLabel(unlock, "fnt_goldNum", "30000");
}

void RoleViewScene::loadData() {
    engine::Node* page = getPageNode(HERO_PAGE);
    Sys* sys = Sys::getInstance();
    UserData* user = UserData::getInstance();
    Sys::Hero* hero = sys->getHeroById(heroId_);
    // A missing page or table entry leaves the labels as they were.
    if (!page || !hero) return;
    const int level = heroLevel();
    const int levels = heroLevelCount();
    setLabel(page, "txt_level", std::to_string(level) + "/" + std::to_string(levels));
    setLabel(page, "fntTxt_fightForce",
             GBKToUTF8("fightValue") + std::to_string(calcFighting(heroId_, level)));

    // Among the hero's nodes only award type 9 adds to the critical rate. Two such nodes worth 3
    // and 5 raise a rate of 10 to 18.
    int critBonus = 0;
    for (Sys::WarpatternNode* node : sys->getWarpatternNodesByHero(heroId_))
        if (node && node->awardType == 9) critBonus += node->awardValue;
    // Levels count from 1 but growth steps from 0: 50 levels mean 49 steps above the base. The max
    // keeps an empty level table at 0 steps instead of -1.
    const int top = std::max(levels, 1) - 1;
    const int l = level - 1;
    // Row lengths are measured against hero 5 at top level, with hit points stretched by 1.15 and
    // defence by 1.2. Hero 5's own hit point row is therefore about 178 of 205 long. If that hero
    // is missing, the references are 0 and ratio makes these rows empty.
    Sys::Hero* yardstick = sys->getHeroById(5);
    const float topHp = static_cast<float>(hero->hpBase + hero->hpStep * top);
    const float topAtk = static_cast<float>(hero->atkBase + hero->atkStep * top);
    const float topDfs = static_cast<float>(hero->dfsBase + hero->dfsStep * top);
    const float crit = static_cast<float>(hero->rateCRI + critBonus);
    auto topOf = [top](int base, int step) { return static_cast<float>(base + step * top); };
    const float refHp = yardstick ? 1.15f * topOf(yardstick->hpBase, yardstick->hpStep) : 0;
    const float refAtk = yardstick ? topOf(yardstick->atkBase, yardstick->atkStep) : 0;
    const float refDfs = yardstick ? 1.2f * topOf(yardstick->dfsBase, yardstick->dfsStep) : 0;
    // current is the number printed and atTop the value that fills the bar, while share sets how
    // long the whole row is compared with other heroes.
    struct Row {
        int current;
        float atTop;
        float share;
    };
    // The critical rate does not grow with level, so a positive rate always fills its bar, and
    // only the row length tells heroes apart: a rate of 25 gives 205 * 0.25 = 51.25.
    const Row rows[] = {
        {hero->hpBase + hero->hpStep * l, topHp, ratio(topHp, refHp)},
        {hero->atkBase + hero->atkStep * l, topAtk, ratio(topAtk, refAtk)},
        {hero->dfsBase + hero->dfsStep * l, topDfs, ratio(topDfs, refDfs)},
        {hero->rateCRI + critBonus, crit, ratio(crit, 100)},
    };
    engine::Node* titles = seekNodeByName(page, "titleNode");
    for (int k = 0; k < 4; ++k) {
        engine::Node* row = seekNodeByName(titles, "proBase_" + std::to_string(k + 1));
        if (!row) continue;
        engine::Node* arrow = seekNodeByName(row, kRowArrows[k]);
        // The content size ignores scaling, hence the factor for the width as drawn.
        const float arrowWidth = arrow ? arrow->getContentSize().width * arrow->getScaleX() : 0;
        const float width = kRowWidth * rows[k].share;
        row->setContentSize(engine::Size(width + arrowWidth, kRowHeight));
        // The bar is made on the first pass and found by name afterwards; otherwise each refresh
        // would stack another bar on the row.
        auto* bar = dynamic_cast<engine::ui::LoadingBar*>(row->getChildByName("loadProgress"));
        if (!bar) {
            bar = engine::ui::LoadingBar::create(kRowBars[k]);
            if (!bar) continue;
            bar->setName("loadProgress");
            bar->setAnchorPoint(engine::Vec2(0, 0.5f));
            bar->setPosition(engine::Vec2(0, kRowHeight / 2));
            row->addChild(bar);
        }
        // With base 100 and step 10, level 10 of 50 stands at 190 out of 590, which is about 32
        // percent.
        const float percent = std::clamp(
            ratio(static_cast<float>(rows[k].current), rows[k].atTop) * 100, 0.0f, 100.0f);
        const float barWidth = bar->getContentSize().width;
        // The bar keeps its picture's size and is scaled to the row: a picture 410 wide in a row
        // of 164 gets 0.4. A width of 0 would otherwise divide by zero.
        bar->setScaleX(barWidth > 0 ? width / barWidth : 0);
        bar->setPercent(percent);
        // Follows the filled end, half an arrow further on. A row of 164 at 50 percent with an
        // arrow 20 wide puts it at 82 + 10 = 92; the arrow width added to the row above leaves
        // room for it at 100 percent.
        if (arrow) arrow->setPositionX(width * percent / 100 + arrowWidth / 2);
        setLabel(row, "txt_num", std::to_string(rows[k].current));
    }

    UserData::HeroData* owned = user->getHeroById(heroId_);
    std::vector<Sys::Skill*> skills = sys->getSkillListByHeroId(heroId_);
    // Sorts a local copy, so the order of the list held by Sys is not disturbed.
    std::sort(skills.begin(), skills.end(),
              [](const Sys::Skill* a, const Sys::Skill* b) { return a->id < b->id; });
    for (Sys::Skill* skill : skills) {
        // The last digit of the id picks the slot, so skill 203 goes to skill_3. Two skills of one
        // hero with the same last digit would overwrite each other.
        engine::Node* slot = seekNodeByName(page, "skill_" + std::to_string(skill->id % 10));
        if (!slot) continue;
        setPicture(slot, "skillPic", "ui/skill/skill_" + std::to_string(skill->id) + ".png");
        if (skill->id % 10 == kConsumableSkill)
            setLabel(slot, "txt_skillCnt", std::to_string(user->getSkillCntByType(3)));
        else
            setLabel(slot, "fntTxt_level",
                     owned ? GBKToUTF8("lv") + std::to_string(owned->getSkillLevel(skill->id))
                           : GBKToUTF8("lv"));
    }
    // The hero page has its own experience bar. page_ is HERO_PAGE at this point, so the call
    // fills that bar and skips the books.
    loadLvUpData();
}

void RoleViewScene::loadSkillData() {
    engine::Node* page = getPageNode(SKILL_PAGE);
    if (!page) return;
    UserData* user = UserData::getInstance();
    UserData::HeroData* owned = user->getHeroById(heroId_);
    for (Sys::Skill* skill : Sys::getInstance()->getSkillListByHeroId(heroId_)) {
        engine::Node* info = seekNodeByName(page, "SkillInfo" + std::to_string(skill->id % 10));
        if (!info) continue;
        setPicture(info, "skillIcon", "ui/skill/skill_" + std::to_string(skill->id) + ".png");
        setLabel(info, "fntTxt_skillName", skill->name);
        // The stock is asked for without a hero id, so the count is the same whichever hero is
        // shown. Having no level, this skill skips the damage and cost labels.
        if (skill->id % 10 == kConsumableSkill) {
            setLabel(info, "txt_icoinCnt", std::to_string(user->getSkillCntByType(3)));
            continue;
        }
        const int lv = owned ? owned->getSkillLevel(skill->id) : 1;
        const float rate = skill->atkRateBase + skill->atkRateStep * static_cast<float>(lv - 1);
        // The cast cuts off the fraction: base 1.25 and step 0.0625 at level 2 give 1.3125, shown
        // as 131%.
        setLabel(info, "txt_atk", std::to_string(static_cast<int>(rate * 100)) + "%");
        setLabel(info, "txt_hurt",
                 std::to_string(skill->atkExtBase + skill->atkExtStep * (lv - 1)));
        // The value after one more upgrade, hence lv and not lv - 1. With base 50 and step 10 at
        // level 3 the page shows 70 now and 80 next.
        setLabel(info, "txt_upHurt", std::to_string(skill->atkExtBase + skill->atkExtStep * lv));
        setLabel(info, "fntTxt_level", GBKToUTF8("lv") + std::to_string(lv));
        const int cost = upgradeCost(*skill, lv);
        setLabel(info, "txt_gold", std::to_string(cost));
        if (engine::Node* button = seekNodeByName(info, "btn_strength")) {
            // upgradeSkill learns from this tag which skill was tapped.
            button->setTag(skill->id);
            showNode(button, "cntNode",
                     owned && lv < SysDef::skillMaxLevel && user->getGold() >= cost);
        }
    }
}

void RoleViewScene::loadLvUpData() {
    UserData* user = UserData::getInstance();
    UserData::HeroData* owned = user->getHeroById(heroId_);
    const int levels = heroLevelCount();
    engine::Node* books = getPageNode(LEVEL_UP_PAGE);
    if (books && page_ == LEVEL_UP_PAGE) {
        int k = 0;
        for (Sys::ExpBook* book : Sys::getInstance()->getExpBookList()) {
            // Books are matched to the boxes by list position, counted from 1. The counter moves
            // on before the null test, so a missing box does not shift the books after it.
            engine::Node* item = seekNodeByName(books, "itemInfo" + std::to_string(++k));
            if (!item) continue;
            const int held = user->getExpBookByType(kBookTypeBase + book->id);
            setLabel(item, "txt_itemCnt", std::to_string(held));
            setLabel(item, "txt_atk", std::to_string(book->value));
            setLabel(item, "txt_name", book->name);
            setLabel(item, "fnt_goldNum", std::to_string(book->costValue));
            // The gem price appears only when no such book is held, which is also the only case in
            // which useBook charges gems.
            showNode(item, "fnt_goldNum", held == 0);
            showNode(item, "gem", held == 0);
            if (engine::Node* use = seekNodeByName(item, "btn_use")) use->setTag(book->id);
        }
        setLabel(books, "txt_level",
                 std::to_string(owned ? owned->level : 1) + "/" + std::to_string(levels));
    }
    // The experience bar of the page shown (the hero page has one too).
    engine::Node* page = getPageNode(page_);
    if (!page) return;
    if (!owned) {
        setBar(page, "lv_title", 0);
        setLabel(page, "txt_progress", "0/0");
        return;
    }
    // A limit of 0 or less means the top level and has to be caught before the division below.
    const int maxExp = owned->getMaxExp();
    if (maxExp <= 0) {
        // The top level: nothing more to gain.
        setBar(page, "lv_title", 100);
        setLabel(page, "txt_progress", GBKToUTF8("maxLevel"));
        return;
    }
    // The casts matter: 30 of 120 would be 0 in whole numbers, but gives 25 percent here.
    setBar(page, "lv_title", static_cast<float>(owned->exp) / static_cast<float>(maxExp) * 100);
    setLabel(page, "txt_progress", std::to_string(owned->exp) + "/" + std::to_string(maxExp));
}

// Decides the mark on a head in the ring: the hero must be owned, and there must be a book in
// stock or gold for one of its skill upgrades. Books are not tied to a hero, so a single one marks
// all owned heroes.
bool RoleViewScene::hasWorkFor(int heroId) const {
    UserData* user = UserData::getInstance();
    UserData::HeroData* owned = user->getHeroById(heroId);
    if (!owned) return false;
    // These are the award types of books 1 to 3, since each type is 11 plus the book id.
    // showRedDot repeats the same sum, so a new book has to be added in both places.
    if (user->getExpBookByType(12) + user->getExpBookByType(13) + user->getExpBookByType(14) > 0)
        return true;
    // Each hero's own skills at its own levels: another hero's list would read level 0.
    for (Sys::Skill* skill : Sys::getInstance()->getSkillListByHeroId(heroId))
        if (user->getGold() >= upgradeCost(*skill, owned->getSkillLevel(skill->id))) return true;
    return false;
}

void RoleViewScene::showRedDot() {
    UserData* user = UserData::getInstance();
    UserData::HeroData* owned = user->getHeroById(heroId_);
    const int books =
        user->getExpBookByType(12) + user->getExpBookByType(13) + user->getExpBookByType(14);
    showNode(getNodeByName("btn_lvUp"), "cntNode", owned && books > 0);
    bool affordable = false;
    if (owned) {
        for (Sys::Skill* skill : Sys::getInstance()->getSkillListByHeroId(heroId_))
            if (user->getGold() >= upgradeCost(*skill, owned->getSkillLevel(skill->id)))
                affordable = true;
    }
    showNode(getNodeByName("btn_skill"), "cntNode", affordable);
    if (!headView_) return;
    for (headNode* head : headView_->getHeads()) {
        if (!head) continue;
        // The old mark goes before the new decision. Otherwise marks would pile up with each
        // refresh and stay after the gold or books were spent.
        if (engine::Node* dot = head->getChildByName("cntNode")) dot->removeFromParent();
        if (!hasWorkFor(head->getHeroId())) continue;
        if (engine::Sprite* dot = engine::Sprite::create("blazewingUI/Common/cntNode.png")) {
            dot->setName("cntNode");
            dot->setPosition(engine::Vec2(50, 42));
            head->addChild(dot, 10);
        }
    }
}

void RoleViewScene::showFightUpTips() {
    const int force = calcFighting(heroId_, heroLevel());
    // An unchanged or lower force gives no tip, and the baseline is left as it was.
    if (force <= fighting) return;
    showFightForce(GBKToUTF8("fightValue") + std::to_string(force), true);
    fighting = calcFighting(heroId_, 0);
}

// heroId_ changes first because all the calls below it read that field. The baseline is renewed so
// that the difference between two heroes is not announced as a gain. showRoleView switches without
// the exit animation; the menu form stays on its page, while preparation goes back to the hero
// page.
void RoleViewScene::dragEndNode(int heroId) {
    heroId_ = heroId;
    UserData::getInstance()->setHero(heroId);
    fighting = calcFighting(heroId, 0);
    heroAction();
    showRoleView(isPreparation() ? HERO_PAGE : page_);
}

void RoleViewScene::onTouchEsc(engine::KeyCode code) {
    // Back is not taken on this screen; only the menu key is noted.
    if (code == engine::KeyCode::Menu) engine::log("KEY_MENU");
}

void RoleViewScene::close() {
    SceneLoader::returnPrevScene();
}

void RoleViewScene::playShine() {
    // Played ahead of the null check, so the sound is heard even when there is no picture to put
    // the effect on.
    SoundMgr::playSound("levelup");
    engine::Node* role = getNodeByName("rolePic");
    if (!role) return;
    if (ResCSB* shine = Res::createWithCSB("blazewingUI/Ani_levelUpShine.csb")) {
        const engine::Size& size = role->getContentSize();
        shine->getNode()->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        role->addChild(shine->getNode());
        shine->playOnceThenRemove();
    }
}

// Matches on the name alone; the repeated buttons bring their target in the tag, which is a skill
// id for btn_strength, a book id for btn_use and a gift id for btn.
void RoleViewScene::ClickButtonResponse(engine::Node* button) {
    if (!button) return;
    const std::string& name = button->getName();
    UserData* user = UserData::getInstance();
    if (name == "back_btn") {
        close();
    } else if (name == "btn_role") {
        replaceRoleView(HERO_PAGE);
    } else if (name == "btn_skill" || name == "strength_btn") {
        replaceRoleView(SKILL_PAGE);
    } else if (name == "btn_lvUp" || name == "levelUp_btn") {
        if (name == "levelUp_btn" && user->getNewbieGuideCnt() == 3020)
            NewbieGuide::getInstance()->nextGuide(0);
        replaceRoleView(LEVEL_UP_PAGE);
    } else if (name == "btn_strength") {
        upgradeSkill(button->getTag());
    } else if (name == "btn_use") {
        useBook(button->getTag());
    } else if (name == "btn_lvUpSoon") {
        if (!ownsHero())
            showNeedUnlock();
        else if (heroLevel() < heroLevelCount())
            PublicPopWin::showOneKeyBox({});
        else
            showMaxLevelHint();
    } else if (name == "unlock_btn") {
        unlockHero(heroId_);
        user->saveSoon();
    } else if (name == "free_btn") {
        startTrial();
    } else if (name == "fight_btn") {
        fight();
    } else if (name == "buy_btn") {
        PublicPopWin::showGift(kSkillGift, {}, {});
    } else if (name == "btn") {
        const int id = button->getTag();
        // Recorded before the gift window opens, since the mark on the icon depends on
        // isFirstOpenGift.
        user->addFirstOpenGifts(id);
        user->saveSoon();
        PublicPopWin::showGift(id, {}, {});
    }
}

// The checks run before the payment: ownership, a skill of this hero, the skill limit, then the
// hero's level. subGold is the last condition, so gold is taken only for an upgrade that goes
// ahead.
void RoleViewScene::upgradeSkill(int skillId) {
    UserData* user = UserData::getInstance();
    UserData::HeroData* owned = user->getHeroById(heroId_);
    if (!owned) {
        showNeedUnlock();
        return;
    }
    Sys::Skill* skill = nullptr;
    for (Sys::Skill* s : Sys::getInstance()->getSkillListByHeroId(heroId_))
        if (s->id == skillId) skill = s;
    if (!skill) return;
    // The skill must be below the hero's level before it can rise: at skill level 5 a hero of
    // level 5 gets the hint, while one of level 6 may pay for the upgrade.
    const int lv = owned->getSkillLevel(skillId);
    if (lv >= SysDef::skillMaxLevel) {
        showMaxLevelHint();
    } else if (owned->level <= lv) {
        // A skill cannot pass its hero's level.
        showTips(GBKToUTF8("hint_6"));
    } else if (user->subGold(upgradeCost(*skill, lv))) {
        owned->addSkillLevel(skillId, 1);
        user->saveSoon();
    } else {
        PublicPopWin::showGift(kGoldGift, {}, {});
    }
}

void RoleViewScene::useBook(int bookId) {
    UserData* user = UserData::getInstance();
    if (user->getNewbieGuideCnt() == 3030) {
        NewbieGuide::getInstance()->nextGuide(0);
        bookGuideUsed_ = true;
    }
    UserData::HeroData* owned = user->getHeroById(heroId_);
    if (!owned) {
        showNeedUnlock();
        return;
    }
    Sys::ExpBook* book = Sys::getInstance()->getExpBookById(bookId);
    if (!book) return;
    // Tested before anything is paid, so neither a book nor gems are spent on a hero who can gain
    // no more.
    if (owned->level >= heroLevelCount()) {
        showMaxLevelHint();
        return;
    }
    const int type = kBookTypeBase + bookId;
    // A held book is used first, and gems are tried only when there is none. With no book, a price
    // of 20 and 15 gems, subGem refuses, the gem gift opens and no experience is added.
    if (user->getExpBookByType(type) > 0) {
        user->subExpBookByType(type, 1);
    } else if (!user->subGem(book->costValue)) {
        PublicPopWin::showGift(kGemGift, {}, {});
        return;
    }
    owned->addExp(book->value);
    user->saveSoon();
    // registerListeners has no event for book counts, so the page is redrawn from here.
    refreshData();
}

void RoleViewScene::startTrial() {
    UserData* user = UserData::getInstance();
    Sys::Map* trial = Sys::getInstance()->getSpecialMap();
    // Checked first, so that a missing trial level does not use up the hero's trial.
    if (!trial) {
        engine::log("RoleViewScene: no trial level");
        return;
    }
    user->addAlreadyTrialHeroId(heroId_);
    user->setTrialHero(heroId_);
    engine::ValueMap level;
    level["id"] = engine::Value(trial->id);
    level["difficulty"] = engine::Value(0);
    SceneLoader::loadScene(BATTLE, engine::Value(level));
}

void RoleViewScene::fight() {
    UserData* user = UserData::getInstance();
    const int step = user->getNewbieGuideCnt();
    // These two guide steps wait for a tap on the fight button and move on whether or not the hero
    // is owned.
    if (step == 2040 || step == 3040) user->addNewbieGuideCnt(0);
    // An owned hero goes on to the tools window with the parameter the screen was opened with. For
    // any other hero the same button tries to unlock the hero and redraws the screen, and the
    // player has to tap again to fight.
    if (ownsHero()) {
        PublicPopWin::showBuyFightTools(param_);
        return;
    }
    unlockHero(heroId_);
    user->saveSoon();
    refreshData();
}

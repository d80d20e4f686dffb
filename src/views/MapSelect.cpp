/*
 * Shows one area's levels at a time, as cards for the chosen difficulty, together with star boxes,
 * timed gifts and gift icons, and sends a tapped level on to battle preparation. The static mode
 * and areaId say which page is shown; setMode, updatePage and loadData run in that order to redraw
 * it, and loadData rebuilds the cards through loadMapNode. init must fill the per-area level lists
 * and the icon lists before onEnter draws from them. Touch handlers find their level, award or
 * gift by the tag or name set on the node when it was built. Game events lead back to loadData or
 * to the icon refreshes.
 */
#include "views/MapSelect.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bridge/HostEvents.h"
#include "bridge/OfferGrant.h"
#include "common/Clock.h"
#include "common/ListenerRecorder.h"
#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/ScrollBgLayer.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"
#include "sound/SoundMgr.h"
#include "ui/NewbieGuide.h"
#include "ui/PopWin.h"
#include "ui/PopWinEvents.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"
#include "views/ScreenParts.h"
#include "views/ViewEvents.h"

// Both statics outlive the screen, so a rebuilt map opens on the difficulty and area last used. 2
// means that no difficulty has been chosen yet, 0 is normal and 1 is hard; an areaId of 0 means
// that no area has been chosen.
int MapSelect::mode = 2;
int MapSelect::areaId = 0;

namespace {

using TouchType = engine::ui::TouchEventType;

constexpr float kPressedScale = 1.16f;
constexpr float kLightScale = 0.25f;
// The light rests at a quarter size, so it needs its own pressed scale: 0.25 * 1.16 = 0.29, the
// same growth as its neighbours.
constexpr float kLightPressedScale = 0.29f;
const char* const kCircleTimeline = "blazewingUI/Ani_bgCircle.csb";
const char* const kStarBoxTimeline = "blazewingUI/Ani_starBox.csb";
const char* const kBoxInfoName = "boxInfoLayer";
// The order matters: the refresh methods hand out slots from the highest number down, so the first
// type listed here gets the last slot.
const int kTopIconTypes[] = {7, 4, 8, 5};
const int kBottomIconTypes[] = {1, 2, 3, 10, 9};

engine::EventHub* hub() {
    return engine::Runtime::getInstance()->getEventHub();
}

// Loops `path`'s timeline on `node` (nothing when either is missing).
void loopTimeline(engine::Node* node, const char* path) {
    if (!node) return;
    if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline(path)) {
        node->runAction(timeline);
        timeline->play(true);
    }
}

// A name that is missing, or that belongs to a node of another class, is passed over silently. A
// renamed node in the layout therefore shows up as text that no longer changes, not as an error.
void setText(engine::Node* parent, const char* name, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(BaseUI::seekNodeByName(parent, name)))
        t->setString(text);
}

void setSprite(engine::Node* parent, const char* name, const std::string& file) {
    if (auto* s = dynamic_cast<engine::Sprite*>(BaseUI::seekNodeByName(parent, name)))
        s->setTexture(file);
}

// Reaches direct children only and sets an absolute scale, so releasing with 1.0 relies on each
// child resting at 1.0.
void scaleChildren(engine::Node* node, float scale) {
    if (!node) return;
    for (engine::Node* child : node->getChildren()) child->setScale(scale);
}

// H:MM:SS, hours unpadded.
std::string clockText(int seconds) {
    // For example 3725 seconds gives 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5, so
    // "1:02:05".
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

int starsOf(int levelId, int d) {
    return UserData::getInstance()->getMapDataByDifficulty(d).getMapStar(levelId);
}

// c(d): levels with a stored star record in d.
int progressOf(int d) {
    // The count doubles as an index into the level list: with 7 records, list[7], the eighth
    // level, is the next one to play. This holds as long as levels are recorded in list order, one
    // record per level.
    return static_cast<int>(UserData::getInstance()->getMapDataByDifficulty(d).mapStar.size());
}

// The star box ("starBox_" + k) a box's touch area belongs to.
engine::Node* boxOf(engine::Node* node) {
    // The search starts at the node itself and climbs to the root. rfind with position 0 tests for
    // a prefix, so any box number matches; null comes back when no ancestor is a star box.
    for (engine::Node* n = node; n; n = n->getParent())
        if (n->getName().rfind("starBox_", 0) == 0) return n;
    return nullptr;
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

MapSelect::MapSelect() {
    // The gifts count from the first visit ever: the time is saved with the profile.
    if (UserData::firstEnterMapSelectTime == 0) UserData::firstEnterMapSelectTime = getSysTime();
}

// The event callbacks registered in onEnter capture this, so they must be gone before the object
// is.
MapSelect::~MapSelect() {
    ListenerRecorder::getInstance()->remove(this);
    PublicPopWin::forgetLayer(this);
}

engine::Scene* MapSelect::createScene() {
    engine::Scene* scene = engine::Scene::create();
    return screenparts::holdScreen(scene, create(), kTag);
}

MapSelect* MapSelect::create() {
    return engine::makeAutoreleased<MapSelect>();
}

bool MapSelect::init() {
    if (!BaseUI::init()) return false;
    initWidget("MapSelectView", 1);
    intiKeyBoardListner();
    // The starting values are replaced only on the first visit. Later visits keep the player's
    // difficulty and page, which setMode may still pull back.
    if (mode == 2) mode = 0;
    if (areaId == 0) areaId = getAreaId(mode);

    const engine::Vec2 origin = engine::Runtime::getInstance()->getVisibleOrigin();
    if (engine::Node* n = getNodeByName("funcBtnBase"))
        n->setPosition(origin.x + 385, origin.y + 23);
    if (engine::Node* n = getNodeByName("starTitleBase"))
        n->setPosition(origin.x + 980, origin.y + 25);
    if (engine::Node* n = getNodeByName("back_btn")) n->setPosition(origin.x + 90, 690 - origin.y);

    wireButton("back_btn", Wiring::LoadScene);
    for (const char* name : {"left_btn", "right_btn", "btn_normal", "btn_hard"}) wireButton(name);
    if (ScrollBgLayer* bg = ScrollBgLayer::create("yh")) addChild(bg, -1);
    initIcons();
    // Has to run before onEnter: loadData reads these lists, and with none filled the page would
    // have no cards, no map name and no progress bar update.
    getMapDatas();
    return true;
}

void MapSelect::onEnter() {
    BaseUI::onEnter();
    loadData();
    setMode();
    scheduleUpdate();
    loopTimeline(getNodeByName("hardShine"), kCircleTimeline);
    loopTimeline(getNodeByName("normalShine"), kCircleTimeline);

    // onEnter can run more than once for the same object. Dropping the earlier listeners first
    // keeps one event from reloading the page several times.
    ListenerRecorder::getInstance()->remove(this);
    // A reload rebuilds the cards and star boxes from the profile, so a reward taken in a pop-up
    // changes its box or gift without leaving the screen.
    auto reload = [this] { loadData(); };
    events::listen(this, events::kAreaAwardId, reload);
    events::listen(this, events::kGiftbagId, reload);
    events::listen(this, events::kUdcHero, reload);
    events::listen(this, events::kZpStatusResult, reload);
    events::listen(this, events::kGetTimeLimitPassAward, reload);
    events::listen(this, events::kFirstOpenGifts, [this] { refreshBadges(); });
    events::listen(this, OFFER_GRANTED, [this] { refreshAllIcons(); });
    refreshBadges();

    if (UserData::getInstance()->getNewbieGuideCnt() == 4070) {
        // The page's own animation settles before the guide frames the card.
        scheduleOnce([](float) { NewbieGuide::getInstance()->addGuide(); }, 0.7f, "addGuide");
    } else {
        NewbieGuide::getInstance()->addGuide();
    }
    // Cleared on each entry, since ClickMapIcon sets it and nothing else here resets it; left
    // true, the cards would ignore every tap.
    launching = false;
}

// ---- levels and areas --------------------------------------------------------------------------

int MapSelect::getAreaId(int d) {
    // Gives the area of the next unplayed level in difficulty d. If area 1 holds the first 8
    // entries, 7 records still give area 1 and 8 records give the area of list[8]. With every
    // level recorded it stays on the last area, and an empty table gives 0.
    const std::vector<Sys::Map*>& list = Sys::getInstance()->getMapList();
    if (list.empty()) return 0;
    const int progress = progressOf(d);
    if (progress < static_cast<int>(list.size())) return list[progress]->areaId;
    return list.back()->areaId;
}

bool MapSelect::isPassArea(int d) {
    // Tests the area now on screen, not the player's furthest one; d only selects whose stars are
    // read. One level without a star is enough to fail, and an area with no levels counts as
    // passed.
    for (const Sys::Map* map : Sys::getInstance()->getMapList())
        if (map->areaId == areaId && starsOf(map->id, d) < 1) return false;
    return true;
}

int MapSelect::genNextMapId(int levelId) {
    const std::vector<Sys::Map*>& list = Sys::getInstance()->getMapList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->id != levelId) continue;
        // 0 stands for "no next level", both here and for an id that is not in the list; toNextMap
        // tests for it.
        if (i + 1 == list.size()) return 0;
        // Ids run on within an area; the next entry is the following area's first otherwise.
        return list[i + 1]->areaId == list[i]->areaId ? levelId + 1 : list[i + 1]->id;
    }
    return 0;
}

void MapSelect::toNextMap() {
    const int next = genNextMapId(PopWin::mapId);
    // Past the last level (or after a level the tables do not know) there is nothing to
    // prepare: the map shows where the player stands.
    if (next == 0 || !Sys::getInstance()->getMapById(next)) {
        SceneLoader::loadScene(MAP_SELECT, engine::Value());
        return;
    }
    SceneLoader::loadScene(BATTLE_PREPARE, engine::Value(engine::ValueMap{
                                               {"id", next}, {"difficulty", difficulty()}}));
}

void MapSelect::getMapDatas() {
    // Area a is stored at index a - 1, and levels keep their table order, which decides the card
    // slot each one gets. Levels whose area lies outside 1 to kAreaCount are left out, so they
    // never get a card.
    areas.assign(kAreaCount, {});
    for (const Sys::Map* map : Sys::getInstance()->getMapList())
        if (map->areaId >= 1 && map->areaId <= kAreaCount)
            areas[map->areaId - 1].push_back(map->id);
}

std::vector<int> MapSelect::getMapDatasByAreaId(int a) const {
    if (a < 1 || a > static_cast<int>(areas.size())) return {};
    return areas[a - 1];
}

// ---- difficulty and pages
// ------------------------------------------------------------------------

void MapSelect::setMode() {
    const bool hard = mode == 1;
    // The button of the current difficulty is disabled and its shine shown, so only the other one
    // can be pressed.
    setEnable("btn_normal", hard);
    setEnable("btn_hard", !hard);
    setVisible("normalShine", !hard);
    setVisible("hardShine", hard);
    // No looking beyond the next level of the difficulty just chosen.
    const int next = getAreaId(mode);
    // Matters when areaId comes from an earlier page: a player who had browsed to area 5 but whose
    // next level is in area 3 lands on 3. An area below the limit is left alone, so replaying
    // older areas keeps the page.
    if (next < areaId) areaId = next;
    updatePage();
}

void MapSelect::updatePage() {
    setTextBMFontValue("areaId", std::to_string(areaId));
    const std::vector<Sys::Map*>& list = Sys::getInstance()->getMapList();
    const int lastArea = list.empty() ? 0 : list.back()->areaId;
    // These two lines are what bounds areaId, since PageTurning adds or subtracts without a check.
    // The right arrow depends on the level table, not on progress, so locked areas can be looked
    // at with their cards grey.
    setVisible("left_btn", areaId != 1);
    setVisible("right_btn", areaId < lastArea);
    loadData();
}

void MapSelect::PageTurning(PageTurningType type) {
    areaId += type == RIGHT ? 1 : -1;
    updatePage();
}

void MapSelect::areaStars(int& collected, int& maximum) const {
    const std::vector<int> ids = getMapDatasByAreaId(areaId);
    // Each level gives at most three stars, so an area of 8 levels has a maximum of 24. The sum
    // uses the current difficulty only.
    maximum = 3 * static_cast<int>(ids.size());
    collected = 0;
    for (int id : ids) collected += starsOf(id, mode);
}

void MapSelect::loadData() {
    loadMapNode(mode);
    int collected = 0, maximum = 0;
    areaStars(collected, maximum);

    UserData* user = UserData::getInstance();
    int k = 1;
    for (const Sys::AreaAward* award : Sys::getInstance()->getAreaAwardList()) {
        // The first three awards that match both area and difficulty fill starBox_1 to starBox_3
        // in table order; k grows only on a match, so skipped awards leave no gap.
        if (award->areaId != areaId || award->difficulty != mode || k > 3) continue;
        const std::string name = "starBox_" + std::to_string(k++);
        engine::Node* box = getNodeByName(name.c_str());
        if (!box) continue;
        // loadData runs again on the same boxes at every page turn and event. Without stopping the
        // old actions, each pass would leave one more timeline running on the box.
        box->stopAllActions();
        if (auto* touch = dynamic_cast<engine::ui::Widget*>(seekNodeByName(box, "touchLayout"))) {
            // The award id travels in the tag; ClickBox and showBoxAwardInfo read it back to learn
            // which award the box stands for.
            touch->setTag(award->id);
            touch->setTouchEnabled(true);
            touch->addTouchEventListener(
                [this](engine::Ref* sender, TouchType type) { ClickBox(sender, type); });
        }
        setText(box, "txt_starCnt", std::to_string(award->star));
        engine::Node* shine = seekNodeByName(box, "bgShine");
        if (shine) {
            shine->stopAllActions();
            loopTimeline(shine, kCircleTimeline);
        }
        engine::Timeline* timeline = engine::LayoutLoader::createTimeline(kStarBoxTimeline);
        if (timeline) {
            timeline->setTag(kStarBoxActionTag);
            box->runAction(timeline);
        }
        // Taken wins over reached. For an award at 12 stars, 15 collected and untaken plays
        // "active" with the shine, the same award once taken plays "open" without it, and 9
        // collected holds the box still on frame 0.
        const bool taken = user->isgetAreaAward(award->id);
        const bool reached = collected >= award->star;
        if (shine) shine->setVisible(reached && !taken);
        if (!timeline) continue;
        if (taken)
            timeline->play("open", true);
        else if (reached)
            timeline->play("active", true);
        else
            timeline->pauseAtFrame(0);
    }

    // Guards the division for an area without levels. With 12 of 24 stars the bar stands at 12 *
    // 100 / 24 = 50 percent.
    if (maximum > 0) {
        if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(getNodeByName("LoadingBar_1")))
            bar->setPercent(static_cast<float>(collected) * 100.0f / static_cast<float>(maximum));
    }
    const std::vector<int> ids = getMapDatasByAreaId(areaId);
    const Sys::Map* first = ids.empty() ? nullptr : Sys::getInstance()->getMapById(ids.front());
    setTextValue("txt_mapName", first ? first->name : std::string());
}

// ---- level cards
// ---------------------------------------------------------------------------------

engine::Node* MapSelect::getCard(int k) const {
    // The slot holds the loaded card as its first child, so null means that the slot is missing or
    // that the current page left it empty.
    engine::Node* scene = getLayoutRoot();
    engine::Node* slot = scene ? scene->getChildByName("cardNode_" + std::to_string(k)) : nullptr;
    if (!slot || slot->getChildren().empty()) return nullptr;
    return slot->getChildren().front();
}

void MapSelect::loadMapNode(int d) {
    // The labels in this map belong to the cards about to be removed. Clearing it first keeps
    // update from writing to text that is no longer on screen, and from looking up old level ids
    // under the new areaId.
    countdowns.clear();
    const std::string file =
        d == 1 ? "blazewingUI/PopDungeonCard_hard.csb" : "blazewingUI/PopDungeonCard_normal.csb";
    const Sys* sys = Sys::getInstance();
    const std::vector<Sys::Map*>& list = sys->getMapList();
    const int progress = progressOf(d);
    // 0 means that every level of this difficulty has a record; the later tests check for it so
    // that no card is marked as the current one.
    const int nextId = progress < static_cast<int>(list.size()) ? list[progress]->id : 0;
    engine::Node* root = getLayoutRoot();

    // Slots of an earlier page that this page does not use are left empty.
    for (int k = 1; root; ++k) {
        // Slots are numbered without gaps from 1, and the first missing number ends the loop.
        engine::Node* slot = root->getChildByName("cardNode_" + std::to_string(k));
        if (!slot) break;
        slot->removeAllChildren();
    }

    const std::vector<int> ids = getMapDatasByAreaId(areaId);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const Sys::Map* map = sys->getMapById(ids[i]);
        engine::Node* slot = root ? root->getChildByName("cardNode_" + std::to_string(k)) : nullptr;
        if (!slot) {
            engine::log("MapSelect: no cardNode_%d for level %d", k, ids[i]);
            continue;
        }
        engine::Timeline* timeline = nullptr;
        engine::Node* card = engine::LayoutLoader::createNodeWithTimeline(file, &timeline);
        if (!card || !map) continue;
        // The card's timeline already runs on it, idle.
        slot->addChild(card);

        const int stars = starsOf(map->id, d);
        auto* touch = dynamic_cast<engine::ui::Widget*>(seekNodeByName(card, "touchLayout"));
        if (touch) {
            // ClickMapIcon takes the level to start from this tag.
            touch->setTag(map->id);
            touch->addTouchEventListener(
                [this](engine::Ref* sender, TouchType type) { ClickMapIcon(sender, type); });
        }
        if (engine::Node* frame = seekNodeByName(card, "currentFrame")) frame->setVisible(false);
        setSprite(card, "dungeonPic", "ui/mapSelect/map_bg_" + std::to_string(map->bg) + ".png");
        // Shows only the last digit of the id: level 23 reads "3".
        if (auto* num = dynamic_cast<engine::ui::BitmapText*>(seekNodeByName(card, "fntTxt_num")))
            num->setString(std::to_string(map->id % 10));
        for (int s = 1; s <= 3; ++s) {
            const std::string name = "star_" + std::to_string(s);
            if (engine::Node* star = seekNodeByName(card, name)) star->setVisible(s <= stars);
        }
        // A card is open if its level has a star or is the next one to play. Touch and colour both
        // follow this flag, so a grey card cannot start a battle.
        const bool lit = stars > 0 || (nextId != 0 && map->id == nextId);
        if (touch) touch->setTouchEnabled(lit);
        for (engine::Node* child : card->getChildren()) {
            if (lit)
                revertSprite(child);
            else
                graySprite(child);
        }
        // Added after the colouring loop on purpose: the gift becomes a child of the card, and
        // placed earlier it would turn grey along with a locked one.
        addTimeLimitGift(card, map->id, stars);
        if (nextId != 0 && map->id == nextId) {
            if (engine::Node* frame = seekNodeByName(card, "currentFrame")) frame->setVisible(true);
            if (timeline) timeline->play(0, timeline->getEndFrame(), true);
        }
        // Area 1's boss waits on its last card; the later areas show one on the 4th and 7th.
        const bool boss = areaId == 1 ? i + 1 == ids.size() : (k == 4 || k == 7);
        if (engine::Node* pic = seekNodeByName(card, "bossPic")) {
            pic->setVisible(boss);
            if (boss)
                setSprite(card, "bossPic",
                          "ui/mapSelect/areaBoss_" + std::to_string(map->bossId) + ".png");
        }
    }

    // One screen timeline, played again from its start on every page.
    if (root && !screenTimeline_) {
        // The member keeps the timeline for the life of the screen, so a page turn replays the one
        // already attached to the root instead of adding another.
        screenTimeline_.reset(
            engine::LayoutLoader::createTimeline("blazewingUI/MapSelectView.csb"));
        if (screenTimeline_) root->runAction(screenTimeline_.get());
    }
    if (screenTimeline_) screenTimeline_->play(0, screenTimeline_->getEndFrame(), false);
    setTextValue("txt_tips", GBKToUTF8(d == 1 ? "mapSelect_tips_2" : "mapSelect_tips_3"));
}

void MapSelect::addTimeLimitGift(engine::Node* card, int levelId, int stars) {
    const Sys* sys = Sys::getInstance();
    if (UserData::getInstance()->isGetTimeLimitPassAward(levelId)) return;
    if (!sys->isHaveTimeLimitPassAward(areaId, levelId)) return;
    const Sys::TLPAward* award = sys->getTLPAward(areaId, levelId);
    // The deadline counts from the first visit saved in the profile. With a first visit at 1000
    // and a time of 3600, the gift appears up to 4599 and is gone from 4600 on, but only a rebuild
    // of the cards takes it away.
    if (!award || getSysTime() >= UserData::firstEnterMapSelectTime + award->time) return;
    ResCSB* gift = Res::createWithCSB("blazewingUI/Ani_TimePassGift.csb");
    if (!gift) return;
    engine::Node* node = gift->getNode();
    gift->playLoop();
    loopTimeline(seekNodeByName(node, "ani_bgCircle"), kCircleTimeline);
    if (auto* time = dynamic_cast<engine::ui::Text*>(seekNodeByName(node, "txt_time"))) {
        countdowns.emplace(levelId, engine::RefPtr<engine::ui::Text>(time));
        // A passed level shows a fixed text in place of the clock. Its label has to leave
        // countdowns, or the next update would overwrite that text with the time.
        if (stars > 0) {
            time->setString(GBKToUTF8("joyGifthint"));
            countdowns.erase(levelId);
        }
    }
    node->setName("TimeLimitPassAwardNode");
    if (auto* touch = dynamic_cast<engine::ui::Widget*>(seekNodeByName(node, "touchLayer"))) {
        touch->setTouchEnabled(true);
        touch->addTouchEventListener([this, levelId](engine::Ref* sender, TouchType type) {
            onTouchTimeLimitPassGift(sender, type, levelId);
        });
    }
    card->addChild(node, 10);
}

void MapSelect::update(float /*dt*/) {
    const Sys* sys = Sys::getInstance();
    const int now = getSysTime();
    for (auto& [levelId, text] : countdowns) {
        const Sys::TLPAward* award = sys->getTLPAward(areaId, levelId);
        if (!award || !text) continue;
        // Clamped at zero because a card drawn before the deadline can outlive it; the label then
        // stays at 0:00:00 until the page is rebuilt.
        const int remaining = std::max(0, UserData::firstEnterMapSelectTime + award->time - now);
        text->setString(clockText(remaining));
    }
}

void MapSelect::onTouchTimeLimitPassGift(engine::Ref* /*sender*/, TouchType type, int levelId) {
    if (type != TouchType::Ended) return;
    // The stars are read at the moment of the tap, so the pop-up gets the current result and not
    // the one from when the card was drawn.
    PublicPopWin::showTimePassGift(areaId, levelId, starsOf(levelId, mode) > 0);
}

// ---- touches
// -------------------------------------------------------------------------------------

void MapSelect::ClickMapIcon(engine::Ref* sender, TouchType type) {
    auto* touch = dynamic_cast<engine::ui::Widget*>(sender);
    if (!touch) return;
    engine::Node* card = touch->getParent();
    switch (type) {
        case TouchType::Began:
            SoundMgr::playSound("common_button");
            scaleChildren(card, kPressedScale);
            return;
        case TouchType::Moved:
            // Sliding off the card shrinks it and sliding back enlarges it again, so its size
            // tells whether the finger is still on it.
            scaleChildren(
                card, touch->isTouchInside(touch->getTouchMovePosition()) ? kPressedScale : 1.0f);
            return;
        case TouchType::Canceled:
            scaleChildren(card, 1.0f);
            return;
        case TouchType::Ended:
            break;
    }
    scaleChildren(card, 1.0f);
    // A second touch while the screen change is under way starts nothing.
    if (launching) return;
    UserData* user = UserData::getInstance();
    const int step = user->getNewbieGuideCnt();
    if (step == 2030 || step == 3010 || step == 4070) user->addNewbieGuideCnt(0);
    touch->setTouchEnabled(false);
    launching = true;
    SceneLoader::loadScene(BATTLE_PREPARE, engine::Value(engine::ValueMap{{"id", touch->getTag()},
                                                                          {"difficulty", mode}}));
}

void MapSelect::ClickBox(engine::Ref* sender, TouchType type) {
    auto* touch = dynamic_cast<engine::ui::Widget*>(sender);
    if (!touch) return;
    engine::Node* content = touch->getParent();
    // The light is told apart by its name, because its resting scale is 0.25 and not 1; setting it
    // to 1.0 on release would leave it four times too large.
    auto press = [content](bool down) {
        if (!content) return;
        for (engine::Node* child : content->getChildren()) {
            if (child->getName() == "light")
                child->setScale(down ? kLightPressedScale : kLightScale);
            else
                child->setScale(down ? kPressedScale : 1.0f);
        }
    };
    switch (type) {
        case TouchType::Began:
            press(true);
            return;
        case TouchType::Moved:
            // Unlike the level cards, a box that has been left does not grow again when the finger
            // slides back.
            if (!touch->isTouchInside(touch->getTouchMovePosition())) press(false);
            return;
        case TouchType::Canceled:
            press(false);
            return;
        case TouchType::Ended:
            break;
    }
    press(false);
    const Sys::AreaAward* award = Sys::getInstance()->getAreaAwardById(touch->getTag());
    int collected = 0, maximum = 0;
    areaStars(collected, maximum);
    // Only a reached and untaken award opens the claiming pop-up. With 6 stars against a need of
    // 8, or once the award has been taken, the tap shows what the box holds instead.
    if (award && collected >= award->star && !UserData::getInstance()->isgetAreaAward(award->id))
        PublicPopWin::showStarAward(award->id);
    else
        showBoxAwardInfo(boxOf(touch));
}

engine::Node* MapSelect::getBoxInfoLayer() const {
    return getChildByName(kBoxInfoName);
}

void MapSelect::showBoxAwardInfo(engine::Node* box) {
    // The frame is found again by name, with no pointer kept, so at most one is open and a second
    // box tapped replaces the first.
    if (engine::Node* old = getBoxInfoLayer()) old->removeFromParentAndCleanup(true);
    engine::Layer* layer = engine::Layer::create();
    addChild(layer, 99, kBoxInfoName);
    auto* touch = dynamic_cast<engine::ui::Widget*>(seekNodeByName(box, "touchLayout"));
    const Sys::AreaAward* award =
        touch ? Sys::getInstance()->getAreaAwardById(touch->getTag()) : nullptr;
    engine::Node* frame =
        award ? engine::LayoutLoader::createNode("blazewingUI/PopStarBoxFrame.csb") : nullptr;
    // Covers a missing award as well as a failed load. The empty layer is taken off again, and
    // everything below can rely on both award and box.
    if (!frame) {
        layer->removeFromParentAndCleanup(true);
        return;
    }
    // The box sits under another parent than the layer, so its position goes through world space.
    // The layer must already be a child of this screen for the conversion back to be right.
    const engine::Vec2 at =
        box->getParent()
            ? layer->convertToNodeSpace(box->getParent()->convertToWorldSpace(box->getPosition()))
            : box->getPosition();
    frame->setPosition(at + engine::Vec2(0, 50));
    layer->addChild(frame);
    setText(
        frame, "txt_title",
        GBKToUTF8("boxInfo_title_1") + std::to_string(award->star) + GBKToUTF8("boxInfo_title_2"));
    setSprite(frame, "gold", getAwardImgPath(award->awardType));
    if (auto* gold = dynamic_cast<engine::ui::BitmapText*>(seekNodeByName(frame, "fntTxt_gold")))
        gold->setString("+" + std::to_string(award->awardValue));

    // The next touch anywhere takes the frame away and still reaches what it touched.
    engine::TouchOneByOneListener* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [layer, listener](engine::Touch*) {
        // The layer is removed from inside a callback that works on it. The extra references hold
        // it through the removal, and the autorelease gives up the last one later.
        engine::RefPtr<engine::Node> keep(layer);
        layer->retain();
        layer->autorelease();
        hub()->removeListener(listener);
        layer->removeFromParentAndCleanup(true);
        return false;
    };
    hub()->addListener(listener, layer);
}

// ---- buttons
// -------------------------------------------------------------------------------------

void MapSelect::ClickButtonResponse(engine::Node* button) {
    if (!button) return;
    const std::string& name = button->getName();
    UserData* user = UserData::getInstance();
    if (name == "back_btn") {
        if (user->getNewbieGuideCnt() == 4010) user->addNewbieGuideCnt(0);
        SceneLoader::loadScene(MAIN, engine::Value());
    } else if (name == "left_btn") {
        PageTurning(LEFT);
    } else if (name == "right_btn") {
        PageTurning(RIGHT);
    } else if (name == "btn_normal") {
        mode = 0;
        areaId = getAreaId(0);
        setMode();
    } else if (name == "btn_hard") {
        // Hard opens only if every level of the area on screen has a star on normal; otherwise the
        // tip appears and neither mode nor page changes.
        if (!isPassArea(0)) {
            showTips(GBKToUTF8("mapSelect_tips_1"));
            return;
        }
        mode = 1;
        areaId = getAreaId(1);
        setMode();
    } else if (engine::Node* icon = button->getParent()) {
        // Gift icons are recognised by their parent's name, so the button must sit directly under
        // the icon node. The prefix "Gift_Enter_" is 11 characters long, and atoi reads the rest:
        // "Gift_Enter_10" gives type 10.
        const std::string& iconName = icon->getName();
        if (iconName.rfind("Gift_Enter_", 0) != 0) return;
        const int type = std::atoi(iconName.c_str() + 11);
        PublicPopWin::showGift(type, {}, {});
        user->addFirstOpenGifts(type);
        user->saveSoon();
    }
}

// ---- gift icons
// ----------------------------------------------------------------------------------

engine::Node* MapSelect::makeTopIcon(int type) {
    engine::Node* icon = engine::LayoutLoader::createNode("blazewingUI/TopGiftIcoin.csb");
    if (!icon) return nullptr;
    const std::string t = std::to_string(type);
    icon->setName("Gift_Enter_" + t);
    // The refresh methods use the tag to decide whether the icon is hidden, and refreshBadges uses
    // it to look up the badge.
    icon->setTag(type);
    engine::Node* btn = icon->getChildByName("btn");
    if (!btn) btn = seekNodeByName(icon, "btn");
    if (btn) {
        setSprite(btn, "icoinPic", "blazewingUI/TopGiftIcoin/topGift_" + t + ".png");
        setSprite(btn, "fontPic", "blazewingUI/TopGiftIcoin/topGift_title_" + t + ".png");
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(btn)) {
            widget->setTouchEnabled(true);
            widget->addTouchEventListener(
                [this](engine::Ref* sender, TouchType type) { onTouchButton(sender, type); });
        }
    }
    return icon;
}

engine::Node* MapSelect::makeBottomIcon(int type) {
    engine::Node* icon = engine::LayoutLoader::createNode("blazewingUI/BottomGiftIcoin.csb");
    if (!icon) return nullptr;
    const std::string t = std::to_string(type);
    icon->setName("Gift_Enter_" + t);
    icon->setTag(type);
    setSprite(icon, "fontPic", "blazewingUI/BottomGiftIcoin/bottomGift_title_" + t + ".png");
    if (auto* button = dynamic_cast<engine::ui::Button*>(seekNodeByName(icon, "Button_1"))) {
        const std::string look = "blazewingUI/BottomGiftIcoin/bottomGift_" + t + ".png";
        button->loadTextureNormal(look);
        button->loadTexturePressed(look);
        button->loadTextureDisabled(look);
        button->setTouchEnabled(true);
        button->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onTouchButton(sender, type); });
    }
    return icon;
}

// Meant to run once, from init: another call would lower the slots a second time. The two lists
// hold references to the icons, which is what lets the refresh methods take them out of their
// slots and put them back.
void MapSelect::initIcons() {
    topIcons.clear();
    bottomIcons.clear();
    for (int type : kTopIconTypes)
        if (engine::Node* icon = makeTopIcon(type)) topIcons.emplace_back(icon);
    for (int type : kBottomIconTypes)
        if (engine::Node* icon = makeBottomIcon(type)) bottomIcons.emplace_back(icon);
    // The slots sit where the layout put them, lowered once by the visible origin's y.
    const float oy = engine::Runtime::getInstance()->getVisibleOrigin().y;
    for (int k = 1; k <= 4; ++k) {
        const std::string name = "topIcoin" + std::to_string(k);
        if (engine::Node* slot = getNodeByName(name.c_str()))
            slot->setPositionY(slot->getPositionY() - oy);
    }
    refreshAllIcons();
}

void MapSelect::refreshAllIcons() {
    refreshUpIcons();
    refreshDownIcons();
}

void MapSelect::refreshUpIcons() {
    for (int k = 1; k <= 4; ++k) {
        const std::string name = "topIcoin" + std::to_string(k);
        // Every slot is emptied before any is filled, since an icon may move to another slot and a
        // node can have only one parent.
        if (engine::Node* slot = getNodeByName(name.c_str())) slot->removeAllChildren();
    }
    const bool newSoldierTaken = UserData::getInstance()->getIsGetNewSoldier() > 0;
    // Filling runs from topIcoin4 down: types 7, 4, 8 and 5 go to slots 4, 3, 2 and 1. Type 5
    // comes last, so once the new soldier is taken only slot 1 is empty.
    int k = 4;
    for (const engine::RefPtr<engine::Node>& icon : topIcons) {
        if (icon->getTag() == 5 && newSoldierTaken) continue;
        const std::string name = "topIcoin" + std::to_string(k);
        engine::Node* slot = getNodeByName(name.c_str());
        if (!slot) break;
        slot->addChild(icon.get());
        --k;
    }
}

void MapSelect::refreshDownIcons() {
    for (int k = 1; k <= 5; ++k) {
        const std::string name = "btn_" + std::to_string(k);
        if (engine::Node* slot = getNodeByName(name.c_str())) slot->removeAllChildren();
    }
    UserData* user = UserData::getInstance();
    // A hero's pack goes once the hero is owned.
    auto hidden = [user](int type) {
        switch (type) {
            case 1:
                return user->getHeroById(4) != nullptr;
            case 2:
                return user->getHeroById(3) != nullptr;
            case 3:
                return user->getHeroById(5) != nullptr;
            default:
                return false;
        }
    };
    int k = 5;
    for (const engine::RefPtr<engine::Node>& icon : bottomIcons) {
        // A hidden pack uses up no slot, so the others close the gap. With hero 3 owned, type 2
        // drops out, types 1, 3, 10 and 9 take btn_5 to btn_2, and btn_1 stays empty.
        if (hidden(icon->getTag())) continue;
        const std::string name = "btn_" + std::to_string(k);
        engine::Node* slot = getNodeByName(name.c_str());
        if (!slot) break;
        slot->addChild(icon.get());
        --k;
    }
}

void MapSelect::refreshBadges() {
    UserData* user = UserData::getInstance();
    // Only the top icons are handled. Those hidden at the moment are updated too, because the list
    // holds them even without a slot.
    for (const engine::RefPtr<engine::Node>& icon : topIcons)
        if (engine::Node* dot = seekNodeByName(icon.get(), "cntNode"))
            dot->setVisible(user->isFirstOpenGift(icon->getTag()));
}

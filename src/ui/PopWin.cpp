/*
 * Shows the result of a won battle and decides where the player goes next. init() sets up the
 * pictures and calls loadRes(), which copies the session's result into the texts, the experience
 * bar and the stars. The confirm button settles what is left on the user data, then calls
 * returnMapSelect(), which picks the next scene from the finished map's id and the player's
 * progress. The static fields carry that outcome beyond the life of the window.
 */
#include "ui/PopWin.h"

#include <string>

#include "common/JniUtil.h"
#include "common/ResCSB.h"
#include "data/Sys.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/Session.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"
#include "ui/MapRoute.h"
#include "ui/SceneLoader.h"

// Written by returnMapSelect(). They are static because the window closes right afterwards.
int PopWin::mapId = 0;
bool PopWin::isPopWin = false;
bool PopWin::isPushGift = false;

namespace {

const game::Session::Result& resultOf(const game::Session* session) {
    // A reference is returned, so the fallback must outlive the call; being static, it does.
    // Callers can read a result without testing for a missing session.
    static const game::Session::Result none;
    return session && session->result ? *session->result : none;
}

void setChildText(engine::Node* parent, const char* name, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(BaseUI::seekNodeByName(parent, name)))
        t->setString(text);
}

}  // namespace

bool PopWin::init() {
    if (!BaseUI::init()) return false;
    game::Session* session = game::Session::getInstance();
    JniUtil::stat(6, 0, 0, session ? session->mapId : 0);
    SoundMgr::playSound("win");
    initWidget("PopWin", 2);
    openPopWin();
    popWinAction();
    int heroId = UserData::getInstance()->getHeroId();
    // An id below 1 falls back to hero 5, so the picture paths below always name a positive id.
    if (heroId < 1) heroId = 5;
    const std::string id = std::to_string(heroId);
    if (auto* pic = dynamic_cast<engine::Sprite*>(getNodeByName("rolePic")))
        pic->setTexture("blazewingUI/HeroPic/role" + id + ".png");
    if (auto* pic = dynamic_cast<engine::Sprite*>(getNodeByName("robbotPic")))
        pic->setTexture("blazewingUI/HeroPic/robbot" + id + ".png");
    if (engine::Node* root = getLayoutRoot()) {
        if (engine::Timeline* timeline =
                engine::LayoutLoader::createTimeline("blazewingUI/PopWin.csb")) {
            root->runAction(timeline);
            timeline->play(0, timeline->getEndFrame(), false);
        }
    }
    wireButton("btn_define");
    loadRes();
    return true;
}

float PopWin::expPercent(int level, int exp) {
    const Sys* sys = Sys::getInstance();
    const Sys::HeroLevel* record = sys->getHeroLevelByLevel(level);
    const int count = static_cast<int>(sys->getHeroLevelList().size());
    // The bar shows full when there is nothing to progress towards: an unknown level, a level at
    // or beyond the number of records, or a record without a positive requirement. The last test
    // also prevents a division by zero. Otherwise 50 experience out of 200 needed gives 25.
    if (!record || level >= count || record->upNeedExp <= 0) return 100;
    return static_cast<float>(exp) * 100.0f / static_cast<float>(record->upNeedExp);
}

void PopWin::loadRes() {
    game::Session* session = game::Session::getInstance();
    const game::Session::Result& r = resultOf(session);
    UserData* user = UserData::getInstance();
    setTextBMFontValue("fntTxt_goldCnt", std::to_string(r.gold));
    setTextBMFontValue("fntTxt_gemCnt", std::to_string(r.ep));
    // There may be no active hero, in which case the level reads 0.
    UserData::HeroData* hero = user->getActiveHero();
    setTextBMFontValue("fntTxt_level", std::to_string(hero ? hero->level : 0));
    // No piece won: the picture stays hidden, so no picture of a kind 0 is asked for.
    auto* chips = dynamic_cast<engine::Sprite*>(getNodeByName("chips"));
    if (chips && r.pieceCount > 0)
        chips->setTexture("blazewingUI/Common/chips_" + std::to_string(r.pieceKind) + ".png");
    setTextBMFontValue("fntTxt_chipsCnt", std::to_string(r.pieceCount));
    if (r.pieceCount == 0) {
        setVisible("chips", false);
        setVisible("fntTxt_chipsCnt", false);
    }
    // The whole award group disappears only if gold, ep and pieces are all zero; the experience
    // text is set regardless.
    if (r.gold == 0 && r.ep == 0 && r.pieceCount == 0) setVisible("awardComponent", false);
    setTextBMFontValue("fntTxt_exp", "+" + std::to_string(r.exp) + GBKToUTF8("awardType_3"));
    // The bar uses the level and experience from before the battle, while the level text above
    // uses the hero's current level.
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(getNodeByName("expTitle")))
        bar->setPercent(expPercent(r.levelBefore, r.expBefore));

    const Sys::Map* map = session ? session->map : nullptr;
    const std::string hp = std::to_string(map ? map->starHP : 0);
    const std::string time = std::to_string(map ? map->starTime : 0);
    // The number follows the second text and precedes the third: a starHP of 50 ends the second
    // line in "50%". Without a map both numbers read 0.
    const std::string texts[] = {GBKToUTF8("target_1"), GBKToUTF8("target_2") + hp + "%",
                                 time + GBKToUTF8("target_3")};
    for (int k = 0; k < 3; ++k) {
        const std::string name = "target_" + std::to_string(k + 1);
        engine::Node* target = getNodeByName(name.c_str());
        if (!target) continue;
        // The target lines receive their text but start out hidden.
        target->setVisible(false);
        setChildText(target, "txt_target", texts[k]);
    }
    if (engine::Node* container = getNodeByName("container_star")) {
        // The star layout is chosen by file name from the star count, so a count without a
        // matching file may give no node to add.
        if (ResCSB* stars =
                Res::createWithCSB("blazewingUI/win_star_" + std::to_string(r.stars) + ".csb")) {
            container->addChild(stars->getNode());
            stars->playOnce();
        }
    }
}

void PopWin::ClickButtonResponse(engine::Node* button) {
    // btn_define is the one button that leads on; no other name closes the window here.
    if (isClosed() || !button || button->getName() != "btn_define") return;
    UserData* user = UserData::getInstance();
    user->removeTrialHero();
    const int count = user->getNewbieGuideCnt();
    if (count == 1010 || count == 2070 || count == 3050) user->addNewbieGuideCnt(1);
    const game::Session* session = game::Session::getInstance();
    // The book is a reward for the first clear of map 1001, so replaying that map does not give it
    // again.
    if (session && resultOf(session).firstClear && session->mapId == 1001)
        user->addExpBookByType(12, 1);
    // The user data changes above come first, since the routing reads the guide counter and may
    // load another scene.
    returnMapSelect();
    closePopWin(true);
}

void PopWin::returnMapSelect() {
    const game::Session* session = game::Session::getInstance();
    // Without a session there is no map to route from, so no scene is loaded; the caller still
    // closes the window.
    if (!session) return;
    const int id = session->mapId;
    const Sys* sys = Sys::getInstance();
    const Sys::Map* map = sys->getMapById(id);
    // A special-area map goes back to the previous scene and leaves the static fields as they
    // were.
    if (map && map->areaId == Sys::Map::SPECIAL_AREA) {
        SceneLoader::returnPrevScene();
        return;
    }
    mapId = id;
    isPopWin = true;
    UserData* user = UserData::getInstance();
    // Map 1000 leads to the main scene, not to the map. The guide counter moves on just while it
    // is below 2010.
    if (id == 1000) {
        if (user->getNewbieGuideCnt() < 2010) user->addNewbieGuideCnt(1);
        user->removeTrialHero();
        SceneLoader::loadScene(MAIN, engine::Value());
        return;
    }
    const std::vector<Sys::Map*>& list = sys->getMapList();
    if (list.empty()) {
        SceneLoader::loadScene(MAP_SELECT, engine::Value());
        return;
    }
    const MapRoute& route = MapRoute::get();
    // The route callbacks may be unset, so each is tested before its call; the difficulty then
    // defaults to 0.
    const int difficulty = route.difficulty ? route.difficulty() : 0;
    const int progress =
        static_cast<int>(user->getMapDataByDifficulty(difficulty).mapStar.size());
    const int count = static_cast<int>(list.size());
    // The size test comes first because list[2] needs three entries. This branch takes maps with
    // an id below the third entry's.
    if (count >= 3 && id < list[2]->id) {
        // Progress is the number of starred maps, so list[progress - 1] is the newest one. If two
        // are starred and the second was just won, list[1] matches and the map is set to the area
        // of list[2], the next level. The range test keeps both indexes inside the list.
        if (progress >= 1 && progress <= count && list[progress - 1]->id == id) {
            if (!route.setArea) {
                // No map to tell.
            } else if (id == list.back()->id) {
                route.setArea(list.back()->areaId);
            } else if (progress < count) {
                route.setArea(list[progress]->areaId);
            }
        }
        // An earlier level replayed goes to the map too, on the area it shows.
        SceneLoader::loadScene(MAP_SELECT, engine::Value());
    } else if (id < list.back()->id) {
        // From the third entry up to the one before last, the route moves on to the next map. The
        // flag is set before the call so that code run by toNextMap() already sees it.
        isPushGift = true;
        if (route.toNextMap) route.toNextMap();
    } else {
        // The last map has no next one, so it leads to map selection.
        SceneLoader::loadScene(MAP_SELECT, engine::Value());
    }
}

/*
 * Keeps the record of one battle and settles it at the end. Creation looks up the map and the
 * bonus table, a repeating action counts the seconds once started, and finish() turns the hero's
 * state, the time and the map's totals into a Result. It also writes the rewards to the player's
 * data, so it must run once per battle; a second call would pay again.
 */
#include "game/Session.h"

#include "common/RunningEvents.h"
#include "common/Saturate.h"
#include "engine/sched/Actions.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "player/BattleBonus.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"

namespace game {

Session* Session::_instance = nullptr;

Session* Session::create(int mapId, int difficulty) {
    return engine::makeAutoreleased<Session>(mapId, difficulty);
}

bool Session::init(int id, int diff) {
    if (!Node::init()) return false;
    _instance = this;
    initSession(id, diff);
    return true;
}

Session::~Session() {
    // A newer session may already have replaced the pointer; the check keeps this destructor from
    // clearing it.
    if (_instance == this) _instance = nullptr;
}

void Session::initSession(int id, int diff) {
    mapId = id;
    difficulty = diff;
    Sys* sys = Sys::getInstance();
    map = sys ? sys->getMapById(id) : nullptr;
    awardBonus.clear();
    UserData* user = UserData::peekInstance();
    // Leaving here keeps the bonus table empty, so getAwardValue answers 0.
    if (!user || !sys) return;
    UserData::HeroData* active = user->getActiveHero();
    if (active) heroLevelBefore = active->level;
    awardBonus = player::battleBonuses(*user, *sys, active ? active->id : 0);
}

void Session::start() {
    // Starting again replaces the clock, because two at once would count double. The seconds
    // already counted are kept.
    if (clock_) stopAction(clock_);
    clock_ = runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Wait::create(1.0f), engine::Call::create([this] { elapsed += 1; }))));
}

int Session::getAwardValue(int type) const {
    auto it = awardBonus.find(type);
    return it == awardBonus.end() ? 0 : it->second;
}

void Session::addContHit() {
    ++contHit;
    events::raise(events::kContHit, contHit);
}

void Session::finish() {
    SoundMgr::playBgMusic("bgm_battle");
    if (clock_) stopAction(clock_);
    clock_ = nullptr;
    UserData* user = UserData::getInstance();
    UserData::HeroData* active = user->getActiveHero();
    Hero* hero = Scene::_instance ? Scene::_instance->hero : nullptr;

    result = std::make_unique<Result>();
    Result& r = *result;
    r.mapId = mapId;
    r.difficulty = difficulty;
    r.alive = hero && hero->hp > 0;
    if (map) {
        r.gold = map->totalGold;
        r.exp = map->totalExp;
        r.ep = map->totalEP;
    }
    // Read before the payouts below, which change these same values.
    r.goldBefore = user->getGold();
    r.expBefore = active ? active->exp : 0;
    r.levelBefore = active ? active->level : 0;
    r.epBefore = user->getEP();

    if (r.alive && map) {
        r.stars = 1;
        // Multiplied in 64 bits so that a large maxHp cannot overflow. The division rounds down:
        // maxHp 333 with starHP 50 requires 166.
        if (hero->hp >= (int64_t(hero->maxHp) * map->starHP) / 100) {
            r.stars += 1;
            r.hpStar = true;
        }
        if (elapsed <= map->starTime) {
            r.stars += 1;
            r.timeStar = true;
        }
    }
    if (map) {
        if (difficulty == 0 && map->total_wz_pt_heroID > 0) {
            r.pieceKind = map->total_wz_pt_heroID;
            r.pieceCount = map->total_wz__pt_awardValue;
        } else if (difficulty != 0 && map->total_wz_jy_heroID > 0) {
            r.pieceKind = map->total_wz_jy_heroID;
            r.pieceCount = map->total_wz__jy_awardValue;
        }
    }

    UserData::MapData& progress = user->getMapDataByDifficulty(difficulty);
    // Read before setMapStar, which would overwrite the value that the comparison needs.
    r.previousStars = progress.getMapStar(mapId);
    if (r.previousStars <= 0) r.firstClear = true;
    const bool special =
        map && (map->areaId == Sys::Map::TUTORIAL_AREA || map->areaId == Sys::Map::SPECIAL_AREA);
    if (r.stars > r.previousStars && !special) progress.setMapStar(mapId, r.stars);

    int points = 5;
    if (progress.getMapStar(mapId) > 0) {
        int stored = 0;
        for (const auto& [level, stars] : progress.mapStar)
            if (stars > 0) ++stored;
        points = 3;
        if (stored >= 4) {
            std::vector<Sys::Map*> ordinary;
            for (Sys::Map* m : Sys::getInstance()->getMapList())
                if (m && m->areaId != Sys::Map::TUTORIAL_AREA &&
                    m->areaId != Sys::Map::SPECIAL_AREA)
                    ordinary.push_back(m);
            // With 6 starred maps the index is 2: a mapId not below that of ordinary[2] earns 3
            // points, a lower one 1. An index past the list also gives 1.
            const std::size_t at = static_cast<std::size_t>(stored - 4);
            points = at < ordinary.size() && mapId >= ordinary[at]->id ? 3 : 1;
        }
    }
    user->addIntegral(points);

    if (active) {
        active->addExp(r.exp);
        r.levelsGained = active->level - r.levelBefore;
    }
    user->addGold(r.gold);
    user->addEP(r.ep);
    if (r.pieceKind > 0) user->changeArmoialPieceCntById(r.pieceKind, r.pieceCount);
}

}  // namespace game

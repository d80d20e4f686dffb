/*
 * Holds the player's profile as one instance that loads on first use and saves when it is
 * destroyed. Balances and item counts share small helpers that cap a gain at the int range and
 * refuse a cost the player cannot meet; many changes then raise an event for listeners.
 * recvAward() turns an award type into calls of these methods. Owned heroes live in `heros`,
 * curHero points at the chosen one or at a placeholder, and a trial hero goes before it while set.
 */
#include "player/UserData.h"

#include <climits>
#include <cstdint>
#include <ctime>

#include "common/JniUtil.h"
#include "common/RunningEvents.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/io/Files.h"
#include "engine/net/HttpClient.h"
#include "player/UserDataEvents.h"

UserData* UserData::_instance = nullptr;
int UserData::firstEnterMapSelectTime = 0;

namespace {

// Grants are unlimited; a total past the 32-bit range stays at its end instead of wrapping.
int saturatingAdd(int a, int b) {
    // Added in 64 bits because int overflow is undefined in C++: 2147483640 + 100 ends as
    // 2147483647.
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return int(sum);
}

// All or nothing: from a balance of 30, taking 50 fails and leaves 30, while taking 30 leaves 0.
bool take(int& balance, int n) {
    if (balance < n) return false;
    balance -= n;
    return true;
}

// Year, month and day fill four, two and two digits, so a later day is a larger number. tm_year
// counts from 1900 and tm_mon from 0, hence the two corrections.
int todayAsNumber() {
    std::tm local{};
    engine::wallClockCalendar(engine::wallClockMillis(), local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace

// ---- lifecycle --------------------------------------------------------------------------------

UserData* UserData::getInstance() {
    if (!_instance) {
        // The pointer is set before loadData() runs, so a getInstance() call made during loading
        // gets this object and does not start a second load.
        _instance = new UserData();
        _instance->loadData();
    }
    return _instance;
}

void UserData::destroyInstance() {
    // The delete must come before the pointer is cleared, because the destructor saves only while
    // _instance still points at the object.
    delete _instance;
    _instance = nullptr;
}

namespace {

UserData::BattleReviver& battleReviver() {
    // Built on the first call, so it exists whether the setter or recvAward() comes first.
    static UserData::BattleReviver reviver;
    return reviver;
}

}  // namespace

// Passing an empty reviver removes the current one; a revive award is then logged and has no
// effect.
void UserData::setBattleReviver(BattleReviver reviver) {
    battleReviver() = std::move(reviver);
}

UserData::UserData() : emptyHero_(std::make_unique<HeroData>()) {
    // Without a writable folder the profile lives in memory only, rather than in whatever
    // folder the process happens to run in.
    const std::string& folder = engine::Files::instance().getWritablePath();
    if (!folder.empty()) savePath = folder + "user.xml";
    version = 1;
    engine::HttpClient::instance().setConnectTimeout(3);
    // curHero points at a placeholder until a hero is chosen, so it is not null on a new profile.
    curHero = emptyHero_.get();
}

UserData::~UserData() {
    // An object that is not the current instance leaves the save alone.
    if (_instance == this) saveData();
}

// ---- heroes -----------------------------------------------------------------------------------

UserData::HeroData* UserData::getHeroById(int id) const {
    for (const auto& hero : heros) {
        if (hero->id == id) return hero.get();
    }
    return nullptr;
}

UserData::HeroData* UserData::addHero(int id, int level, int exp, int artifactId, int secondWeapon) {
    // A hero already owned comes back unchanged: the other arguments are ignored and no event is
    // raised.
    if (HeroData* owned = getHeroById(id)) return owned;
    Sys::Hero* sysHero = Sys::getInstance()->getHeroById(id);
    // An id that the game data does not know adds nothing and gives null.
    if (!sysHero) return nullptr;
    auto hero = std::make_unique<HeroData>();
    hero->id = id;
    hero->level = level;
    hero->exp = exp;
    hero->sysHero = sysHero;
    hero->artifactId = artifactId;
    hero->secondWeapon = secondWeapon;
    // Taken before the move empties `hero`. The pointer stays good as the list grows, because the
    // list holds owning pointers and not the heroes themselves.
    HeroData* raw = hero.get();
    heros.push_back(std::move(hero));
    events::raise(events::kUdcAddHero, id);
    return raw;
}

void UserData::setHero(int id) {
    HeroData* hero = getHeroById(id);
    if (!hero) return;
    curHero = hero;
    // Keeps the level the hero had when chosen; updateNowHeroOldLv() brings it up to date later.
    nowHeroOldLv = hero->level;
    events::raise(events::kUdcHero, id);
}

void UserData::setTrialHero(int id) {
    // An earlier trial ends first, so an unknown id leaves no trial hero at all.
    removeTrialHero();
    // An owned hero is not lent but chosen as the current one, with its own level, and stays
    // chosen afterwards.
    if (getHeroById(id)) {
        setHero(id);
        return;
    }
    Sys::Hero* sysHero = Sys::getInstance()->getHeroById(id);
    if (!sysHero) return;
    // The lent hero is kept outside `heros`, so getHeroById() does not find it and it does not
    // count as owned.
    trialHero = std::make_unique<HeroData>();
    trialHero->id = id;
    trialHero->level = 1;
    trialHero->sysHero = sysHero;
    trialHero->secondWeapon = 1;
    events::raise(events::kUdcTrialHero, id);
}

void UserData::removeTrialHero() { trialHero.reset(); }

void UserData::updateNowHeroOldLv() { nowHeroOldLv = curHero ? curHero->level : 0; }

UserData::HeroData* UserData::getActiveHero() const {
    // The trial hero hides the chosen one without changing curHero, which counts again after
    // removeTrialHero().
    if (trialHero) return trialHero.get();
    return curHero;
}

int UserData::getHeroId() const {
    const HeroData* active = getActiveHero();
    return active ? active->id : 0;
}

// ---- currencies -------------------------------------------------------------------------------

void UserData::addGold(int n) {
    gold = saturatingAdd(gold, n);
    events::raise(events::kUdcGold, n);
}

bool UserData::subGold(int n) {
    if (!take(gold, n)) return false;
    // Spending is announced as a negative amount: a cost of 50 sends -50. The negation is done in
    // 64 bits, where it cannot overflow.
    events::raise(events::kUdcGold, static_cast<int>(-static_cast<int64_t>(n)));
    // The host is told after the balance has been reduced, so a refused purchase is not reported.
    JniUtil::stat(1, 0, 0, n);
    return true;
}

void UserData::addGem(int n) {
    gem = saturatingAdd(gem, n);
    events::raise(events::kUdcGem, n);
}

bool UserData::subGem(int n) {
    if (!take(gem, n)) return false;
    events::raise(events::kUdcGem, n);
    JniUtil::stat(2, 0, 0, n);
    return true;
}

void UserData::addEP(int n) {
    ep = saturatingAdd(ep, n);
    events::raise(events::kUdcEp, n);
}

bool UserData::subEP(int n) {
    if (!take(ep, n)) return false;
    events::raise(events::kUdcEp, n);
    JniUtil::stat(3, 0, 0, n);
    return true;
}

void UserData::addLollipop(int n) {
    lollipop = saturatingAdd(lollipop, n);
    events::raise(events::kUdcLollipop, n);
}

bool UserData::subLollipop(int n) {
    if (!take(lollipop, n)) return false;
    events::raise(events::kUdcLollipop, n);
    return true;
}

void UserData::addIntegral(int n) {
    integral = saturatingAdd(integral, n);
    events::raise(events::kUdcIntegral, n);
    // Gains raise this second event and spending does not, so a listener can follow gains alone.
    events::raise(events::kAddIntegral, n);
}

bool UserData::subIntegral(int n) {
    if (!take(integral, n)) return false;
    events::raise(events::kUdcIntegral, n);
    return true;
}

void UserData::addMedal(int n) {
    medal = saturatingAdd(medal, n);
    events::raise(events::kUdcMedal, n);
}

bool UserData::subMedal(int n) {
    if (!take(medal, n)) return false;
    events::raise(events::kUdcMedal, n);
    return true;
}

// ---- items and counters -----------------------------------------------------------------------

namespace {

int countOf(const std::map<int, int>& counts, int type) {
    // Uses find() because the [] operator would add a zero entry for each type that is merely
    // asked about.
    auto it = counts.find(type);
    return it == counts.end() ? 0 : it->second;
}

// Follows the same all-or-nothing rule as take(). A type used up stays in the map with a count of
// 0.
bool takeCount(std::map<int, int>& counts, int type, int n) {
    int have = countOf(counts, type);
    if (have < n) return false;
    counts[type] = have - n;
    return true;
}

}  // namespace

int UserData::getExpBookByType(int type) const { return countOf(expBooks, type); }

void UserData::addExpBookByType(int type, int n) {
    expBooks[type] = saturatingAdd(countOf(expBooks, type), n);
}

bool UserData::subExpBookByType(int type, int n) {
    if (!takeCount(expBooks, type, n)) return false;
    JniUtil::stat(7, type, 0, n);
    return true;
}

int UserData::getEnergyPackByType(int type) const { return countOf(energyPacks, type); }

void UserData::addEnergyPackByType(int type, int n) {
    energyPacks[type] = saturatingAdd(countOf(energyPacks, type), n);
}

bool UserData::subEnergyPackByType(int type, int n) { return takeCount(energyPacks, type, n); }

int UserData::getSkillCntByType(int type) const { return countOf(skillCnts, type); }

void UserData::addSkillCntByType(int type, int n) {
    int count = saturatingAdd(countOf(skillCnts, type), n);
    // Kinds other than SKILL_KIND_3 are held to 3: 2 plus 4 gives 3 for them and 6 for
    // SKILL_KIND_3.
    if (type != Sys::SKILL_KIND_3 && count > 3) count = 3;
    skillCnts[type] = count;
    // The event names the kind and not the amount, so a listener has to read the new count itself.
    events::raise(events::kSkillCnt, type);
}

bool UserData::subSkillCntByType(int type, int n) {
    if (!takeCount(skillCnts, type, n)) return false;
    events::raise(events::kSkillCnt, type);
    return true;
}

void UserData::clearSkillCntByType(int type) { skillCnts[type] = 0; }

int UserData::getUserPropCnt(int propType) const {
    // The type is used as an index, so one outside the list reads as a count of 0.
    if (propType < 0 || propType >= int(userProps.size())) return 0;
    return userProps[propType];
}

void UserData::addUserProp(int propType) {
    if (propType < 0 || propType >= int(userProps.size())) return;
    userProps[propType] = saturatingAdd(userProps[propType], 1);
}

bool UserData::subUserProp(int propType) {
    // The bounds are tested before the count is read, and a count of 0 is refused, so it does not
    // go negative.
    if (propType < 0 || propType >= int(userProps.size()) || userProps[propType] <= 0) return false;
    --userProps[propType];
    return true;
}

// Kind 0 moves on to the next ten, kind 1 to the next thousand plus ten, and other kinds add one.
// From 1013 they give 1020, 2010 and 1014. Integer division drops the lower digits first.
void UserData::addNewbieGuideCnt(int kind) {
    if (kind == 0) newbieGuideCnt = (newbieGuideCnt / 10 + 1) * 10;
    else if (kind == 1) newbieGuideCnt = (newbieGuideCnt / 1000 + 1) * 1000 + 10;
    else newbieGuideCnt += 1;
    events::raise(events::kNewbieGuideCnt, newbieGuideCnt);
}

void UserData::setNewbieGuideCnt(int value) {
    newbieGuideCnt = value;
    events::raise(events::kNewbieGuideCnt, newbieGuideCnt);
}

void UserData::addLuckyDrawCnt() {
    ++luckyDrawCnt;
    events::raise(events::kLuckyDrawCnt, luckyDrawCnt);
}

void UserData::addFreeLuckyDrawCnt() {
    ++freeLuckyDrawCnt;
    events::raise(events::kFreeLuckyDrawCnt, freeLuckyDrawCnt);
}

void UserData::subFreeLuckyDrawCnt() {
    if (freeLuckyDrawCnt > 0) --freeLuckyDrawCnt;
    // Raised even when the count was already 0 and did not change.
    events::raise(events::kFreeLuckyDrawCnt, freeLuckyDrawCnt);
}

void UserData::addSignInCnt() {
    ++signInCnt;
    events::raise(events::kSignInCnt, signInCnt);
}

bool UserData::isGetOnlineAward(int id) const {
    for (int claimed : onlineAwardIds) {
        if (claimed == id) return true;
    }
    return false;
}

void UserData::addOnlineAwardId(int id) {
    // An id is stored once, while the event goes out for a repeated claim too.
    if (!isGetOnlineAward(id)) onlineAwardIds.push_back(id);
    events::raise(events::kOnlineAwardId, id);
}

void UserData::addAreaAwardId(int id) {
    areaAwardIds.insert(id);
    events::raise(events::kAreaAwardId, id);
}

bool UserData::isGetTimeLimitPassAward(int id) const {
    for (int taken : timeLimitPassAward) {
        if (taken == id) return true;
    }
    return false;
}

void UserData::addFirstOpenGifts(int id) {
    if (!isFirstOpenGift(id)) return;
    firstOpenGifts.insert(id);
    events::raise(events::kFirstOpenGifts);
}

int UserData::getWpSelectIndex(int heroId) const {
    // Hero ids start at 1, so hero 1 uses slot 0. An id out of range reads as group 1.
    if (heroId < 1 || heroId > int(wpSelectIndex.size())) return 1;
    return wpSelectIndex[heroId - 1];
}

void UserData::setWpSelectIndex(int heroId, int group) {
    if (heroId < 1 || heroId > int(wpSelectIndex.size())) return;
    wpSelectIndex[heroId - 1] = group;
}

void UserData::setOnlineTime() {
    if (joyGiftTime > 0) --joyGiftTime;
    if (luckyDrawTime > 0) --luckyDrawTime;
    // When the countdown reaches 0, it is parked at -1, which neither counts down nor matches here
    // again, so one countdown grants at most one draw.
    if (luckyDrawTime == 0) {
        luckyDrawTime = -1;
        // A free draw still unused is not added to.
        if (freeLuckyDrawCnt < 1) addFreeLuckyDrawCnt();
    }
    const int today = todayAsNumber();
    if (today == onlineDay) {
        onlineTime = saturatingAdd(onlineTime, 1);
    } else {
        // The first call on a different day sets the time to 0, not 1, and stores the day; later
        // calls that day add one each.
        onlineTime = 0;
        onlineDay = today;
    }
}

// ---- level progress ---------------------------------------------------------------------------

int UserData::MapData::getMapStar(int levelId) const {
    auto it = mapStar.find(levelId);
    return it == mapStar.end() ? 0 : it->second;
}

UserData::MapData& UserData::getMapDataByDifficulty(int difficulty) {
    if (difficulty < 0) difficulty = 0;
    // Fills the gaps up to the level asked for: with two entries, difficulty 3 adds entries 2 and
    // 3. Negative values use entry 0.
    while (int(mapData.size()) <= difficulty) {
        MapData data;
        // The size before the push is the new entry's index, so its difficulty matches its place
        // in the list.
        data.difficulty = int(mapData.size());
        mapData.push_back(std::move(data));
    }
    return mapData[difficulty];
}

// ---- awards -----------------------------------------------------------------------------------

void UserData::recvAward(int type, int value) {
    switch (type) {
    case Sys::Award::GOLD: addGold(value); break;
    case Sys::Award::GEM: addGem(value); break;
    case Sys::Award::EXP:
        // Experience goes to the trial hero while there is one, and is lost with it. An active
        // hero with id 0 is treated as no hero, so the amount is just logged.
        if (HeroData* hero = getActiveHero(); hero && hero->id != 0) hero->addExp(value);
        else engine::log("recvAward: experience %d with no hero to give it to", value);
        break;
    case Sys::Award::EP: addEP(value); break;
    // Here the value is a hero id, not an amount.
    case Sys::Award::HERO: addHero(value, 1, 0, 0, 0); break;
    case Sys::Award::EXP_BOOK_1:
    case Sys::Award::EXP_BOOK_2:
    // The award type itself is the key of the count, so books are read and spent under the same
    // number. Energy packs below work alike.
    case Sys::Award::EXP_BOOK_3: addExpBookByType(type, value); break;
    case Sys::Award::ENERGY_PACK_1:
    case Sys::Award::ENERGY_PACK_2:
    case Sys::Award::ENERGY_PACK_3: addEnergyPackByType(type, value); break;
    case Sys::Award::SKILL_CHARGE: addSkillCntByType(Sys::SKILL_KIND_3, value); break;
    case Sys::Award::REVIVE:
        // The hero rises first, so that the battle's listeners see it alive.
        if (!battleReviver() || !battleReviver()()) {
            engine::log("recvAward: revive with no battle running");
            break;
        }
        events::raise(events::kBuyRevive);
        break;
    case Sys::Award::PIECES_HERO_2: changeArmoialPieceCntById(2, value); break;
    case Sys::Award::PIECES_HERO_1: changeArmoialPieceCntById(1, value); break;
    case Sys::Award::PIECES_HERO_3: changeArmoialPieceCntById(3, value); break;
    case Sys::Award::PIECES_HERO_4: changeArmoialPieceCntById(4, value); break;
    case Sys::Award::PIECES_HERO_5: changeArmoialPieceCntById(5, value); break;
    default: break;  // battle bonuses belong to the battle session
    }
}

/*
 * Chooses the next level, spends what the profile holds and counts battles until nothing is left
 * to win or the limit is reached. The functions in the campaign namespace decide and buy;
 * CampaignRoad::act calls them once a menu has been shown long enough, then opens the hero screen
 * for the level and waits for its battle. While a battle runs, follow only watches it, logs the
 * outcome once and notes a loss, which steers the next choice. A true result from act holds the
 * turn, and a false one leaves it to the other roads.
 */
#include "autoplay/Campaign.h"

#include <string>
#include <vector>

#include "ui/SceneLoader.h"
#include "common/SysDef.h"
#include "autoplay/Roads.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/scene/Scene.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "loading/Autoplay.h"
#include "loading/Loading.h"
#include "player/UserData.h"
#include "ui/BaseUI.h"
#include "ui/PopFail.h"
#include "ui/PublicPopWin.h"
#include "views/RoleViewScene.h"

namespace autoplay {

namespace campaign {

namespace {

constexpr int kBadgeGroups = 5;
constexpr int kBadgeTopLevel = 5;

std::vector<const Sys::Map*> ordinaryLevels(const Sys& sys) {
    std::vector<const Sys::Map*> levels;
    for (const Sys::Map* map : sys.getMapList())
        if (map && map->areaId != Sys::Map::TUTORIAL_AREA && map->areaId != Sys::Map::SPECIAL_AREA)
            levels.push_back(map);
    return levels;
}

bool won(UserData& user, int levelId, int difficulty) {
    return user.getMapDataByDifficulty(difficulty).getMapStar(levelId) > 0;
}

bool areaWon(const Sys& sys, UserData& user, int areaId) {
    for (const Sys::Map* map : ordinaryLevels(sys))
        if (map->areaId == areaId && !won(user, map->id, 0)) return false;
    return true;
}

int claimStarBoxes(const Sys& sys, UserData& user) {
    int claimed = 0;
    for (const Sys::AreaAward* award : sys.getAreaAwardList()) {
        if (!award || user.isgetAreaAward(award->id)) continue;
        // Stars count only on the award's own difficulty: levels of the area with 3, 2 and 0 stars
        // give 5, enough for a box at 5 but not for one at 6.
        int stars = 0;
        for (const Sys::Map* map : ordinaryLevels(sys))
            if (map->areaId == award->areaId)
                stars += user.getMapDataByDifficulty(award->difficulty).getMapStar(map->id);
        if (stars < award->star) continue;
        // What the star box's window does with its get button.
        user.addAreaAwardId(award->id);
        user.recvAward(award->awardType, award->awardValue);
        ++claimed;
    }
    return claimed;
}

int chooseStrongestHero(UserData& user) {
    int best = user.getHeroId();
    // With no hero selected the force starts at -1, so a hero with force 0 can still be chosen. A
    // tie keeps the present hero, as the comparison is strict.
    int bestForce = best ? BaseUI::calcFighting(best, 0) : -1;
    for (const auto& hero : user.getHeros()) {
        const int force = BaseUI::calcFighting(hero->id, 0);
        if (force > bestForce) {
            best = hero->id;
            bestForce = force;
        }
    }
    if (best == 0 || best == user.getHeroId()) return 0;
    user.setHero(best);
    return 1;
}

// The hero screen's skill upgrade: gold, never past the hero's level or the top level.
int raiseSkills(const Sys& sys, UserData& user, UserData::HeroData& hero) {
    int bought = 0;
    // Each pass raises a skill by at most one level, so the gold is spread over the skills instead
    // of going into the first one. The passes end when one buys nothing.
    for (bool again = true; again;) {
        again = false;
        for (Sys::Skill* skill : sys.getSkillListByHeroId(hero.id)) {
            const int level = hero.getSkillLevel(skill->id);
            if (level >= SysDef::skillMaxLevel || hero.level <= level) continue;
            // A base of 100 and a step of 50 make the raise from level 3 cost 100 + 50 * 2 = 200.
            // A cost of 0 or less counts as not for sale.
            const int cost = skill->upgradeCostBase + skill->upgradeCostStep * (level - 1);
            if (cost <= 0 || !user.subGold(cost)) continue;
            hero.addSkillLevel(skill->id, 1);
            ++bought;
            again = true;
        }
    }
    return bought;
}

// The badge screen's strengthen button: the next node's cost in the hero's own pieces.
int raiseBadges(const Sys& sys, UserData& user, UserData::HeroData& hero) {
    int bought = 0;
    for (bool again = true; again;) {
        again = false;
        for (int group = 1; group <= kBadgeGroups; ++group) {
            const int level = user.getArmorialLv(hero.id, group);
            // A node is looked up by the level it leads to, so the one after the present level
            // gives the price; null means there is no further node.
            const Sys::WarpatternNode* next = sys.getWarpatternNodeByHero(hero.id, group, level + 1);
            if (level >= kBadgeTopLevel || !next) continue;
            if (!user.changeArmoialPieceCntById(hero.id, -next->costValue)) continue;
            user.addArmorialLv(hero.id, group);
            // The second weapon depends on the badge levels, so it is checked right after each
            // raise and opened only if still shut.
            if (user.checkArmorialLv(hero.id) && !hero.isOpenSecondWeapon()) hero.openSecondWeapon();
            ++bought;
            again = true;
        }
    }
    return bought;
}

// The artifact screen's upgrade button: EP, up to the artifact's top level.
int raiseArtifacts(const Sys& sys, UserData& user) {
    int bought = 0;
    for (bool again = true; again;) {
        again = false;
        // Loops over a copy, because addArtifactLevelById may change the held artifacts during the
        // loop. The copied level stays right, since an id comes up once per pass.
        for (const auto& [id, level] : std::map<int, int>(user.getArtifacts())) {
            const Sys::Artifact* artifact = sys.getArtifactById(id);
            if (!artifact || level >= artifact->maxLevel) continue;
            const int cost = artifact->costBase + artifact->costStep * (level - 1);
            if (cost <= 0 || !user.subEP(cost)) continue;
            user.addArtifactLevelById(id, 1);
            ++bought;
            again = true;
        }
    }
    return bought;
}

}  // namespace

std::optional<CampaignLevel> nextLevel(const Sys& sys, UserData& user) {
    const std::vector<const Sys::Map*> levels = ordinaryLevels(sys);
    for (const Sys::Map* map : levels)
        if (!won(user, map->id, 0)) return CampaignLevel{map->id, 0};
    // Reached only when each normal level is won, so the hard levels begin after the last normal
    // one, not area by area.
    for (const Sys::Map* map : levels)
        if (!won(user, map->id, 1) && areaWon(sys, user, map->areaId))
            return CampaignLevel{map->id, 1};
    return std::nullopt;
}

std::optional<CampaignLevel> bestPayingLevel(const Sys& sys, UserData& user) {
    std::optional<CampaignLevel> best;
    int bestExp = -1;
    for (const Sys::Map* map : ordinaryLevels(sys)) {
        for (int difficulty = 0; difficulty <= 1; ++difficulty) {
            // totalExp belongs to the map, not the difficulty, and a tie keeps the first found.
            // The hard version is therefore taken only where the normal one is not won.
            if (!won(user, map->id, difficulty) || map->totalExp <= bestExp) continue;
            bestExp = map->totalExp;
            best = CampaignLevel{map->id, difficulty};
        }
    }
    return best;
}

int spend(const Sys& sys, UserData& user) {
    // The order matters: star boxes come first so that their awards can be spent below, and the
    // hero is chosen before skills and badges because those go to the current hero.
    int bought = claimStarBoxes(sys, user);
    bought += chooseStrongestHero(user);
    if (UserData::HeroData* hero = user.getCurHero(); hero && hero->id > 0) {
        bought += raiseSkills(sys, user, *hero);
        bought += raiseBadges(sys, user, *hero);
    }
    bought += raiseArtifacts(sys, user);
    if (bought > 0) user.saveSoon();
    return bought;
}

}  // namespace campaign

namespace {

// Seconds a menu is looked at before the campaign moves on, and the longest wait for a
// requested screen.
constexpr float kMenuDelay = Pilot::kScreenDelay;
constexpr float kRequestWait = 30.0f;

BaseUI* newestWindow() {
    BaseUI* win = nullptr;
    for (BaseUI* open : PublicPopWin::openWins)
        if (!open->isClosed()) win = open;
    return win;
}

// No runtime or no running scene counts as the title too, so act gives up the turn.
bool onTitle() {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    engine::Scene* screen = runtime ? runtime->getRunningScene() : nullptr;
    if (!screen) return true;
    for (engine::Node* child : screen->getChildren())
        if (dynamic_cast<Loading*>(child)) return true;
    return false;
}

bool heroScreenShown() {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    engine::Scene* screen = runtime ? runtime->getRunningScene() : nullptr;
    if (!screen) return false;
    for (engine::Node* child : screen->getChildren())
        if (dynamic_cast<RoleViewScene*>(child)) return true;
    return false;
}

}  // namespace

bool CampaignRoad::act(Pilot& pilot, float dt) {
    if (!Autoplay::isCampaign() || !tutorialFinished()) return false;
    if (done_) return true;
    game::Scene* battle = game::Scene::getInstance();
    if (battle) {
        // The level asked for has come up, so the request is settled. follow returns false on each
        // path, which leaves playing the battle to the other roads.
        requested_ = false;
        return follow(battle);
    }
    // Forgotten between battles, so that a new battle at the same address is still seen as new.
    battle_ = nullptr;
    if (onTitle()) return false;
    if (requested_) {
        // The hero screen's road takes the requested level into its battle; until that screen
        // is up no other road acts.
        requestedFor_ += dt;
        if (requestedFor_ < kRequestWait) return !heroScreenShown();
        engine::log("campaign: the level asked for did not start; asking again");
        requested_ = false;
    }
    if (BaseUI* win = newestWindow()) {
        // An offer (a gift, the store, a level pack) is closed, never confirmed.
        looked_ += dt;
        if (looked_ < Pilot::kWindowDelay) return true;
        looked_ = 0;
        if (!pilot.tapNode(win, "close_btn") && !pilot.tapNode(win, "btn_close"))
            pilot.tap(engine::Vec2(20, 20));
        engine::log("campaign: offer window closed");
        return true;
    }
    looked_ += dt;
    if (looked_ < kMenuDelay) return true;
    looked_ = 0;
    const Sys* sys = Sys::getInstance();
    UserData* user = UserData::getInstance();
    if (battles_ >= kBattleLimit) {
        engine::log("campaign: the battle limit (%d) is reached", kBattleLimit);
        finishCampaign();
        return true;
    }
    std::optional<CampaignLevel> next = campaign::nextLevel(*sys, *user);
    if (!next) {
        finishCampaign();
        return true;
    }
    // After a loss on level 12, the next turn plays the best-paying won level and clears
    // replayFirst_; the turn after takes 12 from retry_ and empties it. If the replay is lost too,
    // that level becomes retry_, and 12 can come back only through nextLevel.
    if (retry_ && replayFirst_) {
        if (std::optional<CampaignLevel> paying = campaign::bestPayingLevel(*sys, *user))
            next = paying;
        replayFirst_ = false;
    } else if (retry_) {
        next = retry_;
        retry_.reset();
    }
    const int bought = campaign::spend(*sys, *user);
    if (bought > 0) engine::log("campaign: %d purchases before the battle", bought);
    engine::log("campaign: level %d difficulty %d next", next->id, next->difficulty);
    // As the map's card does: the hero screen in preparation for the level.
    SceneLoader::loadScene(BATTLE_PREPARE,
                           engine::Value(engine::ValueMap{{"id", next->id},
                                                          {"difficulty", next->difficulty}}));
    requested_ = true;
    requestedFor_ = 0;
    return true;
}

bool CampaignRoad::follow(game::Scene* battle) {
    game::Session* session = game::Session::getInstance();
    if (battle != battle_) {
        battle_ = battle;
        logged_ = false;
        fought_ = CampaignLevel{session ? session->mapId : 0, session ? session->difficulty : 0};
        UserData::HeroData* hero = UserData::getInstance()->getActiveHero();
        heroId_ = hero ? hero->id : 0;
        // Read at the start because the line is logged after the battle, when the level may have
        // risen.
        heroLevel_ = hero ? hero->level : 0;
        damage_ = 0;
        heroHp_ = battle->hero ? battle->hero->hp : 0;
    }
    if (logged_) return false;
    if (battle->hero) {
        // Only drops are added; healing just moves the mark. Hit points of 100, 70, 90 and 60 on
        // successive calls give 30 + 30 = 60. A hero that appears late is compared with 0, so the
        // first reading adds nothing.
        if (battle->hero->hp < heroHp_) damage_ += heroHp_ - battle->hero->hp;
        heroHp_ = battle->hero->hp;
    }
    bool lost = false;
    for (BaseUI* win : PublicPopWin::openWins)
        if (!win->isClosed() && dynamic_cast<PopFail*>(win)) lost = true;
    const bool won = session && session->result && session->result->alive;
    if (!won && !lost) return false;
    // The first outcome seen is the one counted; later calls for this battle stop at the logged_
    // check above.
    logged_ = true;
    ++battles_;
    if (lost) {
        ++losses_;
        retry_ = fought_;
        replayFirst_ = true;
    }
    if (won && session->map) experience_ += session->map->totalExp;
    engine::log("campaign battle %d: level %d difficulty %d result %s stars %d revives %d hero %d "
                "level %d",
                battles_, fought_.id, fought_.difficulty, won ? "won" : "lost",
                won ? session->result->stars : 0, 0, heroId_, heroLevel_);
    UserData* user = UserData::getInstance();
    engine::log("campaign purse %d: damage %d gold %d gems %d experience %d", battles_, damage_,
                user->getGold(), user->getGem(), experience_);
    return false;
}

void CampaignRoad::finishCampaign() {
    // From now on act keeps the turn without doing anything, so no further level is asked for.
    done_ = true;
    engine::log("campaign done: %d battles, %d losses", battles_, losses_);
    if (engine::Runtime* runtime = engine::Runtime::peekInstance())
        runtime->setSetting(Autoplay::kCampaignDoneSetting, "1");
    Autoplay::endRoad("the campaign's end");
}

}  // namespace autoplay

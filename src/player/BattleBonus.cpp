/*
 * Collects bonuses from three sources into one map from award type to sum: claimed star-box
 * rewards, the lit nodes of the active hero and the badge groups of the given hero. Claimed ids
 * are gathered in a set first, so a box recorded in two places counts once.
 */
#include "player/BattleBonus.h"

#include <set>

#include "common/Saturate.h"
#include "data/Sys.h"
#include "player/UserData.h"

namespace player {

namespace {

constexpr int kBadgeGroups = 5;

}  // namespace

std::map<int, int> battleBonuses(const UserData& user, const Sys& sys, int heroId) {
    std::map<int, int> bonus;
    // A box claimed on the map and one read back from an older save are the same reward once.
    std::set<int> claimed;
    for (const UserData::MapData& progress : user.getMapData())
        claimed.insert(progress.recvedAwards.begin(), progress.recvedAwards.end());
    for (const Sys::AreaAward* award : sys.getAreaAwardList())
        if (award && user.isgetAreaAward(award->id)) claimed.insert(award->id);
    // Rewards of one type add up: values 5 and 7 give 12. An id without a record adds nothing.
    for (int awardId : claimed)
        if (const Sys::AreaAward* award = sys.getAreaAwardById(awardId))
            bonus[award->awardType] = saturatingSum(bonus[award->awardType], award->awardValue);
    for (int nodeId : user.getWarpatternNodeId(user.getHeroId()))
        if (const Sys::WarpatternNode* node = sys.getWarpatternNodeById(nodeId, user.getHeroId()))
            bonus[node->awardType] = saturatingSum(bonus[node->awardType], node->awardValue);
    for (int group = 1; group <= kBadgeGroups; ++group) {
        const int level = user.getArmorialLv(heroId, group);
        // A group below level 1 has not been raised and has no node to look up.
        if (level < 1) continue;
        if (const Sys::WarpatternNode* node = sys.getWarpatternNodeByHero(heroId, group, level))
            bonus[node->awardType] = saturatingSum(bonus[node->awardType], node->awardValue);
    }
    return bonus;
}

}  // namespace player

#pragma once
// The campaign (--campaign): once the tutorial is over, the pilot plays on as a thrifty player
// who never pays. Each level in map order on normal, then the hard levels as their areas open;
// after a loss it replays the cleared level that pays most experience, then retries. Between
// battles it spends what a player would (skill upgrades with gold, badge groups with their
// pieces, artifact levels with EP, the star boxes reached, the strongest hero it owns; the
// hero screen's road uses the experience books held), closes every offer window without
// confirming it, and opens the next level's hero screen as the map's card does. Each battle
// logs
//   campaign battle N: level L difficulty D result won|lost stars S revives R hero H level V
// (H and V: the hero that fought and its level when the battle began), and the run ends with
//   campaign done: N battles, M losses
// and after each battle line one for the report (damage taken, the purse, experience earned):
//   campaign purse N: damage D gold G gems M experience E
// once every level of both difficulties is won or kBattleLimit battles were played.

#include <optional>

#include "autoplay/Pilot.h"

class Sys;
class UserData;

namespace game {
class Scene;
}

namespace autoplay {

struct CampaignLevel {
    int id = 0;
    int difficulty = 0;
    bool operator==(const CampaignLevel&) const = default;
};

// The levels' order and a thrifty player's spending, on the profile and tables given.
namespace campaign {

// The next level not yet won: normal levels in map order, then hard ones whose area is open
// (every normal level of the area won); none when everything is won.
std::optional<CampaignLevel> nextLevel(const Sys& sys, UserData& user);
// The won level (either difficulty) that pays most experience; none before the first win.
std::optional<CampaignLevel> bestPayingLevel(const Sys& sys, UserData& user);
// What the screens would let a player buy with what the profile holds, bought in a fixed
// order: the star boxes reached, the strongest owned hero chosen, its skills raised with gold
// (never past the hero's level), its badge groups raised with their pieces, the owned
// artifacts levelled with EP. Gems are never spent. Returns the number of purchases.
int spend(const Sys& sys, UserData& user);

}  // namespace campaign

class CampaignRoad : public Road {
  public:
    // Battles after which the campaign stops even if levels are left.
    static constexpr int kBattleLimit = 80;

    bool act(Pilot& pilot, float dt) override;

  private:
    // Follows the battle on screen; false when there is none.
    bool follow(game::Scene* battle);
    void finishCampaign();

    // The battle being followed (compared only) and whether its outcome was logged.
    const game::Scene* battle_ = nullptr;
    bool logged_ = false;
    CampaignLevel fought_;
    int heroId_ = 0;
    int heroLevel_ = 0;
    // Hit points the hero lost in the battle followed.
    int damage_ = 0;
    int heroHp_ = 0;
    // Experience the won battles paid so far.
    int experience_ = 0;
    int battles_ = 0;
    int losses_ = 0;
    // The level lost last, retried after the replay of the best-paying one.
    std::optional<CampaignLevel> retry_;
    bool replayFirst_ = false;
    // Whether the next level was asked for, and the seconds a menu has been looked at.
    bool requested_ = false;
    float looked_ = 0;
    float requestedFor_ = 0;
    bool done_ = false;
};

}  // namespace autoplay

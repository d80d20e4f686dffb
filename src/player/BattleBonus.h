#pragma once
// The permanent battle bonuses a profile has earned, summed by award type: the lit badge nodes
// of the active hero, each raised badge group of the given hero (the group's node at the
// group's level) and every claimed star-box reward. The session and the fighting force read
// the same sums, so what a menu shows is what the battle gives.

#include <map>

class UserData;
class Sys;

namespace player {

// Award type → summed value. `heroId` names the hero whose badge groups count.
std::map<int, int> battleBonuses(const UserData& user, const Sys& sys, int heroId);

}  // namespace player

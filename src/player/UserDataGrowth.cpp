// Hero growth, artifacts, badges and lit badge nodes.

#include <algorithm>

#include "common/RunningEvents.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"

namespace {

constexpr int kBadgeHeroes = 5;
constexpr int kBadgeGroups = 5;

// Hero ids and groups count from 1, while the badge lists are indexed from 0. Passing these checks
// is what makes the later "- 1" a non-negative index.
bool validHero(int heroId) { return heroId >= 1 && heroId <= kBadgeHeroes; }
bool validGroup(int group) { return group >= 1 && group <= kBadgeGroups; }

// The row count serves as the highest level, which holds as long as the table numbers its levels
// from 1 without gaps.
int topLevel() { return int(Sys::getInstance()->getHeroLevelList().size()); }

}  // namespace

// ---- hero record ------------------------------------------------------------------------------

int UserData::HeroData::getMaxExp() const {
    Sys::HeroLevel* row = Sys::getInstance()->getHeroLevelByLevel(level);
    return row ? row->upNeedExp : 0;
}

// Adds experience and carries the surplus through as many levels as it pays for. With 80 exp, n =
// 200 and needs of 100 then 150, 280 becomes 180, then 30, two levels up. Does nothing when the
// current level has no table row.
void UserData::HeroData::addExp(int n) {
    Sys* sys = Sys::getInstance();
    Sys::HeroLevel* row = sys->getHeroLevelByLevel(level);
    if (!row) return;
    exp += n;
    // Raised before the level-ups, so listeners get the running total (280 in the example), not
    // the remainder left afterwards.
    events::raise(events::kHeroExp, exp);
    const int startLevel = level;
    while (row && exp >= row->upNeedExp) {
        exp -= row->upNeedExp;
        ++level;
        row = sys->getHeroLevelByLevel(level);
        // No row for the level just reached: the surplus is dropped and the null row ends the
        // loop.
        if (!row) exp = 0;
    }
    if (level == startLevel) return;
    std::vector<Sys::Skill*> list = sys->getSkillListByHeroId(id);
    // The third skill in the hero's list is not raised separately here; its level is set to the
    // hero's.
    if (list.size() >= 3) skills[list[2]->id] = level;
    events::raise(events::kHeroLevel, level);
    events::raise(events::kHeroFight);
}

void UserData::HeroData::maxLevel(int n) {
    // With 10 rows, level 8 raised by 5 stops at 10. Experience is left as it is.
    level = std::min(level + n, topLevel());
    events::raise(events::kHeroFight);
    events::raise(events::kHeroLevel, n);
}

int UserData::HeroData::getSkillLevel(int skillId) {
    Sys::Skill* skill = Sys::getInstance()->getSkillById(skillId);
    if (!skill || skill->heroId != id) return 0;
    auto it = skills.find(skillId);
    // A read can therefore add to the record, which is why this method is not const.
    if (it == skills.end()) it = skills.emplace(skillId, 1).first;
    return it->second;
}

bool UserData::HeroData::addSkillLevel(int skillId, int n) {
    const int current = getSkillLevel(skillId);
    // 0 means the skill is unknown or another hero's, so no entry is created for it.
    if (current == 0) return false;
    const int raised = current + n;
    skills[skillId] = raised;
    std::vector<Sys::Skill*> list = Sys::getInstance()->getSkillListByHeroId(id);
    // The last skill mirrors the one before it: in a list of four, raising the third from 2 to 3
    // also sets the fourth to 3.
    if (list.size() >= 2 && list[list.size() - 2]->id == skillId) skills[list.back()->id] = raised;
    events::raise(events::kHeroFight);
    events::raise(events::kHeroSkill);
    return true;
}

void UserData::HeroData::openSecondWeapon() {
    secondWeapon = 1;
    events::raise(events::kSecondWeapans);
}

// ---- artifacts --------------------------------------------------------------------------------

int UserData::getEnabledArtifactHeroId(int id) const {
    auto it = enabledArtifacts.find(id);
    return it == enabledArtifacts.end() ? 0 : it->second;
}

int UserData::getArtifactLevelById(int id) const {
    auto it = artifacts.find(id);
    return it == artifacts.end() ? 0 : it->second;
}

void UserData::addArtifactById(int id) {
    // An owned artifact is left alone, since writing 1 again would reset its level.
    if (isOwnArtifact(id) || !Sys::getInstance()->getArtifactById(id)) return;
    artifacts[id] = 1;
    events::raise(events::kArtifact, id);
}

bool UserData::addArtifactLevelById(int id, int n) {
    auto it = artifacts.find(id);
    if (it == artifacts.end() || it->second == 0) return false;
    Sys::Artifact* artifact = Sys::getInstance()->getArtifactById(id);
    // Without a table row the present level is the cap, so a positive n changes nothing, yet the
    // call still succeeds and raises the event.
    const int cap = artifact ? artifact->maxLevel : it->second;
    it->second = std::min(it->second + n, cap);
    events::raise(events::kArtifactLevel);
    return true;
}

void UserData::setArtifact(int artifactId, int heroId) {
    HeroData* record = heroId == 0 ? (curHero && curHero->id != 0 ? curHero : nullptr)
                                   : getHeroById(heroId);
    if (!record || !isOwnArtifact(artifactId) || record->artifactId == artifactId) return;
    const int wearer = getEnabledArtifactHeroId(artifactId);
    // Must be skipped for 0, which removeArtifact takes as the selected hero. Taking the artifact
    // off its wearer first keeps one wearer per artifact and raises an ARTIFACT event with 0
    // before the one below.
    if (wearer != 0) removeArtifact(wearer);
    // The artifact being replaced stays owned but must lose its wearer entry, or it would still
    // count as worn by this hero.
    if (record->artifactId != 0) enabledArtifacts.erase(record->artifactId);
    record->artifactId = artifactId;
    // The resolved id: a wearer 0 would read as "not worn" and let two heroes wear it.
    enabledArtifacts[artifactId] = record->id;
    events::raise(events::kArtifact, artifactId);
}

void UserData::removeArtifact(int heroId) {
    HeroData* record = heroId == 0 ? curHero : getHeroById(heroId);
    if (!record) {
        // A hero kept without its table row may still wear the artifact another hero takes.
        for (engine::Value& kept : keptHeroes_) {
            if (kept.get("id").asInt() != heroId || !kept.isMap()) continue;
            const int worn = kept.get("artifactId").asInt();
            auto it = enabledArtifacts.find(worn);
            // Erased only if the entry names this hero; the artifact may be registered to someone
            // else.
            if (worn != 0 && it != enabledArtifacts.end() && it->second == heroId) enabledArtifacts.erase(it);
            kept.asMap()["artifactId"] = 0;
        }
        return;
    }
    if (record->artifactId != 0) enabledArtifacts.erase(record->artifactId);
    record->artifactId = 0;
    events::raise(events::kArtifact, 0);
}

// ---- badges -----------------------------------------------------------------------------------

int UserData::getArmorialPieceCntById(int heroId) const {
    if (!validHero(heroId) || heroId > int(armorialPiece.size())) return 0;
    return armorialPiece[heroId - 1];
}

bool UserData::changeArmoialPieceCntById(int heroId, int delta) {
    if (!validHero(heroId) || heroId > int(armorialPiece.size())) return false;
    int& pieces = armorialPiece[heroId - 1];
    // Summed in 64 bits so that neither bound is tested on an overflowed int. With 3 pieces, a
    // delta of -5 gives -2 and is refused with nothing changed.
    const long long next = static_cast<long long>(pieces) + delta;
    if (next < 0 || next > INT32_MAX) return false;
    pieces = int(next);
    events::raise(events::kUdcChips, delta);
    return true;
}

int UserData::getArmorialLv(int heroId, int group) const {
    if (!validHero(heroId) || !validGroup(group) || heroId > int(armorialLv.size())) return 0;
    const std::vector<int>& groups = armorialLv[heroId - 1];
    return group <= int(groups.size()) ? groups[group - 1] : 0;
}

void UserData::addArmorialLv(int heroId, int group) {
    if (!validHero(heroId) || !validGroup(group) || heroId > int(armorialLv.size())) return;
    std::vector<int>& groups = armorialLv[heroId - 1];
    if (group <= int(groups.size())) ++groups[group - 1];
}

// True once at least three of the five groups are above level 0: levels 2, 0, 1, 0, 4 pass.
bool UserData::checkArmorialLv(int heroId) const {
    int raised = 0;
    for (int group = 1; group <= kBadgeGroups; ++group) {
        if (getArmorialLv(heroId, group) > 0) ++raised;
    }
    return raised >= 3;
}

// ---- lit badge nodes --------------------------------------------------------------------------

std::set<int> UserData::getWarpatternNodeId(int heroId) const {
    auto it = warpatternNodeId.find(heroId);
    return it == warpatternNodeId.end() ? std::set<int>() : it->second;
}

bool UserData::isIllumeNode(int nodeId, int heroId) const {
    auto it = warpatternNodeId.find(heroId);
    return it != warpatternNodeId.end() && it->second.count(nodeId) > 0;
}

void UserData::addWarpatternNodeId(int nodeId, int heroId) {
    auto it = warpatternNodeId.find(heroId);
    // A hero without an entry is ignored, not given one, and no event is raised.
    if (it == warpatternNodeId.end()) return;
    it->second.insert(nodeId);
    events::raise(events::kNodeId, nodeId);
}

// Counts distinct groups, not nodes: lit nodes in groups 1, 1 and 3 give 2. Ids without a table
// row are left out.
int UserData::getWarpatternGroupCnt(int heroId) const {
    std::set<int> groups;
    for (int nodeId : getWarpatternNodeId(heroId)) {
        if (Sys::WarpatternNode* node = Sys::getInstance()->getWarpatternNodeById(nodeId, 0))
            groups.insert(node->group);
    }
    return int(groups.size());
}

// Nodes come in ascending id order, because the lit ids are held in a sorted set.
std::vector<Sys::WarpatternNode*> UserData::getWarpatternNodeByGroup(int heroId, int group) const {
    std::vector<Sys::WarpatternNode*> nodes;
    for (int nodeId : getWarpatternNodeId(heroId)) {
        Sys::WarpatternNode* node = Sys::getInstance()->getWarpatternNodeById(nodeId, 0);
        if (node && node->group == group) nodes.push_back(node);
    }
    return nodes;
}

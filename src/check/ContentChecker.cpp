/*
 * Checks a content folder against the rules the game's tables, texts, pictures and layouts have to
 * meet, and collects one line of text per problem. ContentChecker::run reads the data files into a
 * Context, builds a Sys from the usable records and passes both through a series of checks. A
 * failed check reports and the run carries on, so one pass shows problems from many places. The
 * order matters: the records must be in the Context before Sys is loaded, and the table checks
 * need that Sys. runContentCheck wraps a run and prints its lines.
 */
#include "check/ContentChecker.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>

#include "data/Sys.h"
#include "data/SysLoader.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/layout/LayoutData.h"

namespace fs = std::filesystem;

namespace {

// The folders the game appends to its search paths, in order.
const char* const kSearchPaths[] = {
    "res", "blazewingUI", "ui/loading", "res/bgs", "res/hit_effect", "demoUI", "scene", "res/model_shenqi",
};

// checkRewards demands a row in sys_giftpops.xml for each type listed here. A type left out is not
// missed when its row is absent.
const std::set<int> kGiftTypesOpened = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 14};
// checkProgression demands a line in sys_newbieguides.xml for each of these ids; further ids in
// the table are accepted.
const std::vector<int> kTutorialSteps = {1010, 1020, 1030, 1040, 1050, 1060, 1070, 2010, 2020,
                                         2030, 2040, 2050, 2060, 2070, 3010, 3020, 3030, 3040,
                                         4010, 4020, 4030, 4040, 4050, 4060, 4070};

// Kinds that UserData::recvAward grants.
bool isGrantedKind(int t) { return (t >= 1 && t <= 5) || (t >= 12 && t <= 17) || (t >= 21 && t <= 27); }
// These kinds do not overlap with the granted ones. Badge nodes accept only these, area awards
// accept both groups, and gift bags reject them.
bool isBonusKind(int t) { return (t >= 6 && t <= 9) || t == 11; }
// Kind 21 is also a granted kind, but 28 and 29 are not, so those two pass as fight props and are
// reported in a gift bag.
bool isPropKind(int t) { return t == 21 || t == 28 || t == 29; }

// The icon the windows show for a reward kind (kinds without one of their own show gold).
std::string awardIcon(int t) {
    switch (t) {
        case 2: return "blazewingUI/Common/gem.png";
        case 4: return "blazewingUI/Common/expStone.png";
        case 12: return "blazewingUI/RoleView/expBook_s.png";
        case 13: return "blazewingUI/RoleView/expBook_m.png";
        case 14: return "blazewingUI/RoleView/expBook_b.png";
        // Kinds 15, 16 and 17 use pictures 1, 2 and 3: kind 16 gives ep_icon_2.png.
        case 15: case 16: case 17: return "blazewingUI/BuyEp/ep_icon_" + std::to_string(t - 14) + ".png";
        case 18: return "blazewingUI/PopTurntable/TelephoneBill.png";
        case 21: return "blazewingUI/Common/xuanLinHe.png";
        // Kinds 23 and 24 use pictures 2 and 1, in reverse order, so they cannot join the t - 22
        // rule below, which takes kinds 25 to 27 to pictures 3 to 5.
        case 23: return "blazewingUI/Common/chips_2.png";
        case 24: return "blazewingUI/Common/chips_1.png";
        case 25: case 26: case 27: return "blazewingUI/Common/chips_" + std::to_string(t - 22) + ".png";
        case 28: return "blazewingUI/PopBuyFightTools/pic_fightForceUp.png";
        case 29: return "blazewingUI/PopBuyFightTools/pic_fullSkill.png";
        // An unknown kind also lands here and gets an existing picture, so an icon check cannot
        // reveal a wrong kind. The kind has to be tested separately.
        default: return "blazewingUI/Common/gold.png";
    }
}

std::string str(int v) { return std::to_string(v); }

// Lets a unique_ptr own the Sys and give it up through release() instead of delete.
struct SysRelease {
    void operator()(Sys* s) const { s->release(); }
};

}  // namespace

// State the checks of one run share. files holds the usable records by data file name and feeds
// sys; layouts holds parsed layouts by the path they were found at, with a null entry for one that
// could not be read or parsed.
struct ContentChecker::Context {
    std::unique_ptr<Sys, SysRelease> sys;
    std::map<std::string, engine::ValueList> files;
    LayoutFiles layouts;
    std::map<std::string, std::string> texts;
};

// An empty path cannot be opened as a folder, so it is taken to mean the current one.
ContentChecker::ContentChecker(std::string root) : root_(std::move(root)) {
    if (root_.empty()) root_ = ".";
}

// Keeps the order in which problems were found and drops a line whose full text is already there.
// Callers may therefore test the same thing repeatedly, for instance one icon for several rewards
// of the same record.
void ContentChecker::report(const std::string& file, const std::string& record, const std::string& problem) {
    std::string line = file + ": " + record + ": " + problem;
    if (std::find(problems_.begin(), problems_.end(), line) == problems_.end()) problems_.push_back(std::move(line));
}

void ContentChecker::report(const std::string& file, int record, const std::string& problem) {
    report(file, str(record), problem);
}

// The error_code overload turns a path that cannot be examined into false instead of an exception.
// A folder of that name does not count as a file.
bool ContentChecker::fileExists(const std::string& relative) const {
    std::error_code ec;
    return !relative.empty() && fs::is_regular_file(fs::path(root_) / relative, ec);
}

bool ContentChecker::foundThroughSearchPaths(const std::string& name) const { return !resolve(name).empty(); }

// Looks only at the path below the root. Names the game finds through its search paths go to
// requireSearched, or they would be reported although the game can load them.
void ContentChecker::requireFile(const std::string& file, int record, const std::string& kind,
                                 const std::string& path) {
    if (!fileExists(path)) report(file, record, kind + " " + path + " is missing");
}

void ContentChecker::requireIcon(const std::string& file, int record, int awardKind) {
    requireFile(file, record, "award icon", awardIcon(awardKind));
}

void ContentChecker::requireSearched(const std::string& file, int record, const std::string& kind,
                                     const std::string& name) {
    if (!foundThroughSearchPaths(name)) report(file, record, kind + " " + name + " is missing");
}

// Starts with an empty problem list, so a checker can be run again. UNREADABLE is returned before
// any check, with that list still empty; otherwise the result depends on whether something was
// reported.
ContentChecker::Result ContentChecker::run() {
    problems_.clear();
    std::error_code ec;
    // Opened only for its error code: without this test a wrong root would yield a long list of
    // missing files instead of one clear answer.
    fs::directory_iterator probe(root_, ec);
    if (ec) return UNREADABLE;

    Context c;
    checkDataFiles(c);
    // For a file that failed to load, operator[] supplies an empty list, so Sys is built with no
    // records for it. The failure itself was reported by checkDataFiles, and the checks below then
    // add what is missing as a result.
    c.sys.reset(Sys::load([&c](const std::string& name) { return c.files[name]; }));
    checkCombat(c);
    checkLevels(c);
    checkProgression(c);
    checkRewards(c);
    checkPreloadAndTexts(c);
    // layoutAt looks in c.layouts before it reads a file, so layouts stored there by now are not
    // parsed again when checkAssets asks for their ranges.
    checkLayoutFiles(c.layouts);
    checkAssets(c);
    checkBattleScreen(*c.sys);
    checkWindows();
    checkCarouselContent();
    checkHeroContent(*c.sys);
    checkTutorialContent();
    checkHub();
    checkMapScreen(c, *c.sys);
    checkGiftContent();
    checkArmoryContent(*c.sys);
    return problems_.empty() ? OK : PROBLEMS;
}

// ---- files -------------------------------------------------------------------------------------

namespace {

bool readWhole(const fs::path& path, std::string& out) {
    return engine::Files::instance().readTextAt(path.string(), out);
}

}  // namespace

void ContentChecker::checkDataFiles(Context& c) {
    // Each step needs the one before it: text, then a parsed value, then a list. The first failure
    // is reported and ends the work on that file only, which leaves it without an entry in
    // c.files.
    for (const std::string& name : sysdata::dataFileNames()) {
        std::string text;
        if (!readWhole(fs::path(root_) / "data" / name, text)) {
            report(name, "-", "missing file data/" + name);
            continue;
        }
        engine::Value root;
        std::string error;
        if (!engine::plist::parse(text, root, &error)) {
            report(name, "-", "not a property list: " + error);
            continue;
        }
        if (!root.isList()) {
            report(name, "-", "the root is not an array of records");
            continue;
        }
        engine::ValueList records;
        int index = 0;
        for (const engine::Value& v : root.asList()) {
            // One bad entry does not cost the whole file: with three entries and a text in second
            // place, "#1" is reported and the other two records are kept.
            if (v.isMap()) {
                records.push_back(v);
            } else {
                report(name, "#" + str(index), "entry is not a dictionary");
            }
            // Counts the rejected entries too, so the reported number is the position in the file,
            // from 0, and not the position among the kept records.
            ++index;
        }
        c.files[name] = std::move(records);
    }
}

// ---- combat tables -------------------------------------------------------------------------

void ContentChecker::checkCombat(Context& c) {
    // Most tests here follow an id from one table to a record in another. The rest pin down counts
    // and fixed ids. The loops read whatever Sys could load, so an empty table shows up through
    // the minimum counts and not in the loops.
    const Sys& s = *c.sys;
    const std::string heros = "sys_heros.xml";
    std::set<int> heroIds;
    for (const Sys::Hero* h : s.getHeroList()) {
        // insert tells whether the id was new; the set is used again below to find heroes that
        // have no record.
        if (!heroIds.insert(h->id).second) report(heros, h->id, "duplicate hero id");
        if (h->id < 1 || h->id > 5) report(heros, h->id, "hero ids must be 1 to 5");
        if (h->model != h->id) report(heros, h->id, "model " + str(h->model) + " differs from the hero id");
        // Looked up by the hero id and not by model, which is sound only because the two must be
        // equal; the line above reports it when they differ.
        if (!s.getModelById(h->id)) report(heros, h->id, "no model record " + str(h->id));
        if (!s.getActionById(h->attack)) report(heros, h->id, "attack action " + str(h->attack) + " is missing");
        // The second weapon's attack has no field of its own: it is the action directly after the
        // first, so attack 100 needs actions 100 and 101.
        if (!s.getActionById(h->attack + 1))
            report(heros, h->id, "second-weapon attack action " + str(h->attack + 1) + " is missing");
        auto skills = s.getSkillListByHeroId(h->id);
        std::set<int> types;
        // The last digit is the skill's slot: ids 11 to 15 give slots 1 to 5.
        for (const Sys::Skill* k : skills) types.insert(k->id % 10);
        // Both tests are needed. Six skills ending in 1, 2, 3, 4, 5, 5 give the right set but the
        // wrong count; five ending in 1, 2, 3, 4, 4 give the right count but lack slot 5.
        if (skills.size() != 5 || types != std::set<int>{1, 2, 3, 4, 5})
            report(heros, h->id, "needs five skills whose ids end in 1 to 5, has " + str(int(skills.size())));
        for (const Sys::Skill* k : skills) {
            // Here the skill's own id must be an action id. Its actionId field is a separate
            // reference, tested with the skill table further down.
            if (!s.getActionById(k->id)) report(heros, h->id, "no action with the id of skill " + str(k->id));
        }
    }
    // Together with the range and duplicate tests above, this leaves exactly one record for each
    // hero from 1 to 5.
    for (int id = 1; id <= 5; ++id) {
        if (!heroIds.count(id)) report(heros, id, "hero " + str(id) + " is missing");
    }

    const std::string arts = "sys_artifacts.xml";
    if (s.getArtifactList().size() < 5) report(arts, "-", "needs at least 5 artifacts");
    if (!s.getArtifactById(1)) report(arts, 1, "artifact 1 is missing");
    for (const Sys::Artifact* a : s.getArtifactList()) {
        if (!s.getModelById(a->model)) report(arts, a->id, "model " + str(a->model) + " is missing");
        if (!s.getActionById(a->attack)) report(arts, a->id, "attack action " + str(a->attack) + " is missing");
        if (!s.getSkillById(a->skillId)) report(arts, a->id, "skill " + str(a->skillId) + " is missing");
        if (!s.getActionById(a->skillId)) report(arts, a->id, "no action with the id of skill " + str(a->skillId));
        if (!s.getHeroById(a->proper)) report(arts, a->id, "exclusive hero " + str(a->proper) + " is missing");
        if (a->costStep != a->atkStep) report(arts, a->id, "costStep differs from atkStep");
        if (a->maxLevel < 1) report(arts, a->id, "maxLevel must be at least 1");
    }

    const std::string mons = "sys_monsters.xml";
    if (s.getMonsterList().size() < 12) report(mons, "-", "needs at least 12 monsters");
    int bosses = 0;
    for (const Sys::Monster* m : s.getMonsterList()) {
        if (!s.getModelById(m->model)) report(mons, m->id, "model " + str(m->model) + " is missing");
        if (!s.getActionById(m->attack)) report(mons, m->id, "attack action " + str(m->attack) + " is missing");
        if (!s.getMonsterAIById(m->ai)) report(mons, m->id, "AI " + str(m->ai) + " is missing");
        // Bosses are counted over the whole table, so the minimum can be tested only after the
        // loop.
        if (m->monsterType == 3) ++bosses;
    }
    if (bosses < 2) report(mons, "-", "needs at least 2 bosses (monsterType 3)");

    const std::string acts = "sys_actions.xml";
    for (const Sys::Action* a : s.getActionList()) {
        // firstSeg is the linked record behind startSeg; null means the id led nowhere, which
        // would leave the action with nothing to play.
        if (!a->firstSeg) report(acts, a->id, "first segment " + str(a->startSeg) + " is missing");
    }
    // Looping chains have to be reported because code that follows nextSeg to its end would not
    // stop. checkBodyRanges guards its own walk for the same reason.
    for (int id : s.getLoopedActionIds()) report(acts, id, "segment chain loops back on itself");

    const std::string segs = "sys_actionsegs.xml";
    for (const Sys::ActionSeg* g : s.getActionSegList()) {
        // Zero means no reference here, as it does for buff, shake and castEffectId below, so only
        // other values are looked up.
        if (g->nextActionSeg && !s.getActionSegById(g->nextActionSeg))
            report(segs, g->id, "next segment " + str(g->nextActionSeg) + " is missing");
        // The three attack lists hold ids of the same table, so one loop over their addresses
        // covers them without copying.
        for (const auto* list : {&g->rangedAttack, &g->trackAttack, &g->laserAttack}) {
            for (int r : *list) {
                if (!s.getRangedAttackById(r)) report(segs, g->id, "ranged attack " + str(r) + " is missing");
            }
        }
        if (g->buff && !s.getBuffById(g->buff)) report(segs, g->id, "buff " + str(g->buff) + " is missing");
        if (g->shake && !s.getShakeById(g->shake)) report(segs, g->id, "shake " + str(g->shake) + " is missing");
        if (g->castEffectId && !s.getCastEffectById(g->castEffectId))
            report(segs, g->id, "cast effect " + str(g->castEffectId) + " is missing");
        if (g->playAct.empty()) report(segs, g->id, "playAct is empty");
    }

    const std::string skills = "sys_skills.xml";
    for (const Sys::Skill* k : s.getSkillList()) {
        if (!s.getActionById(k->actionId)) report(skills, k->id, "action " + str(k->actionId) + " is missing");
        if (k->heroId && !s.getHeroById(k->heroId)) report(skills, k->id, "hero " + str(k->heroId) + " is missing");
        if (k->monsterId && !s.getMonsterById(k->monsterId))
            report(skills, k->id, "monster " + str(k->monsterId) + " is missing");
        // A skill without a hero belongs to a monster or an artifact. Its values per level would
        // have no effect at level 0, so a number other than 0 there is reported as a mistake in
        // the data.
        if (!k->heroId && (k->atkRateStep != 0 || k->atkExtStep != 0 || k->attackCnt != 0))
            report(skills, k->id, "skills of monsters and artifacts run at level 0: steps and attackCnt must be 0");
    }

    for (const Sys::RemoteAttack* r : s.getRangedAttackList()) {
        if (r->model.empty()) report("sys_rangedattacks.xml", r->id, "model is empty");
    }
    for (const Sys::Buff* b : s.getBuffList()) {
        if (b->type < 0 || b->type > 3) report("sys_buffs.xml", b->id, "type must be 0 to 3");
    }
    const Sys::Shake* shake = s.getShakeById(1);
    if (!shake) report("sys_shakes.xml", 1, "shake 1 (monster hits) is missing");
    if (shake && shake->needHit) report("sys_shakes.xml", 1, "shake 1 must not need a hit");
    if (!s.getWeatherInfoById(1)) report("sys_weatherinfos.xml", 1, "weather 1 is missing");

    const std::string dlgs = "sys_storydialogs.xml";
    for (const Sys::StoryDialog* d : s.getDialogList()) {
        if (d->next && !s.getDialogById(d->next)) report(dlgs, d->id, "next line " + str(d->next) + " is missing");
        std::unordered_set<int> seen;
        for (const Sys::StoryDialog* line = d; line; line = line->next ? s.getDialogById(line->next) : nullptr) {
            if (!seen.insert(line->id).second) {
                report(dlgs, d->id, "the dialogue loops back to line " + str(line->id));
                break;
            }
        }
    }
    if (s.getHeroLevelList().size() < 2) report("sys_herolevels.xml", "-", "needs at least 2 hero levels");
}

// ---- levels and spawn rows -----------------------------------------------------------------

void ContentChecker::checkLevels(Context& c) {
    const Sys& s = *c.sys;
    const std::string maps = "sys_maps.xml", teams = "sys_teams.xml";
    // The tutorial and the special level are fetched on their own. The area rules below run over
    // getMapList, where an area outside 1 to 6 is a problem.
    const Sys::Map* tutorial = s.getTutorialMap();
    if (!tutorial) report(maps, 1000, "no tutorial level (areaId 0)");
    if (tutorial && tutorial->id != 1000) report(maps, tutorial->id, "the tutorial level must have id 1000");
    if (!s.getSpecialMap()) report(maps, "-", "no special level (areaId 99)");
    if (!s.getMapById(1001) || s.getMapById(1001)->areaId != 1) report(maps, 1001, "level 1001 of area 1 is missing");

    std::set<int> areaIds;
    for (const Sys::Area* a : s.getAreaList()) areaIds.insert(a->id);
    // Each area's levels keep the order of the map list, which the test for consecutive ids relies
    // on.
    std::map<int, std::vector<const Sys::Map*>> byArea;
    for (const Sys::Map* m : s.getMapList()) byArea[m->areaId].push_back(m);
    if (s.getMapList().size() < 7) report(maps, "-", "needs at least 7 ordinary levels");
    for (const auto& [area, levels] : byArea) {
        if (!areaIds.count(area)) report(maps, levels.front()->id, "area " + str(area) + " is not in sys_areas.xml");
        if (area < 1 || area > 6) report(maps, levels.front()->id, "areaId must be 1 to 6 (or 0, 99)");
        // Area 1 may be as short as 3 levels, the others need 7. The minimum of 7 levels in all
        // still applies, so area 1 with 3 levels is not enough alone.
        std::size_t need = area == 1 ? 3 : 7;
        if (levels.size() < need) report(maps, levels.front()->id, "area " + str(area) + " needs at least " + str(int(need)) + " levels");
        for (std::size_t i = 1; i < levels.size(); ++i) {
            // Compares neighbours only: 1001, 1002, 1004 reports 1004, and a following 1005 passes
            // again.
            if (levels[i]->id != levels[i - 1]->id + 1)
                report(maps, levels[i]->id, "level ids of an area must be consecutive in file order");
        }
    }

    std::set<int> rowIds;
    for (const Sys::MapSegSpawn* r : s.getSpawnList()) {
        if (!rowIds.insert(r->id).second) report(teams, r->id, "duplicate row id");
        if (!s.getMapById(r->mapId)) report(teams, r->id, "level " + str(r->mapId) + " is missing");
        // A row without an enemy id stands for monster 110, so that monster must exist as soon as
        // one such row does.
        int enemy = r->enemyId ? r->enemyId : 110;
        if (!s.getMonsterById(enemy)) report(teams, r->id, "monster " + str(enemy) + " is missing");
        if (r->weatherId && !s.getWeatherInfoById(r->weatherId))
            report(teams, r->id, "weather " + str(r->weatherId) + " is missing");
        // 0 means that nothing is dropped; 1 to 6 pick the daoju layout that checkAssets looks
        // for.
        int drop = static_cast<int>(r->dropId);
        if (drop < 0 || drop > 6) report(teams, r->id, "dropId must be 0 to 6");
    }

    // Runs over all levels, the tutorial and the special one included, unlike the area rules
    // above.
    for (const Sys::Map* m : s.getAllMaps()) {
        if (!s.getMonsterById(m->bossId)) report(maps, m->id, "boss " + str(m->bossId) + " is missing");
        for (int dlg : {m->dlgHeroEnter, m->dlgBossEnter, m->dlgMapEnd}) {
            if (dlg && !s.getDialogById(dlg)) report(maps, m->id, "dialogue line " + str(dlg) + " is missing");
        }
        for (int hero : {m->total_wz_pt_heroID, m->total_wz_jy_heroID}) {
            if (hero && !s.getHeroById(hero)) report(maps, m->id, "badge-piece hero " + str(hero) + " is missing");
        }
        // A level without rows gets this one report. Going on would add a second one about the
        // missing boss row, with the same cause.
        if (m->spawns.empty()) {
            report(maps, m->id, "has no spawn rows");
            continue;
        }
        std::set<int> waves;
        bool bossRow = false;
        for (const Sys::MapSegSpawn* r : m->spawns) {
            waves.insert(r->waveId);
            bossRow = bossRow || r->enemyId == m->bossId;
        }
        int expected = 0;
        // The set is sorted and free of duplicates, so its values must match a plain count from 0.
        // Waves 0, 1, 3 fail at 3, where 2 is expected; the break keeps it to one report per
        // level.
        for (int w : waves) {
            if (w != expected) {
                report(maps, m->id, "waves must be numbered from 0 without gaps");
                break;
            }
            ++expected;
        }
        if (!bossRow) report(maps, m->id, "no spawn row brings boss " + str(m->bossId));
        checkBossEscort(*m);
    }
}

// A boss can be hit only once it reaches its post; until then another row of its wave must
// still be spawning, or the wave counts as cleared while the boss flies in.
void ContentChecker::checkBossEscort(const Sys::Map& m) {
    // Converts the distance between birthpoint and enter, given in grid cells, to the unit
    // enterspeed is measured in.
    constexpr float kGrid = 107.0f;
    for (const Sys::MapSegSpawn* boss : m.spawns) {
        if (boss->enemyId != m.bossId) continue;
        if (boss->enterroad != 1 && boss->enterroad != 2)
            report("sys_teams.xml", boss->id, "the boss must enter on road 1 or 2");
        // Start delay plus flight time. With delay 1, points 4 cells apart and speed 214, the boss
        // arrives at 1 + 4 * 107 / 214 = 3.
        const float arrival = boss->delay + (boss->enter - boss->birthpoint).length() * kGrid / boss->enterspeed;
        // Stays at -1 when the boss's row is alone in its wave, so an arrival time of 0 or later
        // is then reported.
        float lastBirth = -1;
        for (const Sys::MapSegSpawn* other : m.spawns) {
            if (other == boss || other->waveId != boss->waveId) continue;
            // The first of cnt enemies appears at delay and the others follow span apart. Delay 2,
            // cnt 5 and span 0.5 put the last one at 2 + 4 * 0.5 = 4.
            lastBirth = std::max(lastBirth, other->delay + (other->cnt - 1) * other->span);
        }
        // Equality is a problem too. For an arrival at 3, a last birth at 4 passes, but cnt 3 in
        // the example above ends at exactly 3 and is reported.
        if (lastBirth <= arrival)
            report("sys_teams.xml", boss->id, "no escort of the boss's wave is still spawning when the boss arrives");
    }
}

// ---- progression and economy ---------------------------------------------------------------

void ContentChecker::checkProgression(Context& c) {
    const Sys& s = *c.sys;
    const std::string nodes = "sys_wenzhangs.xml";
    // Counts nodes by hero, group and level, which lets the loops below tell a missing node from a
    // doubled one.
    std::map<std::tuple<int, int, int>, int> count;
    for (const Sys::WarpatternNode* n : s.getWarpatternNodeList()) {
        ++count[{n->heroId, n->group, n->lv}];
        if (!isBonusKind(n->awardType)) report(nodes, n->id, "awardType " + str(n->awardType) + " is not a bonus kind");
        if (!s.getHeroById(n->heroId)) report(nodes, n->id, "hero " + str(n->heroId) + " is missing");
    }
    for (int h = 1; h <= 5; ++h) {
        for (int g = 1; g <= 5; ++g) {
            for (int lv = 1; lv <= 5; ++lv) {
                // operator[] creates a 0 for a combination that no node has, and 0 picks the
                // "missing" text below.
                int n = count[{h, g, lv}];
                if (n != 1)
                    report(nodes, "hero " + str(h) + " group " + str(g) + " lv " + str(lv),
                           n ? "more than one badge node" : "badge node is missing");
            }
        }
    }
    // 5 heroes, 5 groups and 5 levels make 125. The loops never ask for a node outside those
    // ranges, such as level 6, so only the total reveals it.
    if (s.getWarpatternNodeList().size() != 125) report(nodes, "-", "needs exactly 125 badge nodes");

    const auto& books = s.getExpBookList();
    // The size is tested first, so the three index accesses are reached only when there are
    // exactly three books.
    if (books.size() != 3 || books[0]->id != 1 || books[1]->id != 2 || books[2]->id != 3)
        report("sys_expbooks.xml", "-", "needs exactly the books 1, 2, 3 in this order");

    for (const Sys::AreaAward* a : s.getAreaAwardList()) {
        // An area award may be a direct grant or a bonus; the other reward tables accept no bonus
        // kinds.
        if (!isGrantedKind(a->awardType) && !isBonusKind(a->awardType))
            report("sys_areaawards.xml", a->id, "unknown award kind " + str(a->awardType));
        if (a->difficulty != 0 && a->difficulty != 1) report("sys_areaawards.xml", a->id, "difficulty must be 0 or 1");
        bool known = std::any_of(s.getAreaList().begin(), s.getAreaList().end(),
                                 [a](const Sys::Area* area) { return area->id == a->areaId; });
        if (!known) report("sys_areaawards.xml", a->id, "area " + str(a->areaId) + " is missing");
        requireIcon("sys_areaawards.xml", a->id, a->awardType);
    }

    std::set<int> owg;
    // Collects the heroes that have a row. Several rows for one hero are fine, as the loop below
    // asks only for at least one.
    for (const Sys::OpenWeaponGem* o : s.getOpenWeaponGemList()) {
        if (!s.getHeroById(o->heroId)) report("sys_openweapongems.xml", o->id, "hero " + str(o->heroId) + " is missing");
        owg.insert(o->heroId);
    }
    for (int h = 1; h <= 5; ++h) {
        if (!owg.count(h)) report("sys_openweapongems.xml", "-", "no row for hero " + str(h));
        // Chip packs are looked up with the hero id, so pack 3 must exist for hero 3.
        if (!s.getBuyChipById(h)) report("sys_buychips.xml", h, "chip pack " + str(h) + " is missing");
    }
    for (int id = 1; id <= 3; ++id) {
        if (!s.getBFPbyId(id)) report("sys_beforefightprops.xml", id, "prop " + str(id) + " is missing");
    }
    for (const Sys::beforeFightProp* b : s.getBFPList()) {
        if (!isPropKind(b->awardType)) report("sys_beforefightprops.xml", b->id, "awardType must be 21, 28 or 29");
        // A prop with buyType 1 is sold through gift window 10, so the prop table depends on a row
        // of the gift window table.
        if (b->buyType == 1 && !s.getGiftPopByGiftbagType(10))
            report("sys_beforefightprops.xml", b->id, "offered through gift window 10, which is missing");
    }
    if (s.getSoundLifeCycleList().empty()) report("sys_soundlifecycles.xml", "-", "needs a row");

    std::set<int> steps;
    for (const Sys::NewbieGuide* n : s.getNewbieGuideList()) steps.insert(n->id);
    for (int step : kTutorialSteps) {
        if (!steps.count(step)) report("sys_newbieguides.xml", step, "tutorial step " + str(step) + " has no line");
    }
}

void ContentChecker::checkRewards(Context& c) {
    const Sys& s = *c.sys;
    const std::string bags = "sys_giftbags.xml", pops = "sys_giftpops.xml";
    for (const Sys::GiftBag* g : s.getGiftBagList()) {
        if (!isGrantedKind(g->awardType)) report(bags, g->id, "award kind " + str(g->awardType) + " is never granted");
        // For this kind awardValue is a hero id and not an amount, so it must lead to a record.
        if (g->awardType == Sys::Award::HERO && !s.getHeroById(g->awardValue))
            report(bags, g->id, "hero " + str(g->awardValue) + " is missing");
        requireIcon(bags, g->id, g->awardType);
    }
    for (int type : kGiftTypesOpened) {
        if (!s.getGiftPopByGiftbagType(type)) report(pops, type, "gift window " + str(type) + " is missing");
    }
    for (const Sys::GiftPop* p : s.getGiftPopList()) {
        // giftbagType is the key that joins windows, shop offers and sign-in days to the bag rows.
        // Rows with the same type form one bag, and a type without rows would grant nothing.
        if (s.getGiftbagssByGiftbagType(p->giftbagType).empty())
            report(pops, p->giftbagType, "gift bag " + str(p->giftbagType) + " has no items");
        if (p->style < 1 || p->style > 7) report(pops, p->giftbagType, "style must be 1 to 7");
        if (p->hero && !s.getHeroById(p->hero)) report(pops, p->giftbagType, "hero " + str(p->hero) + " is missing");
    }
    for (const Sys::Store* st : s.getStoreList()) {
        if (s.getGiftbagssByGiftbagType(st->giftbagType).empty())
            report("sys_stores.xml", st->id, "gift bag " + str(st->giftbagType) + " has no items");
        if (st->buyType != 0 && st->buyType != 1) report("sys_stores.xml", st->id, "buyType must be 0 or 1");
    }

    const std::string signIn = "sys_dailysignins.xml";
    if (s.getDailySignInList().size() < 8) report(signIn, "-", "needs at least 8 days");
    for (const Sys::DailySignIn* d : s.getDailySignInList()) {
        // isGiftBag holds the type of the bag, with 0 for none. When it is set, the award fields
        // are not examined; otherwise the day must name a granted kind.
        if (d->isGiftBag) {
            if (s.getGiftbagssByGiftbagType(d->isGiftBag).empty())
                report(signIn, d->id, "gift bag " + str(d->isGiftBag) + " has no items");
        } else if (!isGrantedKind(d->awardType)) {
            // The icon is tested only for a granted kind, since an unknown one would merely fall
            // back to the gold picture.
            report(signIn, d->id, "award kind " + str(d->awardType) + " is never granted");
        } else {
            requireIcon(signIn, d->id, d->awardType);
        }
    }
    // Starts below 0 so that a first time of 0 passes.
    int lastTime = -1;
    for (const Sys::OnlineAward* o : s.getOnlineAwardList()) {
        if (!isGrantedKind(o->awardType))
            report("sys_onlineawards.xml", o->id, "award kind " + str(o->awardType) + " is never granted");
        // Equal times pass. Each row is compared with the one directly before it, even if that one
        // was reported: 10, 5, 7 reports only 5.
        if (o->time < lastTime) report("sys_onlineawards.xml", o->id, "times must ascend");
        lastTime = o->time;
        requireIcon("sys_onlineawards.xml", o->id, o->awardType);
    }
    const auto& draws = s.getLuckyDrawList();
    if (draws.size() != 8) report("sys_luckydraws.xml", "-", "needs exactly 8 slots");
    // With the count fixed at 8, finding each id from 1 to 8 also rules out duplicates and other
    // ids.
    for (int id = 1; id <= 8; ++id) {
        if (!s.getLuckyDrawById(id)) report("sys_luckydraws.xml", id, "slot " + str(id) + " is missing");
    }
    for (const Sys::LuckyDraw* l : draws) {
        // Kind 18 is accepted in this table alone: it has an icon but is not among the kinds
        // recvAward grants.
        if (!isGrantedKind(l->awardType) && l->awardType != 18)
            report("sys_luckydraws.xml", l->id, "award kind " + str(l->awardType) + " is never granted");
        if (l->probability < 0) report("sys_luckydraws.xml", l->id, "probability must not be negative");
        requireIcon("sys_luckydraws.xml", l->id, l->awardType);
    }
    for (const Sys::IntegralExchange* e : s.getIntegralExchangeList()) {
        if (!isGrantedKind(e->awardType))
            report("sys_integralexchanges.xml", e->id, "award kind " + str(e->awardType) + " is never granted");
        requireIcon("sys_integralexchanges.xml", e->id, e->awardType);
    }
    for (const Sys::TLPAward* t : s.getTLPAwardList()) {
        // The level must exist and also lie in the area the row names; the null test comes first
        // because areaId is read from the level.
        const Sys::Map* m = s.getMapById(t->checkId);
        if (!m || m->areaId != t->areaId)
            report("sys_timelimitpassawards.xml", t->id, "level " + str(t->checkId) + " of area " + str(t->areaId) + " is missing");
        if (t->award.empty() || t->award.size() > 3)
            report("sys_timelimitpassawards.xml", t->id, "needs 1 to 3 rewards");
        // One row can hold several rewards as pairs of kind and amount; only the kind is tested.
        for (const auto& [kind, amount] : t->award) {
            if (!isGrantedKind(kind))
                report("sys_timelimitpassawards.xml", t->id, "award kind " + str(kind) + " is never granted");
            requireIcon("sys_timelimitpassawards.xml", t->id, kind);
        }
    }
    for (const Sys::FinishAward* f : s.getFinishAwardList()) {
        if (!s.getMapById(f->mapId)) report("sys_finishawards.xml", f->id, "level " + str(f->mapId) + " is missing");
        if (!isGrantedKind(f->awardType))
            report("sys_finishawards.xml", f->id, "award kind " + str(f->awardType) + " is never granted");
    }
}

// ---- preload list and texts ------------------------------------------------------------------

void ContentChecker::checkPreloadAndTexts(Context& c) {
    std::string text;
    engine::Value root;
    // The order of the conditions matters: the text is parsed only if it was read, and the root is
    // examined only if parsing worked. A failure here does not stop the text checks below.
    if (!readWhole(fs::path(root_) / "data" / "preload.xml", text) || !engine::plist::parse(text, root) || !root.isMap()) {
        report("preload.xml", "-", "missing or not a dictionary");
    } else {
        for (const char* key : {"files", "csbs"}) {
            const engine::Value& list = root.get(key);
            if (!list.isList()) {
                report("preload.xml", key, "must be an array of names");
                continue;
            }
            for (const engine::Value& name : list.asList()) {
                // Names are relative to res/. Entries have no id, so they share record 0, and a
                // file that both lists name is reported once if it is missing.
                if (!name.isString()) report("preload.xml", key, "holds a non-text entry");
                else requireFile("preload.xml", 0, "file", "res/" + name.asString());
            }
        }
    }

    engine::Value texts;
    // Without a dictionary no key can be looked up, so the method ends instead of reporting each
    // text as missing.
    if (!readWhole(fs::path(root_) / "data" / "text.plist", text) || !engine::plist::parse(text, texts) || !texts.isMap()) {
        report("text.plist", "-", "missing or not a dictionary");
        return;
    }
    static const char* const kKeys[] = {
        "hint_11", "TiShiWeapon", "strengthenSuccess", "needUnlock", "fightValue", "*", "awardHint",
        "addIntegralHint", "target_1", "target_2", "target_3", "onlineHint_1", "onlineHint_2", "unlockHint",
        "gold", "gem", "FeedbackStatus3", "FeedbackStatus4", "unlockArtifactHint", "joyGifthint",
        "unlock_tips_1", "unlock_tips_2", "unlock_tips_3", "mapSelect_tips_1", "mapSelect_tips_2",
        "mapSelect_tips_3", "boxInfo_title_1", "boxInfo_title_2", "lv", "hint_6", "maxLevel", "fighting",
        "equip", "unequipped", "activate", "unactivate", "atkBuff", "equipHint", "awardType_1", "awardType_3",
    };
    std::vector<std::string> keys(std::begin(kKeys), std::end(kKeys));
    // These keys depend on the data: an exchange row of kind 4 needs the text awardType_4. A new
    // kind in that table therefore needs a text as well. Repeated keys do no harm, as equal
    // reports are merged.
    for (const Sys::IntegralExchange* e : c.sys->getIntegralExchangeList()) keys.push_back("awardType_" + str(e->awardType));
    for (const std::string& key : keys) {
        const engine::Value& v = texts.get(key);
        if (!v.isString()) report("text.plist", key, "text is missing");
    }
}

// ---- files the data names ----------------------------------------------------------------------

void ContentChecker::checkAssets(Context& c) {
    // Rebuilds file names from the fields of each record, so a changed folder or naming scheme has
    // to be changed here as well. Empty names and ids of 0 mean that the record uses no such file,
    // and they are skipped.
    const Sys& s = *c.sys;
    const std::string image = "image", layout = "layout", sound = "sound";

    for (const Sys::Hero* h : s.getHeroList()) {
        const std::string f = "sys_heros.xml", n = str(h->id);
        requireFile(f, h->id, layout, "res/model_hero_" + str(h->model) + ".csb");
        // The pictures are named after the hero id and the layout after the model number;
        // checkCombat reports a hero whose two numbers differ.
        for (const std::string& p : {"blazewingUI/HeroPic/role" + n, "blazewingUI/HeroPic/robbot" + n,
                                     "blazewingUI/HeroPic/name" + n, "blazewingUI/HeroPic/headNamePic_" + n,
                                     "blazewingUI/PopLevelUp/rolePic_" + n, "blazewingUI/PopHeroHpTitle/hero_avatar_" + n,
                                     "ui/hero/hero_" + n, "blazewingUI/Common/chips_" + n,
                                     "blazewingUI/PopBuyChips/font_" + n, "blazewingUI/PopOpenWeapon/weaponPic" + n}) {
            requireFile(f, h->id, image, p + ".png");
        }
        for (const Sys::Skill* k : s.getSkillListByHeroId(h->id)) {
            requireFile("sys_skills.xml", k->id, image, "ui/skill/skill_" + str(k->id) + ".png");
            // Only the skills in slots 1 to 3 need this second picture: skill 13 does, skill 14
            // does not.
            if (k->id % 10 >= 1 && k->id % 10 <= 3)
                requireFile("sys_skills.xml", k->id, image, "ui/fighingSkill/skill_" + str(k->id) + ".png");
        }
    }
    for (const Sys::Monster* m : s.getMonsterList()) {
        requireFile("sys_monsters.xml", m->id, layout, "res/model_monster_" + str(m->model) + ".csb");
    }
    for (const Sys::Artifact* a : s.getArtifactList()) {
        const std::string f = "sys_artifacts.xml";
        requireFile(f, a->id, layout, "res/model_shenqi/model_shenqi_" + str(a->model) + ".csb");
        requireFile(f, a->id, image, "blazewingUI/PopLimitTimeGift/font_weaponTitle" + str(a->id) + ".png");
        requireFile(f, a->id, image, "blazewingUI/PopWeapon/quality_" + str(a->quality) + ".png");
    }
    for (const Sys::ActionSeg* g : s.getActionSegList()) {
        const std::string f = "sys_actionsegs.xml";
        // playAct is either a range of the actor's own layout or "layout:range". For "boom:play"
        // the file boom.csb must be found; whether it has the range "play" is tested in
        // checkBodyRanges.
        auto colon = g->playAct.find(':');
        if (colon != std::string::npos) requireSearched(f, g->id, layout, g->playAct.substr(0, colon) + ".csb");
        if (!g->effect.empty()) requireFile(f, g->id, layout, "res/" + g->effect + ".csb");
        if (!g->sound.empty()) requireFile(f, g->id, sound, "sound/" + g->sound + ".ogg");
        if (!g->playTargetHurtEffect.empty())
            requireFile(f, g->id, layout, "res/hit_effect/hit_effect_" + g->playTargetHurtEffect + ".csb");
    }
    for (const Sys::RemoteAttack* r : s.getRangedAttackList()) {
        const std::string f = "sys_rangedattacks.xml";
        if (!r->model.empty()) requireSearched(f, r->id, layout, r->model + ".csb");
        // The hit sound is looked at only together with a hit effect, so an audioId on an attack
        // without one is not tested.
        if (r->hitEffects > 0) {
            requireFile(f, r->id, layout, "res/hit_effect/hit_effect_" + str(r->hitEffects) + ".csb");
            if (r->audioId > 0) requireFile(f, r->id, sound, "sound/bullet_hit_" + str(r->audioId) + ".ogg");
        }
    }
    for (const Sys::Buff* b : s.getBuffList()) {
        if (!b->effectLayout.empty()) requireSearched("sys_buffs.xml", b->id, layout, b->effectLayout + ".csb");
    }
    for (const Sys::WeatherInfo* w : s.getWeatherInfoList()) {
        // Weather 1 is made of three layouts, scene_weather_1_1 to scene_weather_1_3; the others
        // have a single one.
        if (w->id == 1) {
            for (int part = 1; part <= 3; ++part)
                requireFile("sys_weatherinfos.xml", 1, layout, "scene/scene_weather_1_" + str(part) + ".csb");
        } else {
            requireFile("sys_weatherinfos.xml", w->id, layout, "scene/scene_weather_" + str(w->id) + ".csb");
        }
    }
    std::set<int> bossIds;
    for (const Sys::Map* m : s.getAllMaps()) {
        for (int i = 1; i <= 4; ++i)
            requireFile("sys_maps.xml", m->id, layout, "scene/scene" + str(m->bg) + "_" + str(i) + ".csb");
        // The tutorial and the special level need no picture for the level selection.
        if (m != s.getTutorialMap() && m != s.getSpecialMap())
            requireFile("sys_maps.xml", m->id, image, "ui/mapSelect/map_bg_" + str(m->bg) + ".png");
        // Tests the pictures of each boss once and reports them under the first level that uses
        // it. The head picture depends on the boss's model, so it is skipped for a boss without a
        // record, which checkLevels reports.
        if (bossIds.insert(m->bossId).second) {
            requireFile("sys_maps.xml", m->id, image, "ui/mapSelect/areaBoss_" + str(m->bossId) + ".png");
            if (const Sys::Monster* boss = s.getMonsterById(m->bossId))
                requireFile("sys_maps.xml", m->id, image, "blazewingUI/PopBossFrame/bossHead_" + str(boss->model) + ".png");
        }
    }
    std::set<int> drops;
    for (const Sys::MapSegSpawn* r : s.getSpawnList()) {
        int drop = static_cast<int>(r->dropId);
        // Each drop kind is tested once, under the first row that brings it.
        if (drop > 0 && drops.insert(drop).second)
            requireFile("sys_teams.xml", r->id, layout, "res/daoju/daoju_" + str(drop) + ".csb");
    }
    for (const Sys::StoryDialog* d : s.getDialogList()) {
        // An avatar of one or two characters is a number that picks a role picture, "2" giving
        // role2.png. Longer ones are file names in ui/roleImage.
        requireFile("sys_storydialogs.xml", d->id, image,
                    d->avatar.size() < 3 ? "blazewingUI/HeroPic/role" + d->avatar + ".png"
                                         : "ui/roleImage/" + d->avatar + ".png");
    }
    for (const Sys::Store* st : s.getStoreList()) {
        for (const std::string& p : {st->title, st->content}) {
            if (!p.empty()) requireFile("sys_stores.xml", st->id, image, p);
        }
    }
    for (const Sys::GiftBag* g : s.getGiftBagList()) {
        for (const std::string& p : {g->title, g->content}) {
            if (!p.empty()) requireFile("sys_giftbags.xml", g->id, image, p);
        }
    }
    for (const Sys::GiftPop* p : s.getGiftPopList()) {
        const std::string style = "PopGiftType_" + str(p->style);
        requireSearched("sys_giftpops.xml", p->giftbagType, layout, style + ".csb");
        // The pairs join a node of the window's layout with a picture. Only the picture is tested
        // here, in the folder named after the style.
        for (const auto& [node, picture] : p->material) {
            requireFile("sys_giftpops.xml", p->giftbagType, image, "blazewingUI/" + style + "/" + picture + ".png");
        }
    }
    for (const Sys::beforeFightProp* b : s.getBFPList()) {
        requireFile("sys_beforefightprops.xml", b->id, image, "blazewingUI/PopBuyFightTools/" + b->titleImg + ".png");
    }
    // Comes after the file tests, because requireRanges passes over a missing layout without a
    // word and relies on its having been reported.
    checkBodyRanges(c);
    checkActorContent(c, s);
}

// Tries the name as given and then the folders in their listed order, and returns the first hit or
// an empty text. The order counts when two folders hold the same name: the ranges must be read
// from the file the game would pick.
std::string ContentChecker::resolve(const std::string& name) const {
    if (fileExists(name)) return name;
    for (const char* folder : kSearchPaths) {
        std::string candidate = std::string(folder) + "/" + name;
        if (fileExists(candidate)) return candidate;
    }
    return std::string();
}

// Parses a layout at most once and stores failures as null, so a broken file used by many records
// is not read again for each. The pointer belongs to the entry in c.layouts and stays valid as
// long as the entry is kept.
const engine::LayoutFileData* ContentChecker::layoutAt(Context& c, const std::string& found) {
    auto it = c.layouts.find(found);
    if (it != c.layouts.end()) return it->second.get();
    std::string text;
    std::shared_ptr<const engine::LayoutFileData> data;
    if (readWhole(fs::path(root_) / found, text)) data = engine::parseLayoutFile(text, found, 0);
    c.layouts[found] = data;
    return data.get();
}

void ContentChecker::requireRanges(Context& c, const std::string& file, int record, const std::string& layout,
                                   const std::set<std::string>& ranges) {
    const std::string found = resolve(layout);
    if (found.empty()) return;  // reported as missing already
    const engine::LayoutFileData* data = layoutAt(c, found);
    if (!data) {
        // Reported once per record that uses the layout, since the record is part of the line;
        // this shows all the data the broken file affects.
        report(file, record, "layout " + layout + " cannot be parsed");
        return;
    }
    // Each absent range gets a line of its own. Names are compared exactly, including upper and
    // lower case.
    for (const std::string& range : ranges) {
        bool has = std::any_of(data->timeline->ranges.begin(), data->timeline->ranges.end(),
                               [&range](const engine::AnimationInfo& a) { return a.name == range; });
        if (!has) report(file, record, "layout " + layout + " has no range " + range);
    }
}

void ContentChecker::checkBodyRanges(Context& c) {
    const Sys& s = *c.sys;
    // The ranges an action's segments play, by the layout they come from ("" = the body).
    auto rangesOf = [&s](std::initializer_list<int> actionIds, std::map<std::string, std::set<std::string>>& out) {
        for (int id : actionIds) {
            // A missing action is passed over because checkCombat reports it; its ranges cannot be
            // known.
            const Sys::Action* action = s.getActionById(id);
            if (!action) continue;
            std::unordered_set<const Sys::ActionSeg*> seen;
            // Follows the chain from the first segment. The set of visited segments ends the walk
            // on a chain that loops, where it would otherwise run forever.
            for (const Sys::ActionSeg* g = action->firstSeg; g && seen.insert(g).second; g = g->nextSeg) {
                auto colon = g->playAct.find(':');
                // Sorts the range under its layout: "attack" goes to the key "", and "boom:play"
                // adds "play" to "boom.csb". Using sets means that a range played by several
                // actions is tested once.
                if (colon == std::string::npos) out[""].insert(g->playAct);
                else out[g->playAct.substr(0, colon) + ".csb"].insert(g->playAct.substr(colon + 1));
            }
        }
    };
    // Replaces the key "" with the actor's own layout and tests the remaining keys under their
    // file names. The map is taken by value, so the caller's copy is untouched.
    auto requireAll = [&](const std::string& file, int record, const std::string& bodyLayout,
                          std::map<std::string, std::set<std::string>> ranges) {
        for (const auto& [layout, names] : ranges) {
            if (!names.empty()) requireRanges(c, file, record, layout.empty() ? bodyLayout : layout, names);
        }
    };

    for (const Sys::Hero* h : s.getHeroList()) {
        // A hero's body needs these four ranges whatever its actions are; the ranges of its
        // attacks and skills are added to the same entry.
        std::map<std::string, std::set<std::string>> ranges{{"", {"fly", "run", "dead", "riseup"}}};
        rangesOf({h->attack, h->attack + 1}, ranges);
        // Both numbers are followed, because a hero skill needs an action under its own id as well
        // as the one actionId names. If they are equal, the sets absorb the repetition.
        for (const Sys::Skill* k : s.getSkillListByHeroId(h->id)) rangesOf({k->actionId, k->id}, ranges);
        requireAll("sys_heros.xml", h->id, "res/model_hero_" + str(h->model) + ".csb", ranges);
    }
    for (const Sys::Monster* m : s.getMonsterList()) {
        // Monsters need only "run" beyond what their attack and skills play.
        std::map<std::string, std::set<std::string>> ranges{{"", {"run"}}};
        rangesOf({m->attack}, ranges);
        for (const Sys::Skill* k : s.getSkillListByMonsterId(m->id)) rangesOf({k->actionId}, ranges);
        requireAll("sys_monsters.xml", m->id, "res/model_monster_" + str(m->model) + ".csb", ranges);
    }
    for (const Sys::Artifact* a : s.getArtifactList()) {
        std::map<std::string, std::set<std::string>> ranges{{"", {"fly", "run"}}};
        rangesOf({a->attack, a->skillId}, ranges);
        // skillId serves twice: above as the id of an action, here as the id of a skill whose
        // actionId may lead to another action. A missing skill was reported by checkCombat.
        if (const Sys::Skill* k = s.getSkillById(a->skillId)) rangesOf({k->actionId}, ranges);
        requireAll("sys_artifacts.xml", a->id, "res/model_shenqi/model_shenqi_" + str(a->model) + ".csb", ranges);
    }
    std::set<int> drops;
    for (const Sys::MapSegSpawn* r : s.getSpawnList()) {
        int drop = static_cast<int>(r->dropId);
        // Each drop layout needs both ranges. As in checkAssets, a kind is tested once and
        // reported under the first row that uses it.
        if (drop > 0 && drops.insert(drop).second)
            requireRanges(c, "sys_teams.xml", r->id, "res/daoju/daoju_" + str(drop) + ".csb", {"fly", "disappear"});
    }
}

// Writes one problem per line and returns the result as a number for the caller to act on. For an
// unreadable folder the list is empty, so a line that names the root is written instead.
int runContentCheck(const std::string& root, std::ostream& out) {
    ContentChecker checker(root);
    ContentChecker::Result result = checker.run();
    if (result == ContentChecker::UNREADABLE) {
        out << root << ": cannot read the content folder\n";
        return result;
    }
    for (const std::string& line : checker.problems()) out << line << "\n";
    return result;
}

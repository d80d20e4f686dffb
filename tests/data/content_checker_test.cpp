// The content checker: the content built with the program passes, each kind of planted fault
// is reported on a line naming the file, the record and the problem, and the exit statuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <algorithm>
#include <functional>
#include <sstream>

#include "check/ContentChecker.h"
#include "data/DataFixture.h"
#include "data/SysLoader.h"
#include "engine/io/Plist.h"
#include "support/ProcessRunner.h"

namespace {

using namespace datatest;
namespace fs = std::filesystem;

// Line ends are dropped, so "a\nb\n" gives two lines with no empty one after them, and empty text
// gives an empty vector. The tests rely on this when they take lines.empty() to mean that nothing
// was printed.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ContentCheckerShipped, TheBuiltContentHasNoProblems) {
    std::ostringstream out;
    // Output and status are checked apart: good content must print nothing at all and also end
    // with 0.
    int status = runContentCheck(BW_CONTENT_DIR, out);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(status, 0);
}

TEST(ContentCheckerShipped, AFolderThatCannotBeReadIsStatusTwo) {
    ScratchDir dir;
    std::ostringstream out;
    // The scratch folder exists, but nothing creates "nowhere" in it. Status 2 keeps an unreadable
    // folder apart from status 1, which means that the folder was read and problems were found.
    EXPECT_EQ(runContentCheck((dir.path() / "nowhere").string(), out), 2);
}

// A copy of the built content whose data folder can be changed: the other folders are links.
class ContentCopy {
public:
    // Everything in the built folder except "data" becomes a link at the top level. The files of
    // "data" are copied, so edit() can overwrite them. copy_file throws when given a folder, so
    // "data" must hold plain files.
    ContentCopy() {
        const fs::path built = BW_CONTENT_DIR;
        for (const auto& entry : fs::directory_iterator(built)) {
            // A link named "data" would send the writes of edit() through to the built content.
            if (entry.path().filename() == "data") continue;
            fs::create_symlink(entry.path(), dir_.path() / entry.path().filename());
        }
        fs::create_directories(dir_.path() / "data");
        for (const auto& entry : fs::directory_iterator(built / "data"))
            fs::copy_file(entry.path(), dir_.path() / "data" / entry.path().filename());
    }

    fs::path dataFile(const std::string& file) const { return dir_.path() / "data" / file; }
    // Parses the table, lets `change` alter the rows in memory and writes the whole list back. On
    // an empty table the ASSERT leaves this method, not the calling test, and the file stays as it
    // was. ASSERT macros need a function that returns void.
    void edit(const std::string& file, const std::function<void(ValueList&)>& change) {
        const std::string path = dataFile(file).string();
        ValueList rows = engine::plist::readList(path);
        ASSERT_FALSE(rows.empty()) << file;
        change(rows);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a following check() reads the file.
        std::ofstream(path, std::ios::trunc) << engine::plist::serialize(Value(rows));
    }
    // `lines` is replaced, not added to, so one vector can serve for repeated checks of the same
    // copy.
    int check(std::vector<std::string>& lines) const {
        std::ostringstream out;
        int status = runContentCheck(dir_.str(), out);
        lines = linesOf(out.str());
        return status;
    }

    const ScratchDir& dir() const { return dir_; }

private:
    ScratchDir dir_;
};

// Returns the first row whose `key` equals `value`. The pointer leads into `rows`, so it must be
// used before rows are added to or removed from that list.
Value* find(ValueList& rows, const char* key, int value) {
    for (Value& row : rows) {
        if (row.get(key).asInt() == value) return &row;
    }
    // ADD_FAILURE marks the test as failed but goes on, and the callers dereference the result
    // without a check. They get the address of a static spare value instead of null, so the
    // planted write lands there and the list stays unchanged.
    ADD_FAILURE() << "no row with " << key << " " << value;
    static Value none;
    return &none;
}

// The rows that stay keep their order. When no row matches, the list is unchanged and no failure
// is raised here; the missing report line is what shows it.
void removeWhere(ValueList& rows, const std::function<bool(const Value&)>& pred) {
    rows.erase(std::remove_if(rows.begin(), rows.end(), pred), rows.end());
}

// Compares whole lines. The other lines are ignored, because one planted fault may break several
// records and so bring more than one report.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ContentCheckerFaults, EachPlantedFaultIsReportedOnItsOwnLine) {
    struct Case {
        const char* file;
        std::function<void(ValueList&)> plant;
        // The line may name another table than the edited one. Pointing segment 21053 back at
        // 21052 in sys_actionsegs.xml, for example, is reported under record 1051 of
        // sys_actions.xml.
        std::string expectedLine;
    };
    // An edit can also show under another record of the same table: the short span given to row
    // 10036 of sys_teams.xml is reported for row 10035.
    const Case cases[] = {
        {"sys_teams.xml", [](ValueList& r) { (*find(r, "id", 10011))["enemyId"] = Value(999); },
         "sys_teams.xml: 10011: monster 999 is missing"},
        {"sys_teams.xml", [](ValueList& r) { (*find(r, "id", 10012))["weatherId"] = Value(7); },
         "sys_teams.xml: 10012: weather 7 is missing"},
        {"sys_monsters.xml", [](ValueList& r) { (*find(r, "id", 102))["model"] = Value(77); },
         "sys_monsters.xml: 102: model 77 is missing"},
        {"sys_monsters.xml", [](ValueList& r) { (*find(r, "id", 103))["ai"] = Value(9); },
         "sys_monsters.xml: 103: AI 9 is missing"},
        {"sys_actionsegs.xml", [](ValueList& r) { (*find(r, "id", 21052))["nextActionSeg"] = Value(5); },
         "sys_actionsegs.xml: 21052: next segment 5 is missing"},
        {"sys_actionsegs.xml", [](ValueList& r) { (*find(r, "id", 10011))["rangedAttack"] = Value("[1,44]"); },
         "sys_actionsegs.xml: 10011: ranged attack 44 is missing"},
        {"sys_actionsegs.xml", [](ValueList& r) { (*find(r, "id", 21053))["nextActionSeg"] = Value(21052); },
         "sys_actions.xml: 1051: segment chain loops back on itself"},
        {"sys_skills.xml", [](ValueList& r) { (*find(r, "id", 1052))["actionId"] = Value(4444); },
         "sys_skills.xml: 1052: action 4444 is missing"},
        {"sys_maps.xml", [](ValueList& r) { (*find(r, "id", 1003))["bossId"] = Value(555); },
         "sys_maps.xml: 1003: boss 555 is missing"},
        {"sys_maps.xml", [](ValueList& r) { (*find(r, "id", 2007))["dlgBossEnter"] = Value(80); },
         "sys_maps.xml: 2007: dialogue line 80 is missing"},
        {"sys_giftbags.xml", [](ValueList& r) { removeWhere(r, [](const Value& v) { return v.get("giftbagType").asInt() == 9; }); },
         "sys_giftpops.xml: 9: gift bag 9 has no items"},
        {"sys_giftpops.xml", [](ValueList& r) { removeWhere(r, [](const Value& v) { return v.get("giftbagType").asInt() == 14; }); },
         "sys_giftpops.xml: 14: gift window 14 is missing"},
        {"sys_giftbags.xml", [](ValueList& r) { (*find(r, "id", 1))["awardType"] = Value(6); },
         "sys_giftbags.xml: 1: award kind 6 is never granted"},
        {"sys_heros.xml", [](ValueList& r) { removeWhere(r, [](const Value& v) { return v.get("id").asInt() == 3; }); },
         "sys_heros.xml: 3: hero 3 is missing"},
        {"sys_wenzhangs.xml", [](ValueList& r) { removeWhere(r, [](const Value& v) { return v.get("id").asInt() == 234; }); },
         "sys_wenzhangs.xml: hero 2 group 3 lv 4: badge node is missing"},
        {"sys_storydialogs.xml", [](ValueList& r) { (*find(r, "id", 4))["next"] = Value(3); },
         "sys_storydialogs.xml: 3: the dialogue loops back to line 3"},
        {"sys_storydialogs.xml", [](ValueList& r) { (*find(r, "id", 6))["avatar"] = Value("nobody"); },
         "sys_storydialogs.xml: 6: image ui/roleImage/nobody.png is missing"},
        {"sys_rangedattacks.xml", [](ValueList& r) { (*find(r, "id", 11))["model"] = Value("bullet_nope"); },
         "sys_rangedattacks.xml: 11: layout bullet_nope.csb is missing"},
        {"sys_actionsegs.xml", [](ValueList& r) { (*find(r, "id", 10201))["sound"] = Value("nope"); },
         "sys_actionsegs.xml: 10201: sound sound/nope.ogg is missing"},
        {"sys_actionsegs.xml", [](ValueList& r) { (*find(r, "id", 10401))["playAct"] = Value("skill9"); },
         "sys_heros.xml: 4: layout res/model_hero_4.csb has no range skill9"},
        {"sys_actionsegs.xml", [](ValueList& r) { (*find(r, "id", 21021))["playAct"] = Value("model_fx:attack"); },
         "sys_actionsegs.xml: 21021: layout model_fx.csb is missing"},
        {"sys_teams.xml", [](ValueList& r) { (*find(r, "id", 10036))["span"] = Value(0.2); },
         "sys_teams.xml: 10035: no escort of the boss's wave is still spawning when the boss arrives"},
        {"sys_luckydraws.xml", [](ValueList& r) { removeWhere(r, [](const Value& v) { return v.get("id").asInt() == 8; }); },
         "sys_luckydraws.xml: 8: slot 8 is missing"},
        {"sys_beforefightprops.xml", [](ValueList& r) { (*find(r, "id", 1))["awardType"] = Value(2); },
         "sys_beforefightprops.xml: 1: awardType must be 21, 28 or 29"},
    };
    for (const Case& c : cases) {
        // Adds the expected line to the failure messages of this pass, which would otherwise point
        // at the same source line for all cases.
        SCOPED_TRACE(c.expectedLine);
        // A new copy for each case keeps the faults from adding up, so a line found here comes
        // from this case's edit and not from an earlier one.
        ContentCopy copy;
        copy.edit(c.file, c.plant);
        std::vector<std::string> lines;
        EXPECT_EQ(copy.check(lines), 1);
        EXPECT_TRUE(hasLine(lines, c.expectedLine));
    }
}

TEST(ContentCheckerFaults, MissingAndBrokenFilesAreReported) {
    ContentCopy copy;
    fs::remove(copy.dataFile("sys_buffs.xml"));
    // The text breaks off inside the first record, so the file exists but cannot be parsed.
    std::ofstream(copy.dataFile("sys_models.xml"), std::ios::trunc) << "<plist><array><dict>";
    // An empty dictionary is a valid property list, so this file gets past the parser and fails on
    // the kind of its root.
    std::ofstream(copy.dataFile("sys_areas.xml"), std::ios::trunc) << engine::plist::serialize(Value(ValueMap{}));
    std::vector<std::string> lines;
    EXPECT_EQ(copy.check(lines), 1);
    // The dash takes the place of the record when a problem concerns the whole file.
    EXPECT_TRUE(hasLine(lines, "sys_buffs.xml: -: missing file data/sys_buffs.xml"));
    EXPECT_TRUE(hasLine(lines, "sys_areas.xml: -: the root is not an array of records"));
    bool parseLine = false;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // starts-with test. The text after the prefix is left open.
    for (const auto& l : lines) parseLine = parseLine || l.rfind("sys_models.xml: -: not a property list", 0) == 0;
    EXPECT_TRUE(parseLine);
    // What the missing tables break shows up as well.
    EXPECT_TRUE(hasLine(lines, "sys_actionsegs.xml: 10201: buff 1 is missing"));
    // sys_models.xml is present but cannot be parsed, so for the tables that refer to it its
    // records are as good as missing.
    EXPECT_TRUE(hasLine(lines, "sys_heros.xml: 1: no model record 1"));
}

// The counterpart of the fault tests: as a copy made of links and unchanged tables passes, the
// problems they find come from the planted faults and not from the way the copy is built.
TEST(ContentCheckerFaults, AnUntouchedCopyPasses) {
    ContentCopy copy;
    std::vector<std::string> lines;
    EXPECT_EQ(copy.check(lines), 0);
    EXPECT_TRUE(lines.empty());
}

}  // namespace

namespace {

// Runs the program with `arguments`; returns its exit status and what it printed.
int runProgram(const std::string& arguments, std::string& output) {
    // The shell splits `arguments` at spaces. Dropping stderr keeps messages written there from
    // upsetting the exact comparisons of `output`.
    const bwtest::ProcessResult r =
        bwtest::runShell(std::string(BW_BLAZEWING_EXE) + " " + arguments + " 2>/dev/null");
    // Appends, so a caller that reuses the string for another run has to clear it first.
    output.append(r.output);
    return r.exitCode;
}

TEST(ContentCheckerProgram, TheOptionChecksAFolderOrTheBuiltContent) {
    std::string output;
    EXPECT_EQ(runProgram("--check-content", output), 0);
    EXPECT_EQ(output, "");

    ContentCopy copy;
    copy.edit("sys_teams.xml", [](ValueList& r) { (*find(r, "id", 20021))["enemyId"] = Value(404); });
    output.clear();
    EXPECT_EQ(runProgram("--check-content " + copy.dir().str(), output), 1);
    // Compares the whole output: the one edit must give exactly this line with its line end, and
    // nothing before or after it.
    EXPECT_EQ(output, "sys_teams.xml: 20021: monster 404 is missing\n");

    output.clear();
    EXPECT_EQ(runProgram("--check-content " + copy.dir().str() + "/none", output), 2);
}

}  // namespace

namespace {

// Makes `rel` inside the copy its own file: the linked folders on the way become real folders
// of links, so the file can be changed or removed without touching the built content.
fs::path own(const ContentCopy& copy, const std::string& rel) {
    // `at` and `built` walk down side by side. For "sound/sfxfect_4.ogg" the link "sound" becomes
    // a real folder of links in the first step, and the link to the file becomes a copy in the
    // second. A later call below the same folder finds it real already and replaces just the file.
    fs::path at = copy.dir().path(), built = BW_CONTENT_DIR;
    for (const fs::path& part : fs::path(rel)) {
        at /= part;
        built /= part;
        // Passes over what is real already, and also a name that does not exist, for which
        // is_symlink is false. That is how writeFile can add a new file.
        if (!fs::is_symlink(at)) continue;
        // Removes the link and not its target. The name has to be free before a folder or file can
        // take it.
        fs::remove(at);
        // Asks about `built`, because the entry in the copy is gone by now.
        if (fs::is_directory(built)) {
            fs::create_directory(at);
            for (const auto& entry : fs::directory_iterator(built))
                fs::create_symlink(entry.path(), at / entry.path().filename());
        } else {
            fs::copy_file(built, at);
        }
    }
    return at;
}

// own() has to run first: with a parent folder still linked, the same path would lead into the
// built content and delete the file there.
void removeFile(ContentCopy& copy, const std::string& rel) { fs::remove(own(copy, rel)); }

void writeFile(ContentCopy& copy, const std::string& rel, const std::string& text) {
    std::ofstream(own(copy, rel), std::ios::trunc) << text;
}

// Replaces the first occurrence of `from` in a file of the copy.
void replaceIn(ContentCopy& copy, const std::string& rel, const std::string& from, const std::string& to) {
    const fs::path path = own(copy, rel);
    std::ifstream in(path);
    // These iterators read every character, white space included, so the text around the
    // replacement is kept. The extra parentheses stop the line from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const auto at = text.find(from);
    // Without a match nothing is written, and the failure names the text that was looked for.
    // Otherwise it would seem that the checker had overlooked a fault that was never planted.
    ASSERT_NE(at, std::string::npos) << from << " in " << rel;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::trunc) << text;
}

TEST(ContentCheckerActors, EachBrokenActorFileIsReportedOnItsOwnLine) {
    struct Case {
        // Takes the whole copy and not the rows of one table, because these faults lie in layouts,
        // sounds and images, and one case needs a table edit and a removed file together.
        std::function<void(ContentCopy&)> plant;
        std::string expectedLine;
    };
    const Case cases[] = {
        {[](ContentCopy& c) { replaceIn(c, "res/baoza_02.csb", "\"name\": \"disappear\"", "\"name\": \"gone\""); },
         "sys_monsters.xml: 105: layout res/baoza_02.csb never fires the frame event disappear"},
        // An event past the last frame never fires either.
        {[](ContentCopy& c) { replaceIn(c, "res/baoza_01.csb", "\"frame\": 12, \"name\"", "\"frame\": 99, \"name\""); },
         "sys_monsters.xml: 103: layout res/baoza_01.csb never fires the frame event disappear"},
        {[](ContentCopy& c) { removeFile(c, "res/baoza_01.csb"); },
         "sys_monsters.xml: 113: layout res/baoza_01.csb is missing"},
        {[](ContentCopy& c) { removeFile(c, "res/model_monster_boss_jy.csb"); },
         "sys_monsters.xml: 103: layout res/model_monster_boss_jy.csb is missing"},
        {[](ContentCopy& c) { writeFile(c, "res/model_monster_boss_boss.csb", "{\"root\": "); },
         "sys_monsters.xml: 106: layout res/model_monster_boss_boss.csb cannot be parsed"},
        {[](ContentCopy& c) { replaceIn(c, "res/model_monster_12.csb", "\"kind\": \"sprite\"", "\"kind\": \"node\""); },
         "sys_monsters.xml: 102: layout res/model_monster_12.csb has no sprite child"},
        {[](ContentCopy& c) { replaceIn(c, "res/model_hero_2.csb", "\"kind\": \"sprite\"", "\"kind\": \"node\""); },
         "sys_heros.xml: 2: layout res/model_hero_2.csb has no sprite child"},
        {[](ContentCopy& c) { removeFile(c, "sound/baoza_02sound.ogg"); },
         "sys_monsters.xml: 105: sound sound/baoza_02sound.ogg is missing"},
        // The hit effect's sound is "sfx" + "fect_" + its number.
        {[](ContentCopy& c) { removeFile(c, "sound/sfxfect_4.ogg"); },
         "sys_rangedattacks.xml: 11: sound sound/sfxfect_4.ogg is missing"},
        {[](ContentCopy& c) { removeFile(c, "ui/monsterHp_bg.png"); },
         "sys_monsters.xml: 113: image ui/monsterHp_bg.png is missing"},
        {[](ContentCopy& c) { removeFile(c, "blazewingUI/MedalRoulette/medal.png"); },
         "sys_monsters.xml: 106: image blazewingUI/MedalRoulette/medal.png is missing"},
        {[](ContentCopy& c) { removeFile(c, "blazewingUI/LollipopExchange/lollipop.png"); },
         "sys_monsters.xml: 105: image blazewingUI/LollipopExchange/lollipop.png is missing"},
        // A segment that names no hurt effect shows effect 1.
        {[](ContentCopy& c) { writeFile(c, "res/hit_effect/hit_effect_1.csb", "not json"); },
         "sys_actionsegs.xml: 10010: layout res/hit_effect/hit_effect_1.csb cannot be parsed"},
        {[](ContentCopy& c) { writeFile(c, "res/buff_reduce.csb", "[]"); },
         "sys_buffs.xml: 3: layout buff_reduce.csb cannot be parsed"},
        {[](ContentCopy& c) { writeFile(c, "res/missile_mob.csb", "{}"); },
         "sys_rangedattacks.xml: 12: layout missile_mob.csb cannot be parsed"},
        {[](ContentCopy& c) { writeFile(c, "res/fx_mine.csb", "{"); },
         "sys_actionsegs.xml: 21041: layout res/fx_mine.csb cannot be parsed"},
        {[](ContentCopy& c) {
             // No file is touched here: record 13 is made to ask for hit effect 7, and the sound
             // that belongs to that number is not there.
             c.edit("sys_rangedattacks.xml", [](ValueList& r) { (*find(r, "id", 13))["hitEffects"] = Value(7); });
         },
         "sys_rangedattacks.xml: 13: sound sound/sfxfect_7.ogg is missing"},
        {[](ContentCopy& c) {
             // Monster 101 has to become type 2 first, since that type is what makes the check ask
             // for the layout removed next. Without the edit the removal would be reported for
             // other monsters, such as 103, but not for 101.
             c.edit("sys_monsters.xml", [](ValueList& r) { (*find(r, "id", 101))["monsterType"] = Value(2); });
             removeFile(c, "res/model_monster_boss_jy.csb");
         },
         "sys_monsters.xml: 101: layout res/model_monster_boss_jy.csb is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedLine);
        ContentCopy copy;
        c.plant(copy);
        std::vector<std::string> lines;
        EXPECT_EQ(copy.check(lines), 1);
        EXPECT_TRUE(hasLine(lines, c.expectedLine));
        // The built content itself is left alone.
        ASSERT_TRUE(fs::is_regular_file(fs::path(BW_CONTENT_DIR) / "res/baoza_01.csb"));
    }
}

// Ordinary monsters have neither halo nor explosion: the check asks for them only where the
// data uses them.
TEST(ContentCheckerActors, HalosAndExplosionsAreAskedForOnlyByElitesAndBosses) {
    ContentCopy copy;
    // Turns each row of type 2 into type 1 and leaves the other types alone. The files removed
    // below then have no user left, while those of the boss rows stay in place.
    copy.edit("sys_monsters.xml", [](ValueList& rows) {
        for (Value& row : rows)
            if (row.get("monsterType").asInt() == 2) row["monsterType"] = Value(1);
    });
    removeFile(copy, "res/model_monster_boss_jy.csb");
    removeFile(copy, "res/baoza_01.csb");
    removeFile(copy, "sound/baoza_01sound.ogg");
    std::vector<std::string> lines;
    EXPECT_EQ(copy.check(lines), 0);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// The built body has the nested file's root in place of the file node: a sprite there counts.
TEST(ContentCheckerActors, ABodyMayTakeItsSpriteFromANestedFile) {
    ContentCopy copy;
    // Changes the first sprite node into a node that includes ship_12.csb. The commas belong to
    // the replaced text here and in the next call, so the layout remains valid JSON.
    replaceIn(copy, "res/model_monster_12.csb", "\"kind\": \"sprite\",", "\"kind\": \"file\", \"file\": \"ship_12.csb\",");
    replaceIn(copy, "res/model_monster_12.csb", "\"image\": \"res/model_monster_12.png\",", "");
    writeFile(copy, "res/ship_12.csb", "{\"root\": {\"kind\": \"sprite\", \"image\": \"res/model_monster_12.png\"}}");
    std::vector<std::string> lines;
    EXPECT_EQ(copy.check(lines), 0);
    EXPECT_TRUE(lines.empty()) << lines.front();

    // A nested file whose root is not a sprite does not count.
    writeFile(copy, "res/ship_12.csb", "{\"root\": {\"kind\": \"node\"}}");
    EXPECT_EQ(copy.check(lines), 1);
    // The report names the outer layout that the monster uses, not the nested file where the
    // sprite is lacking.
    EXPECT_TRUE(hasLine(lines, "sys_monsters.xml: 102: layout res/model_monster_12.csb has no sprite child"));
}

TEST(ContentCheckerActors, TheProgramNamesEveryBodyThatLacksARangeASegmentPlays) {
    ContentCopy copy;
    // Segment 21011 is the plain attack of monsters 101, 107, 110 and 111.
    copy.edit("sys_actionsegs.xml", [](ValueList& r) { (*find(r, "id", 21011))["playAct"] = Value("strafe"); });
    std::string output;
    EXPECT_EQ(runProgram("--check-content " + copy.dir().str(), output), 1);
    // The exact comparison also fixes the order and rules out further lines. Monsters 101 and 110
    // share model_monster_11.csb and still get a line each, so the report goes by monster and not
    // by layout.
    EXPECT_EQ(output,
              "sys_monsters.xml: 101: layout res/model_monster_11.csb has no range strafe\n"
              "sys_monsters.xml: 107: layout res/model_monster_17.csb has no range strafe\n"
              "sys_monsters.xml: 110: layout res/model_monster_11.csb has no range strafe\n"
              "sys_monsters.xml: 111: layout res/model_monster_20.csb has no range strafe\n");
}

}  // namespace

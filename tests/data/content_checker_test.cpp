// The content checker: the content built with the program passes, each kind of planted fault
// is reported on a line naming the file, the record and the problem, and the exit statuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <algorithm>
#include <functional>
#include <sstream>

#include "data/ContentChecker.h"
#include "data/DataFixture.h"
#include "data/SysLoader.h"
#include "engine/io/Plist.h"

namespace {

using namespace datatest;
namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ContentCheckerShipped, TheBuiltContentHasNoProblems) {
    std::ostringstream out;
    int status = runContentCheck(BW_CONTENT_DIR, out);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(status, 0);
}

TEST(ContentCheckerShipped, AFolderThatCannotBeReadIsStatusTwo) {
    ScratchDir dir;
    std::ostringstream out;
    EXPECT_EQ(runContentCheck((dir.path() / "nowhere").string(), out), 2);
}

// A copy of the built content whose data folder can be changed: the other folders are links.
class ContentCopy {
public:
    ContentCopy() {
        const fs::path built = BW_CONTENT_DIR;
        for (const auto& entry : fs::directory_iterator(built)) {
            if (entry.path().filename() == "data") continue;
            fs::create_symlink(entry.path(), dir_.path() / entry.path().filename());
        }
        fs::create_directories(dir_.path() / "data");
        for (const auto& entry : fs::directory_iterator(built / "data"))
            fs::copy_file(entry.path(), dir_.path() / "data" / entry.path().filename());
    }

    fs::path dataFile(const std::string& file) const { return dir_.path() / "data" / file; }
    void edit(const std::string& file, const std::function<void(ValueList&)>& change) {
        const std::string path = dataFile(file).string();
        ValueList rows = engine::plist::readList(path);
        ASSERT_FALSE(rows.empty()) << file;
        change(rows);
        std::ofstream(path, std::ios::trunc) << engine::plist::serialize(Value(rows));
    }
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

Value* find(ValueList& rows, const char* key, int value) {
    for (Value& row : rows) {
        if (row.get(key).asInt() == value) return &row;
    }
    ADD_FAILURE() << "no row with " << key << " " << value;
    static Value none;
    return &none;
}

void removeWhere(ValueList& rows, const std::function<bool(const Value&)>& pred) {
    rows.erase(std::remove_if(rows.begin(), rows.end(), pred), rows.end());
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ContentCheckerFaults, EachPlantedFaultIsReportedOnItsOwnLine) {
    struct Case {
        const char* file;
        std::function<void(ValueList&)> plant;
        std::string expectedLine;
    };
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
        SCOPED_TRACE(c.expectedLine);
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
    std::ofstream(copy.dataFile("sys_models.xml"), std::ios::trunc) << "<plist><array><dict>";
    std::ofstream(copy.dataFile("sys_areas.xml"), std::ios::trunc) << engine::plist::serialize(Value(ValueMap{}));
    std::vector<std::string> lines;
    EXPECT_EQ(copy.check(lines), 1);
    EXPECT_TRUE(hasLine(lines, "sys_buffs.xml: -: missing file data/sys_buffs.xml"));
    EXPECT_TRUE(hasLine(lines, "sys_areas.xml: -: the root is not an array of records"));
    bool parseLine = false;
    for (const auto& l : lines) parseLine = parseLine || l.rfind("sys_models.xml: -: not a property list", 0) == 0;
    EXPECT_TRUE(parseLine);
    // What the missing tables break shows up as well.
    EXPECT_TRUE(hasLine(lines, "sys_actionsegs.xml: 10201: buff 1 is missing"));
    EXPECT_TRUE(hasLine(lines, "sys_heros.xml: 1: no model record 1"));
}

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
    std::string command = std::string(BW_BLAZEWING_EXE) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ContentCheckerProgram, TheOptionChecksAFolderOrTheBuiltContent) {
    std::string output;
    EXPECT_EQ(runProgram("--check-content", output), 0);
    EXPECT_EQ(output, "");

    ContentCopy copy;
    copy.edit("sys_teams.xml", [](ValueList& r) { (*find(r, "id", 20021))["enemyId"] = Value(404); });
    output.clear();
    EXPECT_EQ(runProgram("--check-content " + copy.dir().str(), output), 1);
    EXPECT_EQ(output, "sys_teams.xml: 20021: monster 404 is missing\n");

    output.clear();
    EXPECT_EQ(runProgram("--check-content " + copy.dir().str() + "/none", output), 2);
}

}  // namespace

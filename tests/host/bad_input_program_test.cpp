// The desktop program on tables, recordings and options that are bad in range rather than in
// form: huge table values on the hub and in battles of both difficulties, an endless spawn row,
// recordings with a bad clock, step or battle, and options that name nothing usable. Each run
// gives its exit code and one clear line, no sanitizer report, and the profile survives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Plist.h"
#include "player/ProfileFixture.h"
#include "support/ContentCopy.h"
#include "support/ProcessRunner.h"

namespace {

using namespace profiletest;
namespace fs = std::filesystem;

// The largest 32-bit int, 2^31 - 1: any plain int sum that goes above it overflows, which the
// sanitizer builds would report. Its negation also fits an int, which the dfsStep edit below
// relies on.
constexpr int kHugeInt = 2147483647;

// One table edit: the fields set on the rows whose `key` equals `id` (every row when id is 0).
struct RowEdit {
    // The table's file name with its ".xml"; it is compared whole, so a shortened name would leave
    // the edit unapplied.
    std::string table;
    // As 0 stands for every row, a row whose key really is 0 cannot be picked out alone.
    int id;
    std::vector<std::pair<std::string, Value>> fields;
    std::string key = "id";
};

// The built table with the edits of its name applied, as file text.
std::string editedTable(const std::string& table, const std::vector<RowEdit>& edits) {
    // Callers pass the edits of all their tables at once; those of other tables are skipped here.
    ValueList rows = bwtest::builtTable(table);
    for (const RowEdit& edit : edits) {
        if (edit.table != table) continue;
        for (Value& row : rows) {
            // The key is read from the row as earlier edits left it. After an edit that turns id
            // 1002 into 424242, a later edit for 1002 no longer finds that row.
            if (edit.id != 0 && row.asMap()[edit.key].asInt() != edit.id) continue;
            for (const auto& [field, value] : edit.fields) row.asMap()[field] = value;
        }
    }
    return engine::plist::serialize(Value(rows));
}

// A finished guide and hero 1 at `level`, with gold to recognise the profile by.
std::string profileOwningHero1(int level) {
    // The uid, the gold and the single hero are what expectProfileKept looks for after a run, so a
    // change to any of them here needs the same change there.
    return engine::plist::serialize(Value(ValueMap{
        {"version", 1},
        {"uid", "p1"},
        {"ukey", "k1"},
        {"nickname", "U4242"},
        {"gold", 4321},
        {"hero", 1},
        {"heros", ValueList{ValueMap{{"id", 1}, {"level", level}, {"exp", 0}, {"artifactId", 0},
                                     {"secondWeapon", 0}, {"skills", ValueMap{}}}}},
        {"newbieGuideCnt", 9999},
    }));
}

// The first text is how the undefined behaviour sanitizer words its findings, the other two name
// the address and leak sanitizers. The program has to print none of these in its normal log, or a
// good run would count as a bad one.
bool sanitizerReport(const std::string& output) {
    return output.find("runtime error:") != std::string::npos ||
           output.find("AddressSanitizer") != std::string::npos ||
           output.find("LeakSanitizer") != std::string::npos;
}

// Counts lines, not occurrences: a line that holds the part twice still adds one. The match may
// sit anywhere in the line, so callers can leave out a prefix or a changing tail.
int linesWith(const std::string& output, const std::string& part) {
    std::istringstream lines(output);
    int n = 0;
    for (std::string line; std::getline(lines, line);) n += line.find(part) != std::string::npos;
    return n;
}

// Each test gets a fixture object of its own, so the folder and the counter start afresh. The
// members are public because the lambdas of OptionCase reach them through a BadInputProgramTest
// reference, which protected access would not allow from inside a derived test class.
class BadInputProgramTest : public ::testing::Test {
  public:
    std::string path(const std::string& name) const { return dir_.file(name); }

    // A content copy with the edited tables, in a folder of its own.
    std::string content(const std::vector<RowEdit>& edits) {
        std::map<std::string, std::string> tables;
        // Two edits of one table build the same text twice and land on one map entry, so the copy
        // receives each table once with all its edits applied.
        for (const RowEdit& edit : edits) tables[edit.table] = editedTable(edit.table, edits);
        // The counter is shared with writable(), so no two folders made by one test have the same
        // number. A loop that calls writable() and then content() gets W-1, content-2, W-3,
        // content-4.
        return bwtest::contentWithTables(path("content-" + std::to_string(++copies_)), tables);
    }
    // A writable folder holding the profile, made fresh.
    std::string writable(const std::string& profile) {
        const std::string folder = path("W-" + std::to_string(++copies_));
        fs::create_directories(folder);
        // An empty text means that no user.xml is written at all, so the program meets a folder
        // without a save.
        if (!profile.empty()) writeFile(folder + "/user.xml", profile);
        return folder;
    }
    static void expectProfileKept(const std::string& folder) {
        SCOPED_TRACE(folder);
        ValueMap saved = readSave(folder + "/user.xml");
        // At least, not equal: a battle may add gold to the 4321 the profile began with, while a
        // profile replaced by a new one would not carry that sum.
        EXPECT_EQ(saved["gold"].asInt() >= 4321, true) << "gold " << saved["gold"].asInt();
        EXPECT_EQ(saved["uid"].asString(), "p1");
        // A fatal check in this helper leaves only the helper, not the calling test. It keeps
        // asList() below from being used on a value that is not a list.
        ASSERT_TRUE(saved["heros"].isList());
        EXPECT_EQ(saved["heros"].asList().size(), 1u);
    }

    TempDir dir_;
    int copies_ = 0;
};

// ---- tables ------------------------------------------------------------------------------------

struct TableCase {
    const char* what;
    std::vector<RowEdit> edits;
    std::vector<std::string> args;  // besides --headless, --content, --writable
    int heroLevel;
    // Parts of lines, matched by linesWith, so a case may stop before the row count or the
    // battle's outcome.
    std::vector<std::string> lines;  // each in the output exactly once
    bool sampled;                    // also run in the sanitizer builds
};

const std::vector<std::string> kHubRun = {"--autoplay", "--frames", "300"};
std::vector<std::string> battleRun(const char* level, const char* frames) {
    // The level is text so that a ":hard" suffix can travel with it: "1001" is expected to report
    // difficulty 0 and "1001:hard" difficulty 1.
    return {"--autoplay", "--battle", level, "--frames", frames};
}

std::vector<TableCase> tableCases() {
    // Base and step are both huge, and the two cases that use this edit put the hero at level 40,
    // so the steps matter as well as the base.
    const std::vector<RowEdit> hugeHero = {
        {"sys_heros.xml", 1, {{"hpBase", kHugeInt}, {"hpStep", kHugeInt}, {"atkBase", kHugeInt},
                              {"atkStep", kHugeInt}, {"dfsBase", kHugeInt}, {"dfsStep", kHugeInt},
                              {"rateCRI", kHugeInt}}}};
    // Id 0 puts the values on every monster row. The defence step is negative, so the lower bound
    // is tried as well as the upper one. With all rows changed and each line wanted once, the log
    // has to give one line for a field, not one for each row.
    const std::vector<RowEdit> hugeMonsters = {
        {"sys_monsters.xml", 0, {{"hpBase", kHugeInt}, {"hpStep", kHugeInt}, {"atkBase", kHugeInt},
                                 {"atkStep", kHugeInt}, {"dfsBase", kHugeInt}, {"dfsStep", -kHugeInt},
                                 {"cdTime", kHugeInt}}}};
    const std::vector<RowEdit> hugeMap = {
        {"sys_maps.xml", 1001, {{"enemyLevel", kHugeInt}, {"bossLevel", kHugeInt}, {"starHP", kHugeInt},
                                {"totalGold", kHugeInt}, {"totalExp", kHugeInt}, {"totalEP", kHugeInt}}}};
    // Each kind of huge table meets both difficulties, and the flags give the sanitizer builds one
    // of each pair plus the hub case, four runs out of seven. Keep one of each pair flagged when
    // changing them.
    return {
        {"hpBase 2147483600 on the hub", {{"sys_heros.xml", 1, {{"hpBase", 2147483600}}}}, kHubRun, 1,
         {"Sys: sys_heros.xml hpBase 2147483600 (id 1) is outside 0..1000000000; clamped in 1 row(s)"}, true},
        {"huge hero values, normal", hugeHero, battleRun("1001", "900"), 40,
         {"sys_heros.xml atkStep 2147483647 (id 1)", "battle result: level 1001 difficulty 0"}, true},
        {"huge hero values, hard", hugeHero, battleRun("1001:hard", "900"), 40,
         {"sys_heros.xml hpBase 2147483647 (id 1)", "battle result: level 1001 difficulty 1"}, false},
        {"huge monster values, normal", hugeMonsters, battleRun("1001", "900"), 1,
         {"sys_monsters.xml hpStep 2147483647", "battle result: level 1001 difficulty 0"}, false},
        {"huge monster values, hard", hugeMonsters, battleRun("1001:hard", "900"), 1,
         {"sys_monsters.xml dfsStep -2147483647", "battle result: level 1001 difficulty 1"}, true},
        {"huge map values, normal", hugeMap, battleRun("1001", "900"), 1,
         {"sys_maps.xml enemyLevel 2147483647 (id 1001)", "battle result: level 1001 difficulty 0"}, true},
        {"huge map values, hard", hugeMap, battleRun("1001:hard", "900"), 1,
         {"sys_maps.xml bossLevel 2147483647 (id 1001)", "battle result: level 1001 difficulty 1"}, false},
    };
}

TEST_F(BadInputProgramTest, HugeTableValuesAreClampedAndPlayOnWithoutOverflow) {
    for (const TableCase& c : tableCases()) {
#ifdef BW_SANITIZED_BUILD
        if (!c.sampled) continue;
#endif
        SCOPED_TRACE(c.what);
        // A new profile for every case, so that gold won in one run cannot hide a loss in the
        // next.
        const std::string w = writable(profileOwningHero1(c.heroLevel));
        // The fixed seed and clock make a failing case repeatable.
        std::vector<std::string> args = {"--headless", "--seed", "3", "--clock", "1767225600",
                                         "--content", content(c.edits), "--writable", w};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const bwtest::ProcessResult r = bwtest::runBlazewing(args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_FALSE(sanitizerReport(r.output)) << r.output;
        // Exactly one match also fails a warning that is repeated while the game runs. The battle
        // lines stop at the difficulty, so with these values either outcome will do.
        for (const std::string& line : c.lines) EXPECT_EQ(linesWith(r.output, line), 1) << line << "\n" << r.output;
        expectProfileKept(w);
    }
}

TEST_F(BadInputProgramTest, TheCheckerNamesEveryOutOfRangeValue) {
    const std::string copy = content({{"sys_heros.xml", 1, {{"hpBase", 2147483600}}},
                                      {"sys_teams.xml", 10011, {{"cnt", kHugeInt}, {"span", 0}}}});
    // The checker takes the folder as its argument and words its lines as table, id, then field,
    // unlike the log of a running game. It exits with 1 for values that a normal run clamps and
    // plays on with, ending with 0.
    const bwtest::ProcessResult r = bwtest::runBlazewing({"--check-content", copy});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(linesWith(r.output, "sys_heros.xml: 1: hpBase 2147483600 is outside 0..1000000000"), 1) << r.output;
    EXPECT_EQ(linesWith(r.output, "sys_teams.xml: 10011: cnt 2147483647 is outside 0..1000"), 1) << r.output;
}

// One row bringing 2147483647 monsters, one a frame: the count is clamped, at most 300 live at
// once, and the battle still comes to its end within its frame budget.
TEST_F(BadInputProgramTest, AnEndlessSpawnRowStillEndsItsBattle) {
    // Without offsets every monster of the row takes the same road, so the wave's length is
    // the births' and the roads', not that of rows spread ever further off the screen.
    const std::string copy = content({{"sys_teams.xml", 10011,
                                       {{"cnt", kHugeInt}, {"span", 0}, {"delay", 0}, {"stay", 0},
                                        {"offsetx", 0}, {"offsety", 0}, {"en_offsetx", 0}, {"en_offsety", 0},
                                        {"ou_offsetx", 0}, {"ou_offsety", 0}}}});
    // The hero is at level 40 to have a chance against a row of this length; the test itself
    // accepts a defeat too.
    const std::string w = writable(profileOwningHero1(40));
    // With the count held to at most 1000, 30000 frames leave 30 for each monster. A higher limit
    // on cnt would need a larger budget here.
    const bwtest::ProcessResult r = bwtest::runBlazewing(
        {"--headless", "--seed", "3", "--clock", "1767225600", "--content", copy, "--writable", w,
         "--autoplay", "--battle", "1001", "--frames", "30000"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(sanitizerReport(r.output)) << r.output;
    EXPECT_EQ(linesWith(r.output, "sys_teams.xml cnt 2147483647 (id 10011) is outside 0..1000"), 1) << r.output;
    // The sum is 1 only when one outcome is logged once. No outcome gives 0, and a battle that
    // reports both won and lost gives 2.
    EXPECT_EQ(linesWith(r.output, "battle result: level 1001 difficulty 0 result won") +
                  linesWith(r.output, "battle result: level 1001 difficulty 0 result lost"),
              1)
        << r.output;
    expectProfileKept(w);
}

// ---- options --------------------------------------------------------------------------------

struct OptionCase {
    const char* what;
    // A function rather than a ready list, because the arguments need the fixture's paths. It runs
    // inside the loop, so a content copy is made only when its case comes up.
    std::function<std::vector<std::string>(BadInputProgramTest&)> args;  // besides --headless
    int exitCode;
    std::string line;  // in the output exactly once
};

TEST_F(BadInputProgramTest, OptionsThatNameNothingUsableExitWithOneLine) {
    // This one file serves three cases: a content path that is no folder, a writable path that is
    // no folder, and a parent below which no folder can be made.
    writeFile(path("a-file"), "x");
    fs::create_directories(path("empty"));
    const std::vector<OptionCase> cases = {
        {"a missing content folder", [](auto& t) { return std::vector<std::string>{"--content", t.path("nowhere")}; }, 2,
         "does not exist"},
        {"a content file", [](auto& t) { return std::vector<std::string>{"--content", t.path("a-file")}; }, 2,
         "is not a folder"},
        {"an empty content folder", [](auto& t) { return std::vector<std::string>{"--content", t.path("empty")}; }, 2,
         "is empty"},
        {"an unknown level", [](auto&) { return std::vector<std::string>{"--battle", "99999"}; }, 2,
         "blazewing: --battle 99999: no such level in sys_maps.xml"},
        {"a level without its sys_maps row",
         [](auto& t) {
             // Renaming the row's id takes level 1002 out of sys_maps.xml while the row itself
             // stays, so only the lookup by id can fail.
             return std::vector<std::string>{"--battle", "1002", "--content",
                                             t.content({{"sys_maps.xml", 1002, {{"id", 424242}}}})};
         },
         2, "blazewing: --battle 1002: no such level in sys_maps.xml"},
        {"a writable file", [](auto& t) { return std::vector<std::string>{"--writable", t.path("a-file")}; }, 2,
         "is not a folder"},
        {"a writable folder below a file",
         [](auto& t) { return std::vector<std::string>{"--writable", t.path("a-file") + "/W"}; }, 2,
         "cannot create the writable folder"},
        {"an account server with a trailing slash",
         [](auto&) { return std::vector<std::string>{"--account-server", "http://127.0.0.1:9/"}; }, 2,
         "without a trailing \"/\""},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The frame count ends the run soon if an option is accepted by mistake, so the test fails
        // on the exit code and does not hang.
        std::vector<std::string> args = {"--headless", "--frames", "600"};
        const std::vector<std::string> more = c.args(*this);
        args.insert(args.end(), more.begin(), more.end());
        // The cases about --writable bring their own value. The others get a prepared folder, so
        // the program is not left to use its default one. The search compares whole arguments, so
        // a case written as --writable=folder would not be noticed and would get a second one.
        if (std::find(args.begin(), args.end(), "--writable") == args.end()) {
            args.push_back("--writable");
            args.push_back(writable(profileOwningHero1(1)));
        }
        const bwtest::ProcessResult r = bwtest::runBlazewing(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_EQ(linesWith(r.output, c.line), 1) << r.output;
        // A refusal has to come before any play, so even the cases that name a level may not log a
        // result.
        EXPECT_EQ(linesWith(r.output, "battle result:"), 0) << r.output;
        EXPECT_FALSE(sanitizerReport(r.output)) << r.output;
    }
}

// A designer starts a level from an empty folder: the first hero of the table flies it on trial.
TEST_F(BadInputProgramTest, ABattleFromAnEmptyFolderFliesATrialHeroToAnOutcome) {
    // With an empty profile text the folder is made but holds no user.xml.
    const std::string w = writable("");
    const bwtest::ProcessResult r = bwtest::runBlazewing(
        {"--headless", "--seed", "5", "--clock", "1767225600", "--autoplay", "--battle", "1001", "--writable", w});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(linesWith(r.output, "battle 1001: the profile owns no hero; hero 1 flies as a trial hero at level 1"), 1)
        << r.output;
    // Won and lost are both fine for a level 1 hero; what counts is one single outcome.
    EXPECT_EQ(linesWith(r.output, "battle result: level 1001 difficulty 0 result won") +
                  linesWith(r.output, "battle result: level 1001 difficulty 0 result lost"),
              1)
        << r.output;
    EXPECT_FALSE(sanitizerReport(r.output)) << r.output;
    // The trial hero is lent, not given.
    EXPECT_EQ(readSave(w + "/user.xml")["heros"].asList().size(), 0u);
}

TEST_F(BadInputProgramTest, StalePartialSettingsFilesAreRemovedAtStart) {
    const std::string w = writable(profileOwningHero1(1));
    // The two files to be removed have the ending ".part-" with two numbers, one with a cut-off
    // text and one empty. The third shares only ".part", so a clean-up that matched on a shorter
    // prefix would delete it and fail the test.
    writeFile(w + "/UserDefault.xml.part-123-0", "<plist");
    writeFile(w + "/UserDefault.xml.part-77-4", "");
    writeFile(w + "/UserDefault.xml.partial-notes", "kept");
    const bwtest::ProcessResult r = bwtest::runBlazewing({"--headless", "--frames", "30", "--writable", w});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(fs::exists(w + "/UserDefault.xml.part-123-0"));
    EXPECT_FALSE(fs::exists(w + "/UserDefault.xml.part-77-4"));
    EXPECT_TRUE(fs::exists(w + "/UserDefault.xml.partial-notes"));
    expectProfileKept(w);
}

// ---- recordings ---------------------------------------------------------------------------------

// Replaces the first line starting with `kind ` by `line` (the text unchanged when none does).
std::string withLine(std::string text, const std::string& kind, const std::string& line) {
    // The newline in front ties the match to the start of a line, which also means that the very
    // first line of the text is never found. The space behind keeps a longer word with the same
    // beginning from matching.
    const std::size_t found = text.find("\n" + kind + " ");
    if (found == std::string::npos) return text;
    const std::size_t at = found + 1;
    // The line's own newline stays. On a last line without one, find gives npos and the huge count
    // is cut to the end of the text. The new text may itself hold a newline, which is how a battle
    // line gets added below.
    text.replace(at, text.find('\n', at) - at, line);
    return text;
}

TEST_F(BadInputProgramTest, RecordingsWithABadClockStepOrBattleAreRefused) {
    const std::string recording = path("good.rec");
    const bwtest::ProcessResult made = bwtest::runBlazewing({"--headless", "--seed", "4", "--clock", "1767225600",
                                                             "--frames", "30", "--writable", writable(""),
                                                             "--record", recording});
    // Every case is built from this recording, so nothing after it makes sense if it was not made.
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string good = readFile(recording);
    ASSERT_NE(good.find("\nclock "), std::string::npos);
    ASSERT_NE(good.find("\nstep "), std::string::npos);
    // The run was recorded without a battle, so the line is put in right after autoplay for the
    // battle cases to replace.
    const std::string withBattle = withLine(good, "autoplay", "autoplay 0\nbattle 1001");
    struct Case {
        const char* what;
        std::string text;
        std::string line;
    };
    // The step's value is the bits of a double in hex: 3ff0000000000000 is 1.0, four times the
    // 0.25 s allowed. The suffix "easy" shows that a known level does not excuse an unknown
    // difficulty. In the version, %00 and %0A stand for a NUL and a newline, which have to stay
    // escaped in the log to keep it on one line.
    const std::vector<Case> cases = {
        {"the clock at INT64_MAX", withLine(good, "clock", "clock 9223372036854775807 0"), "clock 9223372036854775807 is outside"},
        {"the clock in the year 294247", withLine(good, "clock", "clock 9223372036854775 0"), "clock 9223372036854775 is outside"},
        {"a step of 1 s", withLine(good, "step", "step 1 3ff0000000000000"), "the step from frame 1 is not above 0 and at most 0.25 s"},
        {"battle abc:hard", withLine(withBattle, "battle", "battle abc:hard"), "battle 'abc:hard' is not LEVEL or LEVEL:hard"},
        {"battle 1001:easy", withLine(withBattle, "battle", "battle 1001:easy"), "battle '1001:easy' is not LEVEL"},
        {"a NUL in the version", withLine(good, "version", "version 9.9%00x%0Ay"), "replaying with"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // withLine gives the text back unchanged when it finds no such line. Without this check a
        // case could replay the good recording and test nothing.
        ASSERT_NE(c.text, good);
        // The index comes from the element's address, so c has to stay a reference into the
        // vector; with a copy the subtraction would have no meaning.
        const std::string file = path("bad-" + std::to_string(&c - cases.data()) + ".rec");
        writeFile(file, c.text);
        // Only a name, not a folder made by writable(), so a user.xml found there afterwards can
        // only come from the replay.
        const std::string w = path("R-" + std::to_string(&c - cases.data()));
        const bwtest::ProcessResult r =
            bwtest::runBlazewing({"--headless", "--replay", file, "--writable", w});
        EXPECT_EQ(linesWith(r.output, c.line), 1) << r.output;
        EXPECT_FALSE(sanitizerReport(r.output)) << r.output;
        // The case is picked by its description, so rewording that text in the list has to be
        // repeated here.
        if (std::string(c.what) == "a NUL in the version") {
            // Not refused: another version is only logged, with its bytes shown.
            EXPECT_EQ(r.exitCode, 0) << r.output;
            EXPECT_EQ(linesWith(r.output, "replay: recorded with version 9.9%00x%0Ay, replaying with"), 1) << r.output;
        } else {
            EXPECT_EQ(r.exitCode, 2) << r.output;
            EXPECT_EQ(linesWith(r.output, "blazewing: refused recording"), 1) << r.output;
            EXPECT_FALSE(fs::exists(w + "/user.xml")) << "nothing played";
        }
    }
}

}  // namespace

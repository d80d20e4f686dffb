// The desktop program on bad folders, copies, tables and texts: each run ends with exit 0,
// says what it did in one line, and the profile's gold and heroes survive.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "player/ProfileFixture.h"
#include "support/ContentCopy.h"

namespace {

using namespace profiletest;
namespace fs = std::filesystem;

// The text goes to the shell between single quotes, so blanks and "$" stay literal. It must hold
// no single quote itself, which would end the quoting early.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Runs the real executable through the shell and judges it afterwards by its exit code, its log
// and the files it leaves. gtest builds a new fixture object for each test, so what a test leaves
// in dir_ is seen by its own later runs only.
class ProgramSafetyTest : public ::testing::Test {
protected:
    std::string root() const { return dir_.str(); }
    std::string path(const std::string& name) const { return dir_.file(name); }

    // Runs the program from `cwd` (made if missing) with `env` settings before it; the log
    // is copied to log.txt in the test's folder. Returns the exit code.
    int run(const std::string& cwd, const std::string& arguments, const std::string& env = "") {
        // The folder must exist before the command starts: a failing "cd" would end the "&&"
        // chain, and the program would never run.
        fs::create_directories(cwd);
        // Relative paths in `arguments` are resolved from `cwd`, because the shell changes there
        // first. `env` and `arguments` are inserted unquoted so that they can hold several words;
        // callers quote the single values themselves.
        const std::string command = "cd " + quoted(cwd) + " && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                    env + " " + quoted(BW_BLAZEWING_EXE) + " --headless --log " +
                                    quoted(path("log.txt")) + " " + arguments + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. A death by signal becomes 128 plus
        // its number, as shells report it: signal 11 gives 139. A crash can therefore not pass for
        // exit 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Counts matching lines, not matches: a line holding `part` twice adds 1. Callers take the
    // number as that of the latest run, so each run has to start log.txt anew; the recovery test
    // expects exactly 1 in every round.
    int logLines(const std::string& part) const {
        std::istringstream lines(readFile(path("log.txt")));
        int n = 0;
        for (std::string line; std::getline(lines, line);) n += line.find(part) != std::string::npos;
        return n;
    }

    // A played profile: gold, heroes 1 and 2 (2 selected, with a skill), a registered account.
    static std::string playedProfile(int gold) {
        // The values differ from each other so that a mixed-up field shows: hero 1 has level 4,
        // hero 2 level 7 and skill 201 at 2. There is no "hash" entry, so the program has to
        // accept a profile without one.
        return engine::plist::serialize(Value(ValueMap{
            {"version", 1},
            {"uid", "p1"},
            {"ukey", "k1"},
            {"nickname", "U4242"},
            {"gold", gold},
            {"hero", 2},
            {"heros", ValueList{ValueMap{{"id", 1}, {"level", 4}, {"exp", 3}, {"artifactId", 0}, {"secondWeapon", 0},
                                         {"skills", ValueMap{}}},
                                ValueMap{{"id", 2}, {"level", 7}, {"exp", 11}, {"artifactId", 0}, {"secondWeapon", 1},
                                         {"skills", ValueMap{{"201", 2}}}}}},
            {"newbieGuideCnt", 9999},
        }));
    }
    // Checks by list position, so the heroes must also keep their order: index 0 is hero 1 at
    // level 4, index 1 is hero 2 at level 7. A failing ASSERT leaves this helper only; the calling
    // test goes on.
    static void expectPlayed(const std::string& file, int gold) {
        SCOPED_TRACE(file);
        ValueMap saved = readSave(file);
        EXPECT_EQ(saved["gold"].asInt(), gold);
        EXPECT_EQ(saved["uid"].asString(), "p1");
        EXPECT_EQ(saved["hero"].asInt(), 2);
        // Fatal checks, because the lines below index elements 0 and 1 of the list.
        ASSERT_TRUE(saved["heros"].isList());
        ASSERT_EQ(saved["heros"].asList().size(), 2u);
        EXPECT_EQ(saved["heros"].asList()[0].get("level").asInt(), 4);
        EXPECT_EQ(saved["heros"].asList()[1].get("level").asInt(), 7);
        EXPECT_EQ(saved["heros"].asList()[1].get("skills").get("201").asInt(), 2);
    }

    TempDir dir_;
};

TEST_F(ProgramSafetyTest, RelativeWritableFolderKeepsTheProfile) {
    fs::create_directories(path("W"));
    writeFile(path("W/user.xml"), playedProfile(12345));
    // The three runs name the same folder W from different working folders, and cover both
    // spellings of the option and a trailing slash.
    const struct {
        const char* cwd;
        const char* writable;
    } runs[] = {{"elsewhere", "--writable ../W"}, {"elsewhere/deeper", "--writable=../../W/"}, {"", "--writable W"}};
    // The runs share W, so each starts from the file the run before it saved; a loss in one round
    // would show in the next too.
    for (const auto& r : runs) {
        SCOPED_TRACE(r.writable);
        ASSERT_EQ(run(path(r.cwd), std::string("--frames 300 ") + r.writable), 0);
        expectPlayed(path("W/user.xml"), 12345);
        // Saving moves the previous main file to the backup, so after the first run both files
        // hold the played profile.
        expectPlayed(path("W/user.xml.bak"), 12345);
        EXPECT_FALSE(fileExists(path("W/user.xml.bad")));
        // Both messages belong to starts where user.xml could not be used. A sum of 0 means that
        // neither was logged: the main file itself was loaded.
        EXPECT_EQ(logLines("UserData: profile restored") + logLines("UserData: no copy"), 0);
    }
    // Nothing was written relative to the content folder or the working folders.
    EXPECT_FALSE(fileExists(path("elsewhere/W")));
    EXPECT_FALSE(fileExists(path("elsewhere/user.xml")));
}

TEST_F(ProgramSafetyTest, RelativeContentFolderIsFound) {
    // "elsewhere" does not exist yet, as run() makes it later. fs::relative accepts that, since it
    // resolves the existing part of a path and treats the rest as text.
    const fs::path content = fs::relative(BW_CONTENT_DIR, path("elsewhere"));
    ASSERT_FALSE(content.is_absolute());
    ASSERT_EQ(run(path("elsewhere"), "--frames 120 --writable ../W --content " + quoted(content.string())), 0);
    // The layouts and images of the loading screen are read.
    EXPECT_EQ(logLines("cannot read"), 0);
    EXPECT_EQ(logLines("cannot be read"), 0);
    EXPECT_EQ(readSave(path("W/user.xml"))["version"].asInt(), 1);
}

TEST_F(ProgramSafetyTest, DebugSettingsInARelativeWritableFolderApply) {
    fs::create_directories(path("W"));
    // W holds no profile, so the 9999 expected below has to come from this setting: without it, a
    // new profile stands at 1010 after its first headless run.
    writeFile(path("W/debug_cfg.json"), R"({"skipNewbieGuide": true})");
    ASSERT_EQ(run(path("elsewhere"), "--frames 400 --debug-cfg --writable ../W"), 0);
    // The loading screen finishes the tutorial when the settings say so.
    EXPECT_EQ(readSave(path("W/user.xml"))["newbieGuideCnt"].asInt(), 9999);
}

TEST_F(ProgramSafetyTest, DefaultWritableFolderFollowsTheBaseDirectoryRules) {
    // The base directory specification has relative values ignored and empty ones treated as
    // unset, which leads to $HOME/.local/share. The last case uses home2 because the second
    // already left a save under home, which would satisfy the check by itself.
    const struct {
        const char* what;
        std::string env;
        std::string saveFile;
    } cases[] = {
        {"absolute XDG_DATA_HOME", "HOME=" + quoted(path("home")) + " XDG_DATA_HOME=" + quoted(path("xdg")),
         path("xdg/blazewing/user.xml")},
        {"relative XDG_DATA_HOME is ignored", "HOME=" + quoted(path("home")) + " XDG_DATA_HOME=rel",
         path("home/.local/share/blazewing/user.xml")},
        {"empty XDG_DATA_HOME", "HOME=" + quoted(path("home2")) + " XDG_DATA_HOME=",
         path("home2/.local/share/blazewing/user.xml")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(run(path("cwd"), "--frames 30", c.env), 0);
        EXPECT_EQ(readSave(c.saveFile)["version"].asInt(), 1);
    }
    // A relative value taken literally would have made "rel" in the working folder of the run.
    EXPECT_FALSE(fileExists(path("cwd/rel")));
}

TEST_F(ProgramSafetyTest, RecoveryThroughTheProgram) {
    const std::string good = playedProfile(500);
    const std::string newer = playedProfile(600);
    // A well-formed file that is still no usable profile. Its gold of 9 matches no expected value,
    // so loading it by mistake would show.
    const std::string versionZero = engine::plist::serialize(Value(ValueMap{{"version", 0}, {"gold", 9}}));
    const std::string emptyDict = engine::plist::serialize(Value(ValueMap{}));
    const struct {
        const char* what;
        // File contents for one round; an empty text means the file is not written. In the second
        // case the copy (600) and the backup (500) are both good, and the expected 600 shows that
        // the copy is tried first.
        std::string main, tmp, bak;
        int gold;
    } cases[] = {
        {"version 0 beside a good backup", versionZero, "", good, 500},
        {"empty dictionary beside a copy and a backup", emptyDict, newer, good, 600},
        {"garbage beside a good backup", "\x01<<not a plist", "", good, 500},
        {"no main file, unreadable copy", "", "<plist><dict>", good, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer difference gives the index, so the folders are W-0 to W-3. This needs `c` to
        // be a reference into the array; with a copy the subtraction would be meaningless.
        const std::string w = path(std::string("W-") + std::to_string(&c - cases));
        fs::create_directories(w);
        if (!c.main.empty()) writeFile(w + "/user.xml", c.main);
        if (!c.tmp.empty()) writeFile(w + "/user.xml.tmp", c.tmp);
        writeFile(w + "/user.xml.bak", c.bak);
        ASSERT_EQ(run(root(), "--frames 60 --writable " + quoted(w)), 0);
        expectPlayed(w + "/user.xml", c.gold);
        // The exit's save rotated the restored profile, never the broken file, into the backup.
        expectPlayed(w + "/user.xml.bak", c.gold);
        // The rejected file is kept byte for byte under ".bad". In the last case there was no main
        // file, so the comparison is with an empty text.
        EXPECT_EQ(readFile(w + "/user.xml.bad"), c.main);
        EXPECT_EQ(logLines("UserData: profile restored"), 1);
    }
}

// A content folder like the built one, with one data table replaced.
std::string contentWithTable(const std::string& folder, const std::string& table, const std::string& text) {
    return bwtest::contentWithTables(folder, {{table, text}});
}

TEST_F(ProgramSafetyTest, AGarbageHeroTableKeepsTheHeroesForWhenItIsRestored) {
    fs::create_directories(path("W"));
    writeFile(path("W/user.xml"), playedProfile(777));
    // Kept for comparing the whole hero list, including exp, artifactId and secondWeapon, which
    // expectPlayed does not look at.
    const ValueMap before = readSave(path("W/user.xml"));
    // Three ways to lose the hero records: a file that cannot be parsed, a dictionary in place of
    // a list, and a proper list whose only record has id 77 while the profile owns 1 and 2.
    const struct {
        const char* what;
        std::string text;
    } tables[] = {
        {"garbage", "\x7f\x45\x4c\x46 not a table"},
        {"wrongly typed", engine::plist::serialize(Value(ValueMap{{"id", 1}}))},
        {"records without the owned ids", engine::plist::serialize(Value(ValueList{ValueMap{{"id", 77}}}))},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.what);
        const std::string content =
            contentWithTable(path(std::string("content-") + std::to_string(&t - tables)), "sys_heros.xml", t.text);
        // Two runs on the bad table: both the main file and the backup come from it.
        for (int i = 0; i < 2; ++i) ASSERT_EQ(run(root(), "--frames 120 --writable W --content " + quoted(content)), 0);
        expectPlayed(path("W/user.xml"), 777);
        expectPlayed(path("W/user.xml.bak"), 777);
        EXPECT_EQ(readSave(path("W/user.xml"))["heros"], before.at("heros"));
    }
    // Without --content the program uses its usual tables again. The heroes must still be there
    // unchanged after six runs on bad ones.
    ASSERT_EQ(run(root(), "--frames 120 --writable W"), 0);
    expectPlayed(path("W/user.xml"), 777);
    EXPECT_EQ(readSave(path("W/user.xml"))["heros"], before.at("heros"));
}

TEST_F(ProgramSafetyTest, BadTextsAndNumbersInTheFileComeOutReadableAndInRange) {
    fs::create_directories(path("W"));
    std::string text = playedProfile(5);
    // Changes the first match only. The ASSERT makes a change in the serializer's layout visible,
    // where a silent miss would leave the test running on good data; it leaves the lambda, not the
    // test.
    auto replace = [&text](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // FF, C0 and AF are no valid UTF-8 and come out as one replacement character each. The control
    // characters 01, 1B and the reference to 2 are dropped, which leaves "U", three replacements
    // and "42".
    replace("<string>U4242</string>", "<string>U\xFF\xC0\xAF\x01\x1b&#2;42</string>");
    // ED A0 80 would encode the surrogate D800, which UTF-8 forbids; each of its three bytes is
    // replaced.
    replace("<string>k1</string>", "<string>k\xED\xA0\x80</string>");
    // Neither number fits any integer type in use. The negative gold is saved as 0 and the huge
    // gem as 2147483647, the largest 32-bit int. The gem entry is added here, as playedProfile has
    // none.
    replace("<key>gold</key>\n\t<integer>5</integer>", "<key>gold</key><integer>-100000000000000000000000</integer>"
                                                       "<key>gem</key><integer>100000000000000000000000</integer>");
    writeFile(path("W/user.xml"), text);
    ASSERT_EQ(run(root(), "--frames 60 --writable W"), 0);
    // A second XML parser judges the saved file, so an error shared by the program's own reader
    // and writer cannot hide. xmllint must be installed: if it is missing, the shell's exit code
    // fails the check.
    ASSERT_EQ(std::system(("xmllint --noout --nonet " + quoted(path("W/user.xml")) + " 2>/dev/null").c_str()), 0);
    ValueMap saved = readSave(path("W/user.xml"));
    // The literal is split before "42" because a hex escape takes every hex digit that follows;
    // unsplit, "\xBD42" would be one escape.
    EXPECT_EQ(saved["nickname"].asString(), "U\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "42");
    EXPECT_EQ(saved["ukey"].asString(), "k\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(saved["gold"].asInt(), 0);
    EXPECT_EQ(saved["gem"].asInt(), 2147483647);
    EXPECT_EQ(saved["heros"].asList().size(), 2u);
}

}  // namespace

// Bad input never costs the player progress: the recovery table over the three copies, heroes
// the tables do not know, texts that are not UTF-8 and numbers out of range.

#include <cstdlib>
#include <string>
#include <vector>

#include "common/MD5.h"
#include "engine/base/XmlText.h"
#include "player/ProfileFixture.h"

namespace {

using namespace profiletest;

// Prepares save files and game tables, lets the profile load from them, and checks the result
// through its getters, the log and the files it writes back. The profile is a single shared
// instance, so a case that needs a new load destroys the old one first and then calls profile()
// again. The order matters: destroying the instance can write the main file, so files are replaced
// after it, and tables are set before the load that should see them. The helpers build the file
// contents: whole copies of a given quality, and hand-written XML with raw texts in it.
class ProfileSafetyTest : public ProfileTest {
protected:
    void clearCopies() {
        // The empty suffix is the main file itself. Removing a file that does not exist is no
        // error, so this works for whatever mix of copies the last case left.
        for (const char* suffix : {"", ".tmp", ".bak", ".bad"}) std::filesystem::remove(mainFile() + suffix);
    }
    // Adds up both outcomes of a load that could not use the main file: another copy was taken, or
    // none was fit. A test can then ask for exactly one line without knowing which.
    int restoreLogLines() const { return countLog("UserData: profile restored") + countLog("UserData: no copy"); }
};

// ---- recovery -----------------------------------------------------------------------------

enum class Kind { Missing, Unreadable, EmptyDict, Version0, Good };

const char* kindName(Kind kind) {
    // There is no default label, so a compiler can warn when a new kind is added without a name.
    switch (kind) {
        case Kind::Missing: return "missing";
        case Kind::Unreadable: return "unreadable";
        case Kind::EmptyDict: return "empty dict";
        case Kind::Version0: return "version 0";
        case Kind::Good: return "good";
    }
    return "";
}

// A good copy is told apart from the others by its gold and uid.
std::string copyText(Kind kind, int gold) {
    // The caller writes no file for Missing, so this empty text only fills its slot.
    switch (kind) {
        case Kind::Missing: return "";
        // Cut off inside the integer element, as an interrupted write would leave it.
        case Kind::Unreadable: return "<?xml version=\"1.0\"?><plist><dict><key>gold</key><integer>";
        case Kind::EmptyDict: return engine::plist::serialize(Value(ValueMap{}));
        case Kind::Version0:
            // Parses well and carries gold, but its version is 0. If a load took it by mistake,
            // the balance would read 999, which no good copy uses.
            return engine::plist::serialize(Value(ValueMap{{"version", 0}, {"gold", 999}, {"uid", "v0"}}));
        case Kind::Good:
            return engine::plist::serialize(
                Value(ValueMap{{"version", 1}, {"gold", gold}, {"uid", "u" + std::to_string(gold)}}));
    }
    return "";
}

TEST_F(ProfileSafetyTest, RecoveryTakesTheFirstProfileOfMainTemporaryAndBackup) {
    // Each copy takes each of the five kinds, which makes 5 * 5 * 5 = 125 loads.
    const Kind kinds[] = {Kind::Missing, Kind::Unreadable, Kind::EmptyDict, Kind::Version0, Kind::Good};
    // The order is the order of preference. The same index picks the path, the gold, the kind and
    // the text of a copy.
    const std::string names[] = {mainFile(), mainFile() + ".tmp", mainFile() + ".bak"};
    // All different, so the balance alone tells which copy was loaded, and none is 0, because 0
    // stands for a new profile below.
    const int golds[] = {101, 202, 303};
    for (Kind mainKind : kinds) {
        for (Kind tmpKind : kinds) {
            for (Kind bakKind : kinds) {
                const Kind copies[] = {mainKind, tmpKind, bakKind};
                SCOPED_TRACE(std::string("main ") + kindName(mainKind) + ", .tmp " + kindName(tmpKind) + ", .bak " +
                             kindName(bakKind));
                // Must come before the files are cleared: the profile of the last round could
                // otherwise write its main file into this round.
                UserData::destroyInstance();
                clearCopies();
                // The log checks below count the lines of this one load.
                logLines_.clear();
                std::string before[3];
                int expectedGold = 0;  // a new profile when no copy is one
                // Separates a first start, which logs nothing, from a loss. With three missing
                // files no line is expected; with main missing and an unfit .tmp there is one,
                // although the profile is new in both cases.
                bool anyCopy = false;
                for (int i = 0; i < 3; ++i) {
                    before[i] = copyText(copies[i], golds[i]);
                    if (copies[i] != Kind::Missing) {
                        writeFile(names[i], before[i]);
                        anyCopy = true;
                    }
                    // Only the first good copy sets the value. With an unreadable main and good
                    // .tmp and .bak it becomes 202 and the 303 of the backup is ignored.
                    if (copies[i] == Kind::Good && expectedGold == 0) expectedGold = golds[i];
                }

                // The load happens here; all checks below look at its result and at the files it
                // left.
                UserData* p = profile();
                EXPECT_EQ(p->getGold(), expectedGold);
                if (expectedGold != 0) {
                    EXPECT_EQ(p->getUid(), "u" + std::to_string(expectedGold));
                } else {
                    // No unfit copy may leak into the new profile, such as the uid "v0" of the
                    // version 0 copy.
                    EXPECT_EQ(p->getUid(), "");
                    EXPECT_TRUE(isNewNickname(p->getNickname())) << p->getNickname();
                }
                // The main file now holds what was loaded.
                ValueMap main = readSave(mainFile());
                // The test has not called saveData, so these values were written by the load
                // itself.
                EXPECT_EQ(main["version"].asInt(), 1);
                EXPECT_EQ(main["gold"].asInt(), expectedGold);
                // A main file that is no profile is set aside as it was, never rotated.
                const bool mainSetAside = mainKind != Kind::Missing && mainKind != Kind::Good;
                // Checked in both directions: a good or missing main file must not produce a .bad
                // file.
                EXPECT_EQ(fileExists(mainFile() + ".bad"), mainSetAside);
                if (mainSetAside) {
                    // Byte for byte the text written above, so nothing of the damaged file is
                    // lost.
                    EXPECT_EQ(readFile(mainFile() + ".bad"), before[0]);
                }
                // The backup is left alone by the load.
                EXPECT_EQ(fileExists(names[2]), bakKind != Kind::Missing);
                if (bakKind != Kind::Missing) {
                    EXPECT_EQ(readFile(names[2]), before[2]);
                }
                // One line says what happened, unless the main file was good or nothing existed.
                EXPECT_EQ(restoreLogLines(), mainKind != Kind::Good && anyCopy ? 1 : 0);
            }
        }
    }
}

TEST_F(ProfileSafetyTest, AfterRecoveryTheNextSavesKeepTheRestoredProfileInTheBackup) {
    // This copy must not end up in the backup, where it would replace the only good one.
    writeFile(mainFile(), copyText(Kind::Version0, 0));
    writeFile(mainFile() + ".bak", copyText(Kind::Good, 4321));
    // Loads 4321 from the backup and writes it to the main file, so the next save has a good main
    // file to rotate.
    UserData* p = profile();
    ASSERT_EQ(p->getGold(), 4321);
    p->addGold(1);
    // The save moves the main file with 4321 to the backup and writes 4322 in its place.
    ASSERT_TRUE(p->saveData());
    EXPECT_EQ(readSave(mainFile())["gold"].asInt(), 4322);
    EXPECT_EQ(readSave(mainFile() + ".bak")["gold"].asInt(), 4321);
    p->addGold(1);
    // One step further: main holds 4323 and the backup the 4322 of the save before.
    ASSERT_TRUE(p->saveData());
    EXPECT_EQ(readSave(mainFile() + ".bak")["gold"].asInt(), 4322);
}

// ---- heroes the tables do not know ----------------------------------------------------------

TEST_F(ProfileSafetyTest, ABadHeroTableNeverDropsOwnedHeroes) {
    // A registered profile with two heroes, the second selected, an artifact worn, stars and books.
    {
        // The block limits the pointer to the life of this instance; after destroyInstance it
        // would dangle.
        UserData* p = profile();
        ASSERT_TRUE(p->applyRegistrationReply(R"({"code":0,"uid":"u1","ukey":"k1"})"));
        // The checks at the end read these back as id 2, level 5, experience 40 and second weapon
        // 1.
        UserData::HeroData* two = p->addHero(2, 5, 40, 0, 1);
        ASSERT_NE(two, nullptr);
        // addHero returns the owned record, not a copy, so what is written through the pointer
        // gets into the save.
        two->skills = {{201, 3}, {202, 1}};
        UserData::HeroData* three = p->addHero(3, 2, 7, 0, 0);
        ASSERT_NE(three, nullptr);
        three->skills = {{301, 2}};
        // Must come before setArtifact: hero id 0 there means the selected hero, so the artifact
        // goes to hero 3.
        p->setHero(3);
        p->addArtifactById(7);
        p->setArtifact(7, 0);
        p->addGold(12345);
        p->addExpBookByType(12, 4);
        p->getMapDataByDifficulty(0).setMapStar(1, 3);
        // Nothing was saved explicitly. The file read next holds these changes because destroying
        // the instance writes them.
        UserData::destroyInstance();
    }
    const ValueMap good = readSave(mainFile());
    ASSERT_EQ(good.at("heros").asList().size(), 2u);

    const struct {
        const char* name;
        // Replaces the whole hero table, so an owned hero without an entry here is unknown to the
        // load.
        ValueList heroTable;
        std::vector<int> visible;  // heroes the screens see while that table is loaded
    } tables[] = {
        {"empty table", {}, {}},
        {"wrongly typed records", {Value("junk"), Value(ValueList{1, 2})}, {}},
        {"other ids only", {hero(9, 1, 0, 1, 0, 1, 0, 0)}, {}},
        {"hero 3 missing", {hero(2, 200, 20, 30, 3, 8, 1, 20)}, {2}},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        Tables damaged = defaultTables();
        // Only the hero table is damaged; the other tables stay at their defaults.
        damaged["sys_heros.xml"] = t.heroTable;
        // The old instance goes first, while the tables it was loaded with are still in place.
        // Owned heroes are matched with the table during the load, so the new table has to be set
        // before profile().
        UserData::destroyInstance();
        useTables(damaged);
        UserData* p = profile();
        ASSERT_EQ(p->getHeros().size(), t.visible.size());
        // Position by position, so the order of the visible heroes counts too.
        for (std::size_t i = 0; i < t.visible.size(); ++i) EXPECT_EQ(p->getHeros()[i]->id, t.visible[i]);
        EXPECT_EQ(p->getHeroById(3), nullptr);
        // The saved selection is hero 3, which has no entry in these tables. The getter still
        // returns a record, one with id 0, so callers need no null check.
        EXPECT_EQ(p->getCurHero()->id, 0);  // no screen meets a hero without its record
        EXPECT_EQ(p->getGold(), 12345);
        EXPECT_EQ(countLog("owned heroes are not in the hero table"), 1);
        // Lets the next table start from zero. The reload on the default tables at the end of this
        // round must therefore add no such line, or the next count would be 2.
        logLines_.clear();
        p->addGold(5);
        ASSERT_TRUE(p->saveData());
        // Brings the gold back to 12345, so the hash of the main file can be compared with that of
        // the good save. The backup keeps 12350, which is why gold and hash are not compared
        // inside the loop over both files.
        p->addGold(-5);
        ASSERT_TRUE(p->saveData());  // the backup now holds a save made on the bad table too

        for (const std::string& file : {mainFile(), mainFile() + ".bak"}) {
            SCOPED_TRACE(file);
            ValueMap saved = readSave(file);
            // The stored selection stays 3 although the loaded profile reports hero 0.
            EXPECT_EQ(saved["hero"].asInt(), 3);
            // The count has to be checked first: two records with one id would fall together in
            // the map below and go unnoticed.
            ASSERT_EQ(saved["heros"].asList().size(), 2u);
            // Known records first, the kept ones after, each as it was.
            std::map<int, Value> byId;
            // Compared by id because the order changes: with only hero 3 missing, 2 is known and 3
            // follows as a kept record.
            for (const Value& record : saved["heros"].asList()) byId[record.get("id").asInt()] = record;
            for (const Value& record : good.at("heros").asList()) {
                EXPECT_EQ(byId[record.get("id").asInt()], record) << record.get("id").asInt();
            }
            EXPECT_EQ(saved["enabledArtifacts"], good.at("enabledArtifacts"));
            EXPECT_EQ(saved["artifacts"], good.at("artifacts"));
            EXPECT_EQ(saved["expBooks"], good.at("expBooks"));
            EXPECT_EQ(saved["mapData0"], good.at("mapData0"));
        }
        // The hash covers what the file holds: the same as the good profile's.
        EXPECT_EQ(readSave(mainFile())["hash"], good.at("hash"));

        // With the table restored, everything is back where it was.
        UserData::destroyInstance();
        useTables(defaultTables());
        UserData* back = profile();
        ASSERT_EQ(back->getHeros().size(), 2u);
        EXPECT_EQ(back->getHeroId(), 3);
        const UserData::HeroData* two = back->getHeroById(2);
        ASSERT_NE(two, nullptr);
        EXPECT_EQ(two->level, 5);
        EXPECT_EQ(two->exp, 40);
        EXPECT_EQ(two->secondWeapon, 1);
        EXPECT_EQ(two->skills, (std::map<int, int>{{201, 3}, {202, 1}}));
        EXPECT_EQ(back->getHeroById(3)->artifactId, 7);
        EXPECT_EQ(back->getHeroById(3)->skills, (std::map<int, int>{{301, 2}}));
        // One value that covers the saved fields together, in addition to the single checks above.
        EXPECT_EQ(back->getHash(), good.at("hash").asString());
    }
}

TEST_F(ProfileSafetyTest, ChoosingAHeroOnABadTableReplacesTheKeptSelection) {
    {
        UserData* p = profile();
        p->addHero(2, 1, 0, 0, 0);
        p->addHero(3, 1, 0, 0, 0);
        p->setHero(3);
        UserData::destroyInstance();
    }
    Tables damaged = defaultTables();
    // Hero 3, the saved selection, is gone from the table; hero 2 can still be chosen.
    damaged["sys_heros.xml"] = {hero(2, 200, 20, 30, 3, 8, 1, 20)};
    useTables(damaged);
    UserData* p = profile();
    // A choice made by the player wins over the selection that is kept for the hidden hero.
    // Without a choice the file would go on naming hero 3.
    p->setHero(2);
    UserData::destroyInstance();
    ValueMap saved = readSave(mainFile());
    EXPECT_EQ(saved["hero"].asInt(), 2);
    // Only the selection changes; the record of hero 3 is still kept.
    EXPECT_EQ(saved["heros"].asList().size(), 2u);
}

TEST_F(ProfileSafetyTest, AnArtifactTakenFromAKeptHeroIsWornByOneHeroOnly) {
    {
        UserData* p = profile();
        p->addHero(2, 1, 0, 0, 0);
        p->addHero(3, 1, 0, 0, 0);
        p->addArtifactById(7);
        // Here the hero is named by id, so the artifact goes to hero 3 whichever hero is selected.
        p->setArtifact(7, 3);
        UserData::destroyInstance();
    }
    Tables damaged = defaultTables();
    damaged["sys_heros.xml"] = {hero(2, 200, 20, 30, 3, 8, 1, 20)};
    useTables(damaged);
    UserData* p = profile();
    // The lookup also finds the wearer among the kept records, although no screen sees hero 3.
    EXPECT_EQ(p->getEnabledArtifactHeroId(7), 3);
    // Has to take the artifact off the kept record as well. Otherwise both heroes would wear it
    // once the table is back.
    p->setArtifact(7, 2);
    EXPECT_EQ(p->getEnabledArtifactHeroId(7), 2);
    UserData::destroyInstance();

    useTables(defaultTables());
    UserData* back = profile();
    EXPECT_EQ(back->getHeroById(2)->artifactId, 7);
    EXPECT_EQ(back->getHeroById(3)->artifactId, 0);
    // The map goes from artifact to hero, so an artifact has one wearer: 7 belongs to hero 2.
    EXPECT_EQ(back->getEnabledArtifacts(), (std::map<int, int>{{7, 2}}));
}

// ---- texts --------------------------------------------------------------------------------

// Raw bytes as they may stand in a damaged or hand-edited file, and what the profile keeps.
struct TextCase {
    const char* what;
    // Goes between the tags unescaped, so character references in it are resolved by the parser.
    std::string inFile;
    // The same text after the load, and again after a save.
    std::string kept;
};

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string kFffd = "\xEF\xBF\xBD";

// Bytes that are not UTF-8 are replaced, while characters that do not belong in the text are
// dropped. A sequence that is cut short, E6 97, becomes one mark. The overlong C0 AF gives two and
// the surrogate ED A0 80 three, one for each byte, since none of them can begin a valid sequence
// there. Of the control characters, tab and line feed stay; carriage return and 7F go.
std::vector<TextCase> badTexts() {
    return {
        {"invalid bytes", "pilot\xFF\xFE", "pilot" + kFffd + kFffd},
        {"truncated sequence", "ace\xE6\x97", "ace" + kFffd},
        {"overlong and surrogate", "\xC0\xAF-\xED\xA0\x80", kFffd + kFffd + "-" + kFffd + kFffd + kFffd},
        {"raw control bytes", std::string("a\x01" "b\x1B" "c\x7F" "d", 7), "abcd"},
        {"control characters as references", "x&#1;y&#27;z&#13;", "xyz"},
        {"tab, line feed and real UTF-8 stay", "\xE6\x97\xA5\tb\nc\xC3\xA9", "\xE6\x97\xA5\tb\nc\xC3\xA9"},
    };
}

// A save file written by hand: the texts go in unescaped, as a damaged file would hold them.
std::string profileWithTexts(const std::string& uid, const std::string& ukey, const std::string& nickname,
                             const std::string& heroNote) {
    // Version 1 makes this a usable profile, so the load mends it instead of turning to another
    // copy. The note stands in a key as well as in a value, because both need mending. Hero 42 is
    // in no table, which sends its record down the path of kept heroes.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>version</key><integer>1</integer>\n"
           "<key>uid</key><string>" + uid + "</string>\n"
           "<key>ukey</key><string>" + ukey + "</string>\n"
           "<key>nickname</key><string>" + nickname + "</string>\n"
           "<key>gold</key><integer>77</integer>\n"
           "<key>hero</key><integer>42</integer>\n"
           "<key>heros</key><array><dict><key>id</key><integer>42</integer>"
           "<key>note" + heroNote + "</key><string>" + heroNote + "</string></dict></array>\n"
           "</dict>\n</plist>\n";
}

// Standard readers must accept the files: xmllint (well-formed XML 1.0 in UTF-8) and Python's
// property-list reader, each started once.
void expectStandardReadersAccept(const std::vector<std::string>& paths) {
    std::string list;
    // Single quotes keep a path with spaces in one shell argument; a path must not contain a
    // single quote itself.
    for (const std::string& path : paths) list += " '" + path + "'";
    // One refused file makes the exit status non-zero, and so does a missing tool: the test needs
    // both programs installed.
    EXPECT_EQ(std::system(("xmllint --noout --nonet" + list + " 2>/dev/null").c_str()), 0) << "xmllint";
    // The line break inside the script is needed, since Python does not allow a for statement
    // after a semicolon on the same line.
    const std::string python =
        "python3 -c 'import plistlib,sys\nfor f in sys.argv[1:]: plistlib.load(open(f,\"rb\"))'" + list +
        " 2>/dev/null";
    EXPECT_EQ(std::system(python.c_str()), 0) << "plistlib";
}

TEST_F(ProfileSafetyTest, EveryTextIsValidUtf8XmlFromFileToFile) {
    std::vector<std::string> written;
    for (const TextCase& c : badTexts()) {
        SCOPED_TRACE(c.what);
        UserData::destroyInstance();
        clearCopies();
        // The prefixes tell the three fields apart, so a value that lands in the wrong one is
        // noticed.
        writeFile(mainFile(), profileWithTexts("u-" + c.inFile, "k-" + c.inFile, "n-" + c.inFile, c.inFile));
        UserData* p = profile();
        EXPECT_EQ(p->getUid(), "u-" + c.kept);
        EXPECT_EQ(p->getUkey(), "k-" + c.kept);
        EXPECT_EQ(p->getNickname(), "n-" + c.kept);
        // Shows that the damaged file itself was loaded; a new profile would have no gold.
        EXPECT_EQ(p->getGold(), 77);
        // The hash is taken over the texts the file will hold.
        EXPECT_NE(p->getHashText().find("nickname:n-" + c.kept + ";"), std::string::npos);
        ASSERT_TRUE(p->saveData());

        // Each result gets a file of its own, since the next round clears the main file. The size
        // is read before the push, so the names start at written-0.xml.
        written.push_back(dir_.file("written-" + std::to_string(written.size()) + ".xml"));
        writeFile(written.back(), readFile(mainFile()));
        ValueMap saved = readSave(mainFile());
        EXPECT_EQ(saved["nickname"].asString(), "n-" + c.kept);
        // Recomputed from the text in memory. If mending happened only while writing, the stored
        // hash would not match the stored texts.
        EXPECT_EQ(saved["hash"].asString(), MD5(p->getHashText()).md5());
        // The record of the unknown hero 42 is kept, its texts mended too.
        ASSERT_EQ(saved["heros"].asList().size(), 1u);
        const Value& kept = saved["heros"].asList()[0];
        // The key is looked up in its mended form, so this fails if only the value was mended.
        EXPECT_EQ(kept.get("note" + c.kept).asString(), c.kept);
        EXPECT_EQ(saved["hero"].asInt(), 42);
        // Covers the top level of the file; nested texts are left to the standard readers below.
        for (const auto& [key, value] : saved) {
            EXPECT_TRUE(engine::isXmlText(key)) << key;
            if (value.isString()) {
                EXPECT_TRUE(engine::isXmlText(value.asString())) << key;
            }
        }
    }
    expectStandardReadersAccept(written);
}

// ---- numbers ------------------------------------------------------------------------------

TEST_F(ProfileSafetyTest, BalancesAndCountsLoadWithinZeroAndTheIntegerRange) {
    // Too large even for 64 bits, so the limit has to hold while the digits are read, not just
    // when the result is narrowed to int.
    const std::string huge = "100000000000000000000000";
    const std::string hugeNegative = "-" + huge;
    const struct {
        const char* key;
        std::string value;
        // A plain function pointer is enough, because the lambdas capture nothing.
        int (*read)(UserData*);
        int expected;
    } cases[] = {
        {"gold", hugeNegative, [](UserData* p) { return p->getGold(); }, 0},
        {"gold", huge, [](UserData* p) { return p->getGold(); }, 2147483647},
        {"gem", hugeNegative, [](UserData* p) { return p->getGem(); }, 0},
        {"gem", "-10", [](UserData* p) { return p->getGem(); }, 0},
        {"ep", "-1", [](UserData* p) { return p->getEP(); }, 0},
        {"lollipop", "-2147483648", [](UserData* p) { return p->getLollipop(); }, 0},
        {"medal", huge, [](UserData* p) { return p->getMedal(); }, 2147483647},
        {"integral", "-7", [](UserData* p) { return p->getIntegral(); }, 0},
        {"receiveLollpopCnt", "-3", [](UserData* p) { return p->getReceiveLollpopCnt(); }, 0},
        {"passMapCnt", "-3", [](UserData* p) { return p->getPassMapCnt(); }, 0},
        {"luckyDrawCnt", hugeNegative, [](UserData* p) { return p->getLuckyDrawCnt(); }, 0},
        {"freeLuckyDrawCnt", "-1", [](UserData* p) { return p->getFreeLuckyDrawCnt(); }, 0},
        {"signInCnt", "-9", [](UserData* p) { return p->getSignInCnt(); }, 0},
        {"newbieGuideCnt", "-5", [](UserData* p) { return p->getNewbieGuideCnt(); }, 0},
        {"onlineTime", "-60", [](UserData* p) { return p->getTotalOnlieTime(); }, 0},
        {"gold", "2147483647", [](UserData* p) { return p->getGold(); }, 2147483647},
        {"gold", "12345", [](UserData* p) { return p->getGold(); }, 12345},
        // Timers and day stamps keep their own rules.
        {"joyGiftTime", hugeNegative, [](UserData* p) { return p->getJoyGiftTime(); }, 480},
        {"luckyDrawTime", "-1", [](UserData* p) { return p->getLuckyDrawTime(); }, -1},
        {"currentTime", "-20261224", [](UserData* p) { return p->getCurrentTime(); }, -20261224},
        {"onlineDay", "-1", [](UserData* p) { return p->getOnlineDay(); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        UserData::destroyInstance();
        clearCopies();
        // With a version and a uid the file counts as a profile, so a bad number in it must be
        // limited, not make the load reject the file.
        writeFile(mainFile(), "<plist><dict><key>version</key><integer>1</integer><key>uid</key><string>u</string>"
                              "<key>" + std::string(c.key) + "</key><integer>" + c.value + "</integer></dict></plist>");
        EXPECT_EQ(c.read(profile()), c.expected);
        // The log is not cleared between the rounds, so this covers the loads of the earlier cases
        // too.
        EXPECT_EQ(countLog("UserData: no copy"), 0);  // the file itself is a good profile
    }
}

TEST_F(ProfileSafetyTest, CountsInsideMapsLoadWithinZeroAndTheIntegerRange) {
    // The negative counts are made through the serializer. Each map also holds a valid positive
    // entry, so a load that simply dropped the map would be noticed.
    writeFile(mainFile(), engine::plist::serialize(Value(ValueMap{
                              {"version", 1},
                              {"uid", "u"},
                              {"expBooks", ValueMap{{"12", -4}, {"13", 6}}},
                              {"energyPacks", ValueMap{{"15", -1}}},
                              {"skillCnts", ValueMap{{"3", -2}, {"1", 2}}},
                              {"artifacts", ValueMap{{"7", -3}, {"8", 2}}},
                          })));
    // Integers past 64 bits in the text itself.
    std::string text = readFile(mainFile());
    // A Value cannot hold such a number as an int, so the digits are exchanged in the written
    // text. The 6 of book 13 is the only one in the file, so the search finds the right place.
    const std::string six = "<integer>6</integer>";
    text.replace(text.find(six), six.size(), "<integer>99999999999999999999999</integer>");
    writeFile(mainFile(), text);
    UserData* p = profile();
    // Stored as -4 and raised to 0, while the oversized count of book 13 stops at 2147483647.
    EXPECT_EQ(p->getExpBookByType(12), 0);
    EXPECT_EQ(p->getExpBookByType(13), 2147483647);
    EXPECT_EQ(p->getEnergyPackByType(15), 0);
    EXPECT_EQ(p->getSkillCntByType(3), 0);
    EXPECT_EQ(p->getSkillCntByType(1), 2);
    EXPECT_EQ(p->getArtifactLevelById(7), 0);
    EXPECT_EQ(p->getArtifactLevelById(8), 2);
    // Nothing below zero to spend: a sub of one refuses.
    EXPECT_FALSE(p->subExpBookByType(12, 1));
    // The limited count is an ordinary balance that can be spent.
    EXPECT_TRUE(p->subExpBookByType(13, 1));
}

}  // namespace

// Reading the data tables: attribute conversions from the property-list element types,
// defaults for missing keys, the integer and pair lists, spawn-row fix-ups, shake padding,
// table kinds and the linking of action chains (a looped chain included).

#include <gtest/gtest.h>

#include <fstream>

#include "data/DataFixture.h"
#include "data/Sys.h"
#include "data/SysLoader.h"
#include "data/SysUpdate.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace {

using namespace datatest;

// Wraps the given dict elements in a complete property list whose top element is an array, one
// dict per table row. The text goes in as it stands, so callers write valid XML themselves.
std::string plistArray(const std::string& dicts) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><array>" + dicts + "</array></plist>\n";
}

// Runs the loader on real XML files in a scratch folder. The tests further down use loadTables
// instead, which takes ready-made rows and skips the parsing.
class SysFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() / "data");
        // The file service is one shared instance, so its root is remembered here and put back in
        // TearDown. Otherwise later tests in the same process would look for resources in a
        // scratch folder.
        previousRoot_ = engine::Files::instance().getResourceRoot();
        engine::Files::instance().setResourceRoot(dir_.str());
        // After a reset the table names resolve below "data/", which is where write() puts the
        // files.
        SysUpdate::reset();
    }
    void TearDown() override { engine::Files::instance().setResourceRoot(previousRoot_); }

    // The temporary stream closes at the end of the statement, so the table is complete on disk
    // before loadFromFiles() reads it.
    void write(const std::string& name, const std::string& dicts) {
        std::ofstream(dir_.path() / "data" / name) << plistArray(dicts);
    }
    // Sys::load asks the callback for each table by its file name, so tables that a test did not
    // write go through the missing-file path.
    SysHandle loadFromFiles() {
        return SysHandle(Sys::load([](const std::string& name) { return loadSysFile(name); }));
    }

    ScratchDir dir_;
    std::string previousRoot_;
};

// The values are stored on purpose under element types that differ from the fields they fill,
// since the tables may write a number as a string, an integer or a real.
TEST_F(SysFilesTest, AttributesConvertFromEveryElementType) {
    // Reals and numeric strings lose their fraction when they fill an integer: 120.9 becomes 120
    // and "12.6" becomes 12. The cut goes towards zero, so -3.7 becomes -3, where rounding down
    // would give -4.
    write("sys_heros.xml",
          "<dict><key>id</key><string>7</string><key>name</key><integer>42</integer>"
          "<key>hpBase</key><real>120.9</real><key>hpStep</key><real>-3.7</real>"
          "<key>atkBase</key><integer>55</integer><key>rateCRI</key><string>12.6</string></dict>");
    // Flags come in five spellings: true and false elements, an integer, a string and a real.
    // Integer 2 and the string "true" count as true, the string "0" as false.
    write("sys_actionsegs.xml",
          "<dict><key>id</key><integer>1</integer><key>isAbsDfs</key><true/>"
          "<key>turnAtBegin</key><integer>2</integer><key>turnAtEnd</key><string>0</string>"
          "<key>moveTime</key><integer>3</integer><key>duration</key><string>1.25</string>"
          "<key>playTargetHurtEffect</key><integer>2</integer>"
          "<key>atkRate</key><real>1.5</real></dict>"
          "<dict><key>id</key><integer>2</integer><key>isAbsDfs</key><false/>"
          "<key>turnAtBegin</key><string>true</string><key>turnAtEnd</key><real>0.5</real></dict>");
    write("sys_actions.xml", "<dict><key>id</key><integer>9</integer><key>startSeg</key><integer>1</integer></dict>");

    SysHandle sys = loadFromFiles();
    const Sys::Hero* hero = sys->getHeroById(7);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name, "42");
    EXPECT_EQ(hero->hpBase, 120);
    EXPECT_EQ(hero->hpStep, -3);
    EXPECT_EQ(hero->atkBase, 55);
    EXPECT_EQ(hero->rateCRI, 12);
    EXPECT_EQ(hero->dfsBase, 0) << "a missing key reads as 0";
    EXPECT_EQ(hero->attack, 0);

    const Sys::ActionSeg* one = sys->getActionSegById(1);
    const Sys::ActionSeg* two = sys->getActionSegById(2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(one->isAbsDfs);
    EXPECT_TRUE(one->turnAtBegin);
    EXPECT_FALSE(one->turnAtEnd);
    EXPECT_FLOAT_EQ(one->moveTime, 3.0f);
    EXPECT_FLOAT_EQ(one->duration, 1.25f);
    EXPECT_EQ(one->playTargetHurtEffect, "2");
    EXPECT_FLOAT_EQ(one->atkRate, 1.5f);
    EXPECT_FALSE(two->isAbsDfs);
    EXPECT_TRUE(two->turnAtBegin);
    // The real 0.5 is true, so a flag must not be converted through an integer first, which would
    // turn it into 0.
    EXPECT_TRUE(two->turnAtEnd);
    // Segment 2 leaves out these keys, so the defaults are an empty string and zero.
    EXPECT_EQ(two->sound, "");
    EXPECT_EQ(two->loopCnt, 0);
    EXPECT_FLOAT_EQ(two->attackInterval, 0.0f);
}

// Covers three states at once: a good file, a file that exists but is broken, and files that were
// never written. Loading must go on past the bad ones and still fill the good table.
TEST_F(SysFilesTest, MissingOrUnreadableFilesGiveEmptyTablesWithOneLogLineEach) {
    write("sys_heros.xml", "<dict><key>id</key><integer>1</integer></dict>");
    // The open elements are never closed, so the file can be opened but not parsed.
    std::ofstream(dir_.path() / "data" / "sys_monsters.xml") << "<plist><array><dict>";
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it has to be removed before the test
    // returns. Standard error is switched off only around the load, which logs a line for each
    // table that is not there.
    int sink = engine::addLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::setLogToStderr(false);
    SysHandle sys = loadFromFiles();
    engine::setLogToStderr(true);
    engine::removeLogSink(sink);

    EXPECT_EQ(sys->getHeroList().size(), 1u);
    EXPECT_TRUE(sys->getMonsterList().empty());
    EXPECT_TRUE(sys->getMapList().empty());
    // The look-ups that return one special record answer null when their table is empty, so
    // callers must test the result.
    EXPECT_EQ(sys->getTutorialMap(), nullptr);
    EXPECT_EQ(sys->getDefaultBFP(), nullptr);
    // Counts log lines, not occurrences: a line that names the file twice still adds one.
    auto mentions = [&](const std::string& file) {
        int n = 0;
        for (const auto& l : lines) n += l.find(file) != std::string::npos;
        return n;
    };
    EXPECT_EQ(mentions("sys_monsters.xml"), 1);
    EXPECT_EQ(mentions("sys_maps.xml"), 1);
    EXPECT_EQ(mentions("sys_heros.xml"), 0);
}

// Pins the list of table files and the path rule. The name test compares the complete name, so
// "../sys_teams.xml" is refused although it ends in a known one.
TEST(SysPaths, DataFilesResolveBelowDataUntilInstalled) {
    SysUpdate::reset();
    EXPECT_EQ(SysUpdate::checkUpdate("sys_maps.xml"), "data/sys_maps.xml");
    // The count and the two end entries change when a table is added, removed or moved, so this
    // test has to be updated with the list.
    EXPECT_EQ(sysdata::dataFileNames().size(), 35u);
    EXPECT_EQ(sysdata::dataFileNames().front(), "sys_heros.xml");
    EXPECT_EQ(sysdata::dataFileNames().back(), "sys_dailysignins.xml");
    EXPECT_TRUE(sysdata::isDataFileName("sys_teams.xml"));
    EXPECT_FALSE(sysdata::isDataFileName("user.xml"));
    EXPECT_FALSE(sysdata::isDataFileName("../sys_teams.xml"));
}

// Anything that is not a complete JSON array gives an empty list: a bare number, an object, an
// empty string, a missing key. The broken "[3,5" also gives nothing, not the two numbers that
// could be read.
TEST(SysLists, IntegerListsAreJsonArraysOnly) {
    struct Case {
        Value attribute;
        std::vector<int> expected;
    };
    // Elements convert one by one and keep their places. In [1.5,"x",-2.9] the reals are cut
    // towards zero to 1 and -2, and the text becomes 0 instead of being dropped.
    const Case cases[] = {
        {Value(""), {}},
        {Value("0"), {}},
        {Value(0), {}},
        {Value("[5]"), {5}},
        {Value("[3,5]"), {3, 5}},
        {Value(" [ -2 , 7 ] "), {-2, 7}},
        {Value("[]"), {}},
        {Value("[1.5,\"x\",-2.9]"), {1, 0, -2}},
        {Value("[3,5"), {}},
        {Value("{\"a\":1}"), {}},
        {Value(), {}},
    };
    for (const Case& c : cases) {
        ValueMap seg{{"id", Value(1)}};
        // A null attribute stands for a row without the key, so that case leaves the key out
        // instead of storing a null.
        if (!c.attribute.isNull()) seg["rangedAttack"] = c.attribute;
        SysHandle sys = loadTables({{"sys_actionsegs.xml", {Value(seg)}}});
        EXPECT_EQ(sys->getActionSegById(1)->rangedAttack, c.expected) << c.attribute.asString();
    }
}

// The two parsers share the format, bars between pairs and a colon inside each, but treat a piece
// without a colon differently: the material list keeps it with an empty second half, the award
// list drops it.
TEST(SysLists, PairListsSplitAtBarsAndColons) {
    using Material = std::vector<std::pair<std::string, std::string>>;
    // The empty piece between the two bars is skipped, so a doubled bar adds no blank pair.
    EXPECT_EQ(sysdata::parseMaterialPairs("a:1||b:2"), (Material{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(sysdata::parseMaterialPairs("node|"), (Material{{"node", ""}}));
    EXPECT_EQ(sysdata::parseMaterialPairs(""), Material{});
    using Award = std::vector<std::pair<int, int>>;
    EXPECT_EQ(sysdata::parseAwardPairs("12:5|1:3000"), (Award{{12, 5}, {1, 3000}}));
    EXPECT_EQ(sysdata::parseAwardPairs("1:500"), (Award{{1, 500}}));
    EXPECT_EQ(sysdata::parseAwardPairs(""), Award{});
    // "7" has no colon and the last piece is empty, so only 2:9 is left.
    EXPECT_EQ(sysdata::parseAwardPairs("7|2:9|"), (Award{{2, 9}}));

    // Repeats both formats through whole tables, to show that the loaded records hold the parsed
    // pairs and not the raw text.
    SysHandle sys = loadTables({
        {"sys_giftpops.xml", {Value(ValueMap{{"giftbagType", Value(4)}, {"material", Value("t:p|x")}})}},
        {"sys_timelimitpassawards.xml",
         {Value(ValueMap{{"id", Value(1)}, {"areaId", Value(1)}, {"checkId", Value(1003)},
                         {"award", Value("4:200|2:80")}})}},
    });
    ASSERT_NE(sys->getGiftPopByGiftbagType(4), nullptr);
    EXPECT_EQ(sys->getGiftPopByGiftbagType(4)->material, (Material{{"t", "p"}, {"x", ""}}));
    ASSERT_NE(sys->getTLPAward(1, 1003), nullptr);
    EXPECT_EQ(sys->getTLPAward(1, 1003)->award, (Award{{4, 200}, {2, 80}}));
}

// The loader repairs some spawn values, and the rules differ by field. An enterspeed of zero or
// below becomes 1. An outspeed of 0 is kept and only a negative one becomes 1. A negative stay
// becomes 0, and a cnt of 0 becomes 1.
TEST(SysSpawns, RowFixUpsApplyToSpeedsStayAndCount) {
    struct Case {
        const char* what;
        ValueMap attributes;
        float enterspeed, outspeed, stay, cnt;
    };
    // The first case gives the values of a bare row: missing keys read as 0 and then pass through
    // the same repairs, so enterspeed and cnt end at 1 while outspeed and stay remain 0.
    const Case cases[] = {
        {"all missing", {}, 1.0f, 0.0f, 0.0f, 1.0f},
        {"enterspeed 0", {{"enterspeed", Value(0)}}, 1.0f, 0.0f, 0.0f, 1.0f},
        {"enterspeed -5", {{"enterspeed", Value(-5)}}, 1.0f, 0.0f, 0.0f, 1.0f},
        {"enterspeed 250", {{"enterspeed", Value(250)}}, 250.0f, 0.0f, 0.0f, 1.0f},
        {"outspeed 0 stays", {{"outspeed", Value(0)}}, 1.0f, 0.0f, 0.0f, 1.0f},
        {"outspeed -2", {{"outspeed", Value(-2)}}, 1.0f, 1.0f, 0.0f, 1.0f},
        {"outspeed 300", {{"outspeed", Value(300.5)}}, 1.0f, 300.5f, 0.0f, 1.0f},
        {"stay -1", {{"stay", Value(-1)}}, 1.0f, 0.0f, 0.0f, 1.0f},
        {"stay 99", {{"stay", Value("99")}}, 1.0f, 0.0f, 99.0f, 1.0f},
        {"cnt 0", {{"cnt", Value(0)}}, 1.0f, 0.0f, 0.0f, 1.0f},
        {"cnt 4", {{"cnt", Value(4)}}, 1.0f, 0.0f, 0.0f, 4.0f},
    };
    for (const Case& c : cases) {
        ValueMap row = c.attributes;
        row["id"] = Value(1);
        row["mapId"] = Value(5);
        // No map table is supplied, so this also shows that a row reaches the spawn list even when
        // its map does not exist.
        SysHandle sys = loadTables({{"sys_teams.xml", {Value(row)}}});
        // Stops the test when the list is empty, because the next line takes element 0 unchecked.
        ASSERT_EQ(sys->getSpawnList().size(), 1u) << c.what;
        const Sys::MapSegSpawn* s = sys->getSpawnList()[0];
        EXPECT_FLOAT_EQ(s->enterspeed, c.enterspeed) << c.what;
        EXPECT_FLOAT_EQ(s->outspeed, c.outspeed) << c.what;
        EXPECT_FLOAT_EQ(s->stay, c.stay) << c.what;
        EXPECT_FLOAT_EQ(s->cnt, c.cnt) << c.what;
    }
}

TEST(SysSpawns, PointsPairTheirXAndYAttributes) {
    // The x and y values differ within each pair, so swapped axes would fail. Integers, reals and
    // one string are mixed, since points take the same conversions as other numbers.
    ValueMap row{{"id", Value(3)},          {"birthpointx", Value(13.5)}, {"birthpointy", Value("5.5")},
                 {"enterx", Value(10)},     {"entery", Value(2)},         {"outx", Value(-2)},
                 {"outy", Value(1)},        {"offsetx", Value(0.5)},      {"offsety", Value(-0.8)},
                 {"en_offsetx", Value(1)},  {"en_offsety", Value(2)},     {"ou_offsetx", Value(3)},
                 {"ou_offsety", Value(4)},  {"enterroad", Value(2)},      {"dropId", Value(6)},
                 {"span", Value(1.5)},      {"delay", Value(0.25)},       {"enemyId", Value(101)}};
    SysHandle sys = loadTables({{"sys_teams.xml", {Value(row)}}});
    const Sys::MapSegSpawn* s = sys->getSpawnList().at(0);
    EXPECT_EQ(s->birthpoint, engine::Vec2(13.5f, 5.5f));
    EXPECT_EQ(s->enter, engine::Vec2(10, 2));
    EXPECT_EQ(s->out, engine::Vec2(-2, 1));
    EXPECT_EQ(s->offset, engine::Vec2(0.5f, -0.8f));
    EXPECT_EQ(s->en_offset, engine::Vec2(1, 2));
    EXPECT_EQ(s->ou_offset, engine::Vec2(3, 4));
    EXPECT_FLOAT_EQ(s->enterroad, 2.0f);
    EXPECT_FLOAT_EQ(s->dropId, 6.0f);
    EXPECT_FLOAT_EQ(s->span, 1.5f);
    EXPECT_FLOAT_EQ(s->delay, 0.25f);
    EXPECT_EQ(s->enemyId, 101);
}

// The three step lists must have the same length after loading, so that one step index is valid in
// all of them. The longest here has 3 steps, so [1] grows to {1, 0, 0} and the empty list to three
// zeros.
TEST(SysShakes, StepListsArePaddedToTheLongest) {
    SysHandle sys = loadTables({{"sys_shakes.xml",
                                 {Value(ValueMap{{"id", Value(1)},
                                                 {"dataV", Value("[3,-3,2]")},
                                                 {"dataH", Value("[1]")},
                                                 {"dataA", Value("[]")},
                                                 {"needHit", Value(1)}})}}});
    const Sys::Shake* shake = sys->getShakeById(1);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->dataV, (std::vector<int>{3, -3, 2}));
    EXPECT_EQ(shake->dataH, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(shake->dataA, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(shake->needHit);
}

// The second row has a duration but no effectLayout, which shows that the layout name is read from
// its own key and is empty without it.
TEST(SysBuffs, EffectLayoutHasItsOwnAttribute) {
    SysHandle sys = loadTables({{"sys_buffs.xml",
                                 {Value(ValueMap{{"id", Value(3)}, {"type", Value(2)}, {"val", Value(30)},
                                                 {"duration", Value(5)}, {"effectLayout", Value("buff_shield")}}),
                                  Value(ValueMap{{"id", Value(4)}, {"duration", Value(8)}})}}});
    EXPECT_EQ(sys->getBuffById(3)->effectLayout, "buff_shield");
    EXPECT_EQ(sys->getBuffById(3)->duration, 5);
    EXPECT_EQ(sys->getBuffById(4)->effectLayout, "") << "a duration does not name a layout";
}

// Duplicate ids are handled in two ways. The action table is keyed by id, so the second record 5
// is dropped. The hero table is a list that keeps both rows, and the look-up by id returns the
// earlier one.
TEST(SysTables, KeyedTablesKeepTheFirstRecordOrderedTablesKeepBoth) {
    SysHandle sys = loadTables({
        {"sys_actions.xml", {Value(ValueMap{{"id", Value(5)}, {"startSeg", Value(1)}}),
                             Value(ValueMap{{"id", Value(5)}, {"startSeg", Value(2)}})}},
        {"sys_heros.xml", {Value(ValueMap{{"id", Value(1)}, {"name", Value("first")}}),
                           Value(ValueMap{{"id", Value(1)}, {"name", Value("second")}})}},
    });
    EXPECT_EQ(sys->getActionById(5)->startSeg, 1);
    EXPECT_EQ(sys->getActionList().size(), 1u);
    EXPECT_EQ(sys->getHeroList().size(), 2u);
    EXPECT_EQ(sys->getHeroById(1)->name, "first");
}

// Builds a segment row. The default damage rate and range are 0, so a segment made with two
// arguments counts for nothing in the attack range tests.
ValueMap seg(int id, int next, double atkRate = 0, int range = 0) {
    return ValueMap{{"id", Value(id)}, {"nextActionSeg", Value(next)}, {"atkRate", Value(atkRate)},
                    {"attackRange", Value(range)}};
}
ValueMap action(int id, int start) { return ValueMap{{"id", Value(id)}, {"startSeg", Value(start)}}; }

// The chains are 10, 11, 12 for action 1 and 20, 11, 12 for action 3, so they share a tail.
// Segment 12 points to 77, which does not exist, and action 2 starts at the missing segment 99.
TEST(SysActions, ChainsAreLinkedToTheirSegmentsAndOwner) {
    SysHandle sys = loadTables({
        {"sys_actions.xml", {Value(action(1, 10)), Value(action(2, 99)), Value(action(3, 20))}},
        {"sys_actionsegs.xml", {Value(seg(10, 11)), Value(seg(11, 12, 1.5, 300)), Value(seg(12, 77)),
                                Value(seg(20, 11))}},
    });
    const Sys::Action* first = sys->getActionById(1);
    ASSERT_NE(first->firstSeg, nullptr);
    EXPECT_EQ(first->firstSeg->id, 10);
    EXPECT_EQ(first->firstSeg->nextSeg->id, 11);
    EXPECT_EQ(first->firstSeg->nextSeg->nextSeg->id, 12);
    EXPECT_EQ(sys->getActionSegById(12)->nextSeg, nullptr) << "a missing next segment is null";
    EXPECT_EQ(sys->getActionSegById(12)->nextActionSeg, 77) << "the id stays as read";
    EXPECT_EQ(sys->getActionById(2)->firstSeg, nullptr);
    EXPECT_EQ(sys->getActionSegById(10)->ownerAction, first);
    // A segment has room for one owner. Actions 1 and 3 both reach segment 11, and action 3 is
    // linked after action 1, so it replaces the earlier owner.
    EXPECT_EQ(sys->getActionSegById(11)->ownerAction, sys->getActionById(3)) << "linked last wins";
    // Segment 10 deals no damage, so the walk goes on to segment 11, which has a rate of 1.5 and a
    // range of 300.
    EXPECT_EQ(first->getFirstAttackRange(), 300);
    // An action whose first segment is missing has nothing to walk and answers 0.
    EXPECT_EQ(sys->getActionById(2)->getFirstAttackRange(), 0);
    EXPECT_TRUE(sys->getLoopedActionIds().empty());
}

// A segment counts only when both its damage rate and its range are set. Segment 1 has range alone
// and segment 2 has damage alone, so action 1 takes 300 from segment 3. Action 2 has range without
// damage and gets 0.
TEST(SysActions, FirstAttackRangeNeedsDamageAndReach) {
    SysHandle sys = loadTables({
        {"sys_actions.xml", {Value(action(1, 1)), Value(action(2, 4))}},
        {"sys_actionsegs.xml", {Value(seg(1, 2, 0, 500)), Value(seg(2, 3, 1.5, 0)), Value(seg(3, 0, 1.5, 300)),
                                Value(seg(4, 0, 0, 200))}},
    });
    EXPECT_EQ(sys->getActionById(1)->getFirstAttackRange(), 300);
    EXPECT_EQ(sys->getActionById(2)->getFirstAttackRange(), 0);
}

// Action 1 runs round 10, 11, 12 and action 2 has one segment that follows itself. Finishing at
// all is part of the test, since a walk that only waits for a null next segment would never end.
TEST(SysActions, ALoopedChainLoadsAndEveryWalkStops) {
    std::vector<std::string> lines;
    // Attached before loading, because the lines about loops are written while the chains are
    // linked.
    int sink = engine::addLogSink([&](const std::string& line) { lines.push_back(line); });
    SysHandle sys = loadTables({
        {"sys_actions.xml", {Value(action(1, 10)), Value(action(2, 30))}},
        {"sys_actionsegs.xml", {Value(seg(10, 11)), Value(seg(11, 12)), Value(seg(12, 10)),
                                Value(seg(30, 30))}},
    });
    engine::removeLogSink(sink);
    EXPECT_EQ(sys->getLoopedActionIds(), (std::vector<int>{1, 2}));
    // The links stay as the data wrote them.
    EXPECT_EQ(sys->getActionSegById(12)->nextSeg, sys->getActionSegById(10));
    // The loader reports a loop but does not cut it, so code that follows nextSeg by itself needs
    // its own stop.
    EXPECT_EQ(sys->getActionSegById(30)->nextSeg, sys->getActionSegById(30));
    // No segment here deals damage, so the search finds nothing on the way, has to notice that it
    // has come round, and answers 0.
    EXPECT_EQ(sys->getActionById(1)->getFirstAttackRange(), 0);
    EXPECT_EQ(sys->getActionById(2)->getFirstAttackRange(), 0);
    int loopLines = 0;
    for (const auto& l : lines) loopLines += l.find("loops") != std::string::npos;
    // One line per looped action, however many segments its loop holds.
    EXPECT_EQ(loopLines, 2);
}

}  // namespace

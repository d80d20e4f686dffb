/*
 * Checks the property-list reader and writer at three levels: text to `Value` and back in memory,
 * fixture files found through search paths, and files written to a temporary folder. The in-memory
 * round trip and the file round trip share one sample tree, built from values that are easy to
 * lose on the way. File access goes through the `Files` singleton, so the fixtures undo the paths
 * and fault hooks after each test. Where a file read or write is meant to fail, a log capture
 * keeps the message off stderr and holds it for checking.
 */
#include "engine/io/Plist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Files;
using engine::Value;
using engine::ValueList;
using engine::ValueMap;
namespace plist = engine::plist;

namespace {

// The newlines around the body mean that each wrapped case also has whitespace between the plist
// element and its value, which the parser must skip.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Collects log lines for as long as it is in scope and keeps them off stderr. The destructor turns
// stderr logging on without asking what it was before, so use one capture at a time.
class LogCapture {
public:
    LogCapture() {
        engine::setLogToStderr(false);
        // The sink holds `this`, so the capture has to stay where it was built; the destructor
        // removes the sink before `lines` goes away.
        id_ = engine::addLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        engine::removeLogSink(id_);
        engine::setLogToStderr(true);
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// One row of the parse table. The label becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores.
struct ParseCase {
    const char* label;
    std::string body;
    Value expected;
};

class PlistParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PlistParse, ReadsElementIntoValue) {
    const ParseCase& c = GetParam();
    Value out;
    std::string error;
    ASSERT_TRUE(plist::parse(wrap(c.body), out, &error)) << error;
    // The kind is checked apart from the value, so that an integer 4 cannot pass for the real 4.0
    // on numeric equality.
    EXPECT_EQ(out.getType(), c.expected.getType());
    EXPECT_EQ(out, c.expected);
}

// Besides the plain kinds, the rows pin down the lenient readings. An integer of `7.9` is cut to 7
// and an empty one is 0; a key followed straight by another key is dropped, an unknown element
// goes together with its key, and a repeated key keeps its last value. Whitespace is ignored
// around numbers but kept in strings, where only CR LF becomes a single LF. Dates and data come
// through as their text.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistParse,
    ::testing::Values(
        ParseCase{"integer", "<integer>42</integer>", Value(42)},
        ParseCase{"integerNegative", "<integer>-17</integer>", Value(-17)},
        ParseCase{"integerPlus", "<integer>+5</integer>", Value(5)},
        ParseCase{"integerPadded", "<integer>\n  12\n</integer>", Value(12)},
        ParseCase{"integerBeyond32Bits", "<integer>123456789012345</integer>", Value(123456789012345LL)},
        ParseCase{"integerWithFraction", "<integer>7.9</integer>", Value(7)},
        ParseCase{"integerEmpty", "<integer/>", Value(0)},
        ParseCase{"real", "<real>3.25</real>", Value(3.25)},
        ParseCase{"realExponent", "<real>-1.5e-3</real>", Value(-0.0015)},
        ParseCase{"realWhole", "<real>4</real>", Value(4.0)},
        ParseCase{"true", "<true/>", Value(true)},
        ParseCase{"false", "<false/>", Value(false)},
        ParseCase{"string", "<string>hello</string>", Value("hello")},
        ParseCase{"stringEmpty", "<string></string>", Value("")},
        ParseCase{"stringSelfClosing", "<string/>", Value("")},
        ParseCase{"stringWhitespaceKept", "<string>  </string>", Value("  ")},
        ParseCase{"stringEdgesKept", "<string>\n a b \n</string>", Value("\n a b \n")},
        ParseCase{"stringEntities", "<string>a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &#65;&#x42;</string>",
                  Value("a <b> & \"c\" 'd' AB")},
        ParseCase{"stringCdata", "<string><![CDATA[<raw> & text]]></string>", Value("<raw> & text")},
        ParseCase{"stringUtf8", "<string>雷鸟 – ünïcødé</string>", Value("雷鸟 – ünïcødé")},
        ParseCase{"stringCrLfNormalised", "<string>a\r\nb</string>", Value("a\nb")},
        ParseCase{"dateAsText", "<date>2020-01-02T03:04:05Z</date>", Value("2020-01-02T03:04:05Z")},
        ParseCase{"dataAsText", "<data>AAEC</data>", Value("AAEC")},
        ParseCase{"emptyDict", "<dict/>", Value(ValueMap{})},
        ParseCase{"emptyDictOpenClose", "<dict>\n</dict>", Value(ValueMap{})},
        ParseCase{"emptyArray", "<array></array>", Value(ValueList{})},
        ParseCase{"dict", "<dict><key>b</key><integer>2</integer><key>a</key><string>x</string></dict>",
                  Value(ValueMap{{"a", Value("x")}, {"b", Value(2)}})},
        ParseCase{"dictRepeatedKeyKeepsLast", "<dict><key>k</key><integer>1</integer><key>k</key><integer>2</integer></dict>",
                  Value(ValueMap{{"k", Value(2)}})},
        ParseCase{"dictKeyWithoutValueDropped", "<dict><key>lost</key><key>kept</key><true/></dict>",
                  Value(ValueMap{{"kept", Value(true)}})},
        ParseCase{"dictUnknownValueSkipped", "<dict><key>u</key><weird/><key>n</key><integer>1</integer></dict>",
                  Value(ValueMap{{"n", Value(1)}})},
        ParseCase{"dictEscapedKey", "<dict><key>a&amp;b</key><integer>1</integer></dict>",
                  Value(ValueMap{{"a&b", Value(1)}})},
        ParseCase{"arrayMixed", "<array>\n\t<integer>1</integer>\n\t<!-- note -->\n\t<string>two</string>\n\t<false/>\n</array>",
                  Value(ValueList{Value(1), Value("two"), Value(false)})},
        ParseCase{"nested",
                  "<dict><key>heros</key><array><dict><key>id</key><integer>3</integer></dict></array>"
                  "<key>m</key><dict><key>1</key><array/></dict></dict>",
                  Value(ValueMap{{"heros", Value(ValueList{Value(ValueMap{{"id", Value(3)}})})},
                                 {"m", Value(ValueMap{{"1", Value(ValueList{})}})}})}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

TEST(PlistParseRoot, AcceptsBareRootWithoutPlistElement) {
    Value out;
    ASSERT_TRUE(plist::parse("<dict><key>a</key><integer>1</integer></dict>", out));
    EXPECT_EQ(out.get("a").asInt(), 1);
}

TEST(PlistParseRoot, RejectsBrokenText) {
    const char* broken[] = {
        "",
        "   ",
        "not xml",
        "<plist><dict><key>a</key><integer>1</integer>",          // truncated
        "<plist><dict><key>a</key><integer>1</string></dict></plist>",  // mismatched
        "<plist></plist>",                                          // no value
        "<plist><bogus/></plist>",                                  // unknown root
    };
    for (const char* text : broken) {
        // Starts as 5, so the null check below shows that a failed parse clears the output instead
        // of leaving the old value in it.
        Value out(5);
        std::string error;
        EXPECT_FALSE(plist::parse(text, out, &error)) << text;
        EXPECT_TRUE(out.isNull()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The deep text is well formed, so only a depth limit can reject it; without one, a recursive
// reader could run out of stack. The limit has to lie above the 50 arrays of the second half, plus
// the plist element around them.
TEST(PlistParseRoot, ExcessiveNestingFailsInsteadOfOverflowing) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    for (int i = 0; i < 100000; ++i) deep += "</array>";
    Value out;
    EXPECT_FALSE(plist::parse(wrap(deep), out));

    std::string fine;
    for (int i = 0; i < 50; ++i) fine += "<array>";
    for (int i = 0; i < 50; ++i) fine += "</array>";
    EXPECT_TRUE(plist::parse(wrap(fine), out));
}

// Each entry is a way for a round trip to go wrong. `1LL << 40` does not fit 32 bits, 0.1 and 1/3
// need enough digits to come back as the same double, and 2.0 must not return as an integer. The
// CR LF has to be written escaped, because an XML reader turns a raw one into LF. Markup in a key,
// padded text and empty containers must survive as well. The root has to stay a map, since the
// file test takes it with `asMap()`.
Value sampleTree() {
    ValueMap inner{{"level", Value(3)}, {"name", Value("Ünïcødé 雷鸟 🚀")}};
    ValueMap byId{{"1", Value(ValueList{Value(10), Value(11)})}, {"25", Value(ValueList{})}, {"3", Value(ValueMap{})}};
    return Value(ValueMap{
        {"version", Value(1)},
        {"big", Value(1LL << 40)},
        {"negative", Value(-12)},
        {"ratio", Value(0.1)},
        {"third", Value(1.0 / 3.0)},
        {"tiny", Value(-2.5e-300)},
        {"whole", Value(2.0)},
        {"on", Value(true)},
        {"off", Value(false)},
        {"escaped", Value("a < b && c > d \"q\" 'a'\r\nline\ttab")},
        {"spaces", Value("  padded  ")},
        {"empty", Value("")},
        {"emptyList", Value(ValueList{})},
        {"emptyMap", Value(ValueMap{})},
        {"key with <markup> & space", Value(7)},
        {"hero", Value(inner)},
        {"warpatternNodeId", Value(byId)},
        {"rows", Value(ValueList{Value(ValueList{Value(0), Value(0)}), Value(inner), Value("x")})},
    });
}

TEST(PlistRoundTrip, SerializedTreeReadsBackEqual) {
    Value tree = sampleTree();
    std::string text = plist::serialize(tree);
    Value back;
    std::string error;
    ASSERT_TRUE(plist::parse(text, back, &error)) << error << "\n" << text;
    EXPECT_EQ(back, tree) << text;
    // Kinds survive too, not only numeric equality.
    EXPECT_EQ(back.get("whole").getType(), Value::Type::Float);
    EXPECT_EQ(back.get("version").getType(), Value::Type::Int);
    // These comparisons are exact on purpose: a double written with too few digits would come back
    // close, but not equal.
    EXPECT_EQ(back.get("big").asInt64(), 1LL << 40);
    EXPECT_EQ(back.get("ratio").asDouble(), 0.1);
    EXPECT_EQ(back.get("third").asDouble(), 1.0 / 3.0);
}

TEST(PlistRoundTrip, ListAndScalarRoots) {
    // In memory a root may be a list or a scalar; it is `readMap` and `readList` that insist on
    // one kind.
    for (const Value& root : {Value(ValueList{Value(1), Value("a"), Value(ValueMap{{"k", Value(false)}})}),
                              Value(ValueList{}), Value("only text"), Value(9)}) {
        Value back;
        ASSERT_TRUE(plist::parse(plist::serialize(root), back));
        EXPECT_EQ(back, root);
    }
}

TEST(PlistSerialize, WritesTheExpectedElements) {
    std::string text = plist::serialize(Value(ValueMap{
        {"b", Value(2)}, {"a", Value(1.5)}, {"c", Value(true)}, {"d", Value("x&y")}, {"n", Value()}}));
    EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos);
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);
    EXPECT_NE(text.find("<integer>2</integer>"), std::string::npos);
    EXPECT_NE(text.find("<real>1.5</real>"), std::string::npos);
    EXPECT_NE(text.find("<true/>"), std::string::npos);
    EXPECT_NE(text.find("<string>x&amp;y</string>"), std::string::npos);
    EXPECT_EQ(text.find("<key>n</key>"), std::string::npos);  // null entries are left out
    // `b` is listed before `a` in the map above, so the order in the text follows the keys and not
    // the listing.
    EXPECT_LT(text.find("<key>a</key>"), text.find("<key>b</key>"));
    EXPECT_LT(text.find("<key>b</key>"), text.find("<key>c</key>"));
}

class PlistFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Search paths are global, so any left over are dropped first; otherwise a file of the
        // same name elsewhere could be found instead.
        Files::instance().clearSearchPaths();
        Files::instance().setResourceRoot(BW_TEST_FIXTURES);
        // With the root at the fixtures folder, `table.xml` now resolves to `plist/table.xml`
        // beneath it.
        Files::instance().addSearchPath("plist");
    }
    void TearDown() override {
        Files::instance().clearSearchPaths();
        Files::instance().setResourceRoot("");
        Files::instance().setFaultHook(nullptr);
    }
};

TEST_F(PlistFiles, ReadsDataTableThroughSearchPaths) {
    LogCapture log;
    ValueList rows = plist::readList("table.xml");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].get("id").asInt(), 101);
    EXPECT_EQ(rows[0].get("name").asString(), "Falcon & Co");
    EXPECT_FLOAT_EQ(rows[0].get("speed").asFloat(), 2.5f);
    EXPECT_EQ(rows[0].get("hp").asInt(), 40);  // text read as a number
    EXPECT_TRUE(rows[0].get("boss").asBool());
    EXPECT_EQ(rows[1].get("id").asInt(), 102);  // real truncated
    EXPECT_EQ(rows[1].get("name").asString(), "雷鸟");
    EXPECT_FALSE(rows[1].get("boss").asBool());
    EXPECT_EQ(rows[1].get("speed").asFloat(), 0.0f);  // missing key
    // Reading text as a number, cutting a real to an integer and asking for a missing key are
    // ordinary conversions, so none of them may log.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PlistFiles, ReadsRootDictionary) {
    ValueMap map = plist::readMap("settings.plist");
    EXPECT_EQ(map["title"].asString(), "Blaze");
    // This is 2 to the power 33, which a 32-bit read could not hold.
    EXPECT_EQ(map["big"].asInt64(), 8589934592LL);
    EXPECT_EQ(map["levels"].asList().size(), 2u);
    // Also by absolute path.
    EXPECT_EQ(plist::readMap(std::string(BW_TEST_FIXTURES) + "/plist/settings.plist").size(), 3u);
}

// A file and the reader to try on it. The same file may appear twice, once for each reader.
struct BadFileCase {
    const char* name;
    bool asMap;
};

// Takes the paths from `PlistFiles` and adds only the parameter interface, because `TestWithParam`
// would bring in a second `Test` base.
class PlistBadFiles : public PlistFiles, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PlistBadFiles, ReadAsEmptyWithOneLogLineNamingTheFile) {
    const BadFileCase& c = GetParam();
    LogCapture log;
    // The two readers return different types, so only the size is kept; both report failure as an
    // empty container.
    size_t size = c.asMap ? plist::readMap(c.name).size() : plist::readList(c.name).size();
    EXPECT_EQ(size, 0u);
    // Exactly one line: a failure must be neither silent nor reported again by a second layer.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.name), std::string::npos) << log.lines[0];
}

// `table.xml` and `settings.plist` are sound files read with the wrong reader: a list asked for as
// a map and a map asked for as a list count as failures too. The scalar root fails both ways.
INSTANTIATE_TEST_SUITE_P(
    Files, PlistBadFiles,
    ::testing::Values(BadFileCase{"missing.xml", true}, BadFileCase{"missing.xml", false},
                      BadFileCase{"truncated.xml", true}, BadFileCase{"garbage.xml", true},
                      BadFileCase{"garbage.xml", false}, BadFileCase{"empty.xml", true},
                      BadFileCase{"empty.xml", false}, BadFileCase{"empty_plist.xml", true},
                      BadFileCase{"mismatched.xml", true}, BadFileCase{"scalar_root.xml", true},
                      BadFileCase{"scalar_root.xml", false}, BadFileCase{"table.xml", true},
                      BadFileCase{"settings.plist", false}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) {
        // GoogleTest allows only letters, digits and underscores here, so `settings.plist` read as
        // a list becomes `settings_plist_list`. The suffix keeps the two cases of one file apart.
        std::string n = info.param.name;
        for (char& ch : n) {
            // The cast matters because `isalnum` is undefined for a negative `char`.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n + (info.param.asMap ? "_map" : "_list");
    });

class PlistWrite : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = bwtest::makeTempFolder("bw_plist_");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        // Clears the hook even when a test stopped before doing so itself, since it would stay
        // active in the singleton.
        Files::instance().setFaultHook(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// Sends the whole sample tree through a real file. The path comes from the temporary folder, so
// the search paths of the other fixture are not needed.
TEST_F(PlistWrite, WriteMapThenReadMap) {
    std::string path = (dir_ / "user.xml").string();
    ValueMap profile = sampleTree().asMap();
    ASSERT_TRUE(plist::writeMap(profile, path));
    EXPECT_EQ(Value(plist::readMap(path)), Value(profile));
}

TEST_F(PlistWrite, FailedWriteKeepsPreviousFile) {
    std::string path = (dir_ / "user.xml").string();
    ASSERT_TRUE(plist::writeMap(ValueMap{{"version", Value(1)}}, path));
    LogCapture log;
    // Only the flush to disk fails, at a point where the new content must not yet have replaced
    // the old. The write has to return false, and version 1 must still be readable.
    Files::instance().setFaultHook([](Files::Op op, const std::string&) { return op == Files::Op::Fsync; });
    EXPECT_FALSE(plist::writeMap(ValueMap{{"version", Value(2)}}, path));
    Files::instance().setFaultHook(nullptr);
    EXPECT_EQ(plist::readMap(path)["version"].asInt(), 1);
}

}  // namespace

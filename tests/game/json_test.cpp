// The JSON wrapper on valid, invalid and wrong-typed input, and the developer file that
// overrides the tunables.

#include "common/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "common/SysDef.h"
#include "game/GameTestSupport.h"

namespace {

TEST(JsonTest, TypesOfParsedValues) {
    struct Case {
        std::string text;
        JsonValue::Type type;
    };
    // NONE stands for a literal null as well as for text that does not parse, so the type alone
    // cannot tell the two apart. Parsing is strict: single quotes, a trailing comma, nan or a
    // second value after the first reject the whole text, while surrounding spaces are accepted.
    const std::vector<Case> cases = {
        {"true", JsonValue::BOOL},    {"false", JsonValue::BOOL},     {"{}", JsonValue::OBJECT},
        {"[]", JsonValue::ARRAY},     {"\"x\"", JsonValue::STRING},   {"-3.5e2", JsonValue::NUMBER},
        {"null", JsonValue::NONE},    {"", JsonValue::NONE},          {"[1,", JsonValue::NONE},
        {"{'a':1}", JsonValue::NONE}, {"[1,]", JsonValue::NONE},      {"nan", JsonValue::NONE},
        {"1 2", JsonValue::NONE},     {"  [ 1 ] ", JsonValue::ARRAY},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonParser::parse(c.text).getType(), c.type) << c.text;
}

TEST(JsonTest, ArraysIndexAndIterate) {
    JsonValue root = JsonParser::parse("[3,5]");
    ASSERT_EQ(root.getType(), JsonValue::ARRAY);
    EXPECT_EQ(root.size(), 2u);
    EXPECT_EQ(root[0].asInt(), 3);
    EXPECT_EQ(root[1].asInt(), 5);
    // An index past the end, a negative index and a string key on an array all give a NONE value
    // instead of failing.
    EXPECT_EQ(root[2].getType(), JsonValue::NONE);
    EXPECT_EQ(root[-1].getType(), JsonValue::NONE);
    EXPECT_EQ(root["x"].getType(), JsonValue::NONE);
    std::vector<int> walked;
    for (JsonValue v : root) walked.push_back(v.asInt());
    EXPECT_EQ(walked, (std::vector<int>{3, 5}));
    int none = 0;
    // Iteration covers array elements. An object behaves like an empty range, so the loop body
    // must not run even though there is a member.
    for (JsonValue v : JsonParser::parse("{\"a\":1}")) {
        (void)v;
        ++none;
    }
    EXPECT_EQ(none, 0);
}

TEST(JsonTest, ObjectMembersAndNesting) {
    JsonValue root = JsonParser::parse(R"({"code":0,"uid":"u42","list":[{"n":7}],"flag":true})");
    ASSERT_EQ(root.getType(), JsonValue::OBJECT);
    EXPECT_EQ(root["code"].getType(), JsonValue::NUMBER);
    EXPECT_EQ(root["code"].asInt(), 0);
    EXPECT_EQ(root["uid"].asString(), "u42");
    EXPECT_EQ(root["list"][0]["n"].asInt(), 7);
    EXPECT_TRUE(root["flag"].asBool());
    EXPECT_EQ(root["missing"].getType(), JsonValue::NONE);
    // A NONE value can itself be indexed and gives NONE again, so a deep lookup needs no check at
    // every level.
    EXPECT_EQ(root["missing"]["deeper"][3].getType(), JsonValue::NONE);
    EXPECT_EQ(root[0].getType(), JsonValue::NONE);
    EXPECT_EQ(root["uid"]["x"].getType(), JsonValue::NONE);
}

TEST(JsonTest, ReadersOnEveryKindOfValue) {
    JsonValue root = JsonParser::parse(
        R"([1, 0.25, -7.9, 1e300, -1e300, 4294967295, 9007199254740993, "12", true, false, null, [], {}])");
    struct Case {
        int index;
        bool b;
        int i;
        float f;
        std::string s;
    };
    // Readers do not convert between kinds: the number 1 is not true, the string "12" reads as 0,
    // and a number reads as an empty string. A mismatch gives false, 0 or the empty string.
    const std::vector<Case> cases = {
        {0, false, 1, 1.0f, ""},
        {1, false, 0, 0.25f, ""},
        {2, false, -7, -7.9f, ""},             // truncated toward zero
        {3, false, INT32_MAX, HUGE_VALF, ""},  // saturated, not undefined
        {4, false, INT32_MIN, -HUGE_VALF, ""},
        {5, false, INT32_MAX, 4294967295.0f, ""},
        {6, false, INT32_MAX, 9007199254740993.0f, ""},
        {7, false, 0, 0.0f, "12"},  // a string is not a number
        {8, true, 0, 0.0f, ""},
        {9, false, 0, 0.0f, ""},
        {10, false, 0, 0.0f, ""},
        {11, false, 0, 0.0f, ""},
        {12, false, 0, 0.0f, ""},
        {13, false, 0, 0.0f, ""},  // past the end
    };
    for (const Case& c : cases) {
        JsonValue v = root[c.index];
        EXPECT_EQ(v.asBool(), c.b) << c.index;
        EXPECT_EQ(v.asInt(), c.i) << c.index;
        EXPECT_FLOAT_EQ(v.asFloat(), c.f) << c.index;
        EXPECT_EQ(v.asString(), c.s) << c.index;
    }
}

TEST(JsonTest, ValuesKeepTheirDocumentAlive) {
    JsonValue inner;
    {
        JsonValue root = JsonParser::parse(R"({"a":{"b":["kept"]}})");
        // The root is gone after this block, so the inner value must share ownership of the parsed
        // document, or the read below would touch freed memory.
        inner = root["a"]["b"];
    }
    EXPECT_EQ(inner[0].asString(), "kept");
    // The parsed value is a temporary that ends with this statement, so the iterator has to keep
    // the document alive too.
    JsonValue::Iterator it = JsonParser::parse("[9]").begin();
    EXPECT_EQ((*it).asInt(), 9);
}

TEST(JsonTest, StringsWithEscapesAndZeroBytes) {
    // In a raw string the C++ compiler leaves the escapes alone, so it is the parser that decodes
    // them.
    JsonValue v = JsonParser::parse(R"(["a\u0000b", "\u00e9\n"])");
    // The length is given explicitly because building the string from the literal alone would stop
    // at the zero byte and leave just "a". The é in the second element comes out as two UTF-8
    // bytes.
    EXPECT_EQ(v[0].asString(), std::string("a\0b", 3));
    EXPECT_EQ(v[1].asString(), "\xc3\xa9\n");
}

// The tunables are static and outlive a test, so they are reset both before and after. The base
// fixture is set up first and torn down last, which keeps its writable directory available
// throughout.
class DebugFileTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SysDef::resetToDefaults();
    }
    void TearDown() override {
        SysDef::resetToDefaults();
        GameTest::TearDown();
    }
    void writeFile(const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends,
        // before loadDebugData reads it. A second call replaces the earlier text. The directory
        // string must end in a separator, as none is added here.
        std::ofstream(writable_.str() + "debug_cfg.json") << text;
    }
    // These numbers repeat the defaults of SysDef, so a change to a default has to be made here as
    // well.
    static void expectDefaults() {
        EXPECT_EQ(SysDef::skillMaxLevel, 60);
        EXPECT_FLOAT_EQ(SysDef::shakeInterval, 0.02f);
        EXPECT_FALSE(SysDef::skipNewbieGuide);
        EXPECT_EQ(SysDef::startScene, 1);
        EXPECT_TRUE(SysDef::defaultPlayBgMusic);
        EXPECT_TRUE(SysDef::defaultPlaySound);
    }
};

TEST_F(DebugFileTest, NoFileOrUnusableFileChangesNothing) {
    SysDef::loadDebugData();
    expectDefaults();
    // The unfinished object names a scene before it breaks off, and that value must not be
    // applied: a file takes effect only if it parses as a whole.
    for (const char* text : {"", "[1,2]", "\"startScene\"", "{\"startScene\": 4", "null", "{}"}) {
        SCOPED_TRACE(text);
        writeFile(text);
        SysDef::loadDebugData();
        expectDefaults();
    }
}

TEST_F(DebugFileTest, EachKeyAppliesOnlyWithItsType) {
    // Every value differs from its default, so a key that was skipped by mistake would show.
    writeFile(R"({"startScene": 3, "defaultPlayBgMusic": false, "defaultPlaySound": false,
                  "shakeInterval": 0.05, "skipNewbieGuide": true, "skillMaxLevel": 99})");
    SysDef::loadDebugData();
    EXPECT_EQ(SysDef::startScene, 3);
    EXPECT_FALSE(SysDef::defaultPlayBgMusic);
    EXPECT_FALSE(SysDef::defaultPlaySound);
    EXPECT_FLOAT_EQ(SysDef::shakeInterval, 0.05f);
    EXPECT_TRUE(SysDef::skipNewbieGuide);
    EXPECT_EQ(SysDef::skillMaxLevel, 60);  // not a key of the file

    // Without this reset the values from the first file would remain, and expectDefaults would
    // fail even if the second file were rightly ignored.
    SysDef::resetToDefaults();
    writeFile(R"({"startScene": "3", "defaultPlayBgMusic": 0, "defaultPlaySound": "false",
                  "shakeInterval": "0.5", "skipNewbieGuide": 1})");
    SysDef::loadDebugData();
    expectDefaults();

    // A fraction is cut down for an integer setting, 2.9 to 2, and a whole number is accepted
    // where a float is expected.
    writeFile(R"({"startScene": 2.9, "shakeInterval": 1})");
    SysDef::loadDebugData();
    EXPECT_EQ(SysDef::startScene, 2);
    EXPECT_FLOAT_EQ(SysDef::shakeInterval, 1.0f);
}

}  // namespace

// Texts nested far deeper than any real file: every JSON reader refuses them before parsing,
// with one log line, and the nesting count ignores brackets inside strings.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/Json.h"
#include "common/SysDef.h"
#include "data/SysUpdate.h"
#include "engine/base/JsonDepth.h"
#include "engine/io/Plist.h"
#include "engine/layout/LayoutCache.h"
#include "engine/layout/LayoutData.h"
#include "game/GameTestSupport.h"

namespace {

// Far past the 256-level limit, so a reader that recursed once per level before checking the depth
// would risk exhausting the stack.
constexpr std::size_t kMillion = 1000000;

// Two levels give [[]]: all the opening brackets first, then as many closing ones, so the result
// is valid JSON as well as deep.
std::string nestedArrays(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// Two levels give {"a":{"a":1}}. A level costs six characters, five to open and one to close, and
// the 1 in the middle adds one more, so reserving seven per level avoids regrowth.
std::string nestedObjects(std::size_t levels) {
    std::string text;
    text.reserve(levels * 7);
    for (std::size_t i = 0; i < levels; ++i) text += "{\"a\":";
    text += "1";
    text.append(levels, '}');
    return text;
}

// A layout whose root node carries `deep` in a key of its own.
std::string layoutCarrying(const std::string& deep) {
    // The outer object and the root node add two levels of their own around the deep text, which
    // must itself be valid JSON.
    return "{\"root\":{\"kind\":\"node\",\"deep\":" + deep + "}}";
}

TEST(JsonNestingDepth, CountsBracketsOutsideStrings) {
    // The later rows cover string handling and stray closers. An escaped quote does not end a
    // string, while an escaped backslash leaves the next quote free to end it, so [2] in that row
    // counts as level two. Unmatched closing brackets do not push the count below zero: after four
    // of them, one opening bracket still gives 1.
    const struct {
        const char* text;
        std::size_t depth;
    } cases[] = {
        {"", 0},
        {"17", 0},
        {"[]", 1},
        {"[{}, [[]], {\"a\": [1]}]", 3},
        {"[\"[[[{{{\"]", 1},
        {"[\"a \\\" [[[ \\\\\", [2]]", 2},
        {"\"\\\"[\"", 0},
        {"]]]][", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::jsonNestingDepth(c.text), c.depth);
    }
    // Exactly at the default limit the true depth comes back. Past a limit the result is that
    // limit plus one, so ten levels against a limit of 4 read as 5.
    EXPECT_EQ(engine::jsonNestingDepth(nestedArrays(256)), 256u);
    EXPECT_EQ(engine::jsonNestingDepth(nestedArrays(kMillion)), 257u);  // stops past the limit
    EXPECT_EQ(engine::jsonNestingDepth(nestedArrays(10), 4), 5u);
}

TEST(JsonNestingDepth, TheWrapperReadsTheDeepestAllowedText) {
    JsonValue v = JsonParser::parse(nestedArrays(256));
    ASSERT_EQ(v.getType(), JsonValue::ARRAY);
    // 255 steps down from the outermost of 256 arrays reach the innermost one, which is empty. One
    // level more and the parse yields NONE.
    for (int i = 0; i < 255; ++i) v = v[0];
    EXPECT_EQ(v.getType(), JsonValue::ARRAY);
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(JsonParser::parse(nestedArrays(257)).getType(), JsonValue::NONE);
}

class DeepJsonTest : public gametest::GameTest {
  public:
    // Public because the reader lambdas call it through a DeepJsonTest reference, and a test class
    // derived from the fixture cannot reach a protected member that way. The temporary stream
    // closes at the end of the statement, so the text is on disk before a reader opens the file.
    void writeContent(const std::string& name, const std::string& text) {
        std::ofstream(content_.str() + name, std::ios::binary | std::ios::trunc) << text;
    }
    void writeWritable(const std::string& name, const std::string& text) {
        std::ofstream(writable_.str() + name, std::ios::binary | std::ios::trunc) << text;
    }

  protected:
    // The settings, the update list and the layout cache outlive a single test, so they are reset
    // on both sides of it.
    void SetUp() override {
        GameTest::SetUp();
        engine::setLogToStderr(false);
        SysDef::resetToDefaults();
        SysUpdate::reset();
        engine::LayoutCache::instance().clear();
    }
    void TearDown() override {
        engine::setLogToStderr(true);
        SysDef::resetToDefaults();
        SysUpdate::reset();
        engine::LayoutCache::instance().clear();
        GameTest::TearDown();
    }
    int linesWith(const std::string& part) const {
        int n = 0;
        // The comparison adds 1 for a matching line and 0 otherwise, so a line holding the part
        // twice still counts once.
        for (const std::string& line : logLines_) n += line.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(DeepJsonTest, EveryReaderRefusesAMillionLevelsWithOneLine) {
    const struct {
        const char* reader;
        const char* logPart;
        // Reads `text`; true when the reader refused it and nothing it feeds changed.
        std::function<bool(DeepJsonTest&, const std::string&)> refuses;
    } readers[] = {
        {"JSON wrapper", "JSON: text nested deeper than 256 levels",
         [](DeepJsonTest&, const std::string& text) {
             return JsonParser::parse(text).getType() == JsonValue::NONE;
         }},
        {"layout parser", "Layout \"deep.csb\": nested deeper than 256 levels",
         [](DeepJsonTest&, const std::string& text) {
             return engine::parseLayoutFile(layoutCarrying(text), "deep.csb", 0) == nullptr;
         }},
        {"layout file", "nested deeper than 256 levels",
         [](DeepJsonTest& t, const std::string& text) {
             t.writeContent("deep.csb", layoutCarrying(text));
             return engine::LayoutCache::instance().load("deep.csb") == nullptr;
         }},
        {"update list",
         "SysUpdate: the update list is not a JSON array (nested deeper than 256 levels)",
         [](DeepJsonTest&, const std::string& text) {
             // A false return alone is not enough: the list must also still be empty, as SetUp
             // left it.
             return !SysUpdate::takeUpdateList(text) && SysUpdate::updateList.empty();
         }},
        {"debug_cfg.json", "debug_cfg.json ignored: nested deeper than 256 levels",
         [](DeepJsonTest& t, const std::string& text) {
             // The file sets a key before the deep part: nothing of it may apply.
             t.writeWritable("debug_cfg.json", "{\"startScene\": 4, \"x\": " + text + "}");
             SysDef::loadDebugData();
             // 1 is the value from the defaults restored in SetUp; reading 4 here would mean that
             // the file was partly applied.
             return SysDef::startScene == 1;
         }},
    };
    for (const auto& r : readers) {
        for (const std::string& text : {nestedArrays(kMillion), nestedObjects(kMillion)}) {
            SCOPED_TRACE(std::string(r.reader) + (text[0] == '[' ? ", arrays" : ", objects"));
            // Emptied for each text, so the counts below belong to one reader and one shape of
            // nesting.
            logLines_.clear();
            EXPECT_TRUE(r.refuses(*this, text));
            // Together with the next check this pins the log exactly: one line in total, and that
            // line is the expected one.
            EXPECT_EQ(logLines_.size(), 1u);
            EXPECT_EQ(linesWith(r.logPart), 1) << (logLines_.empty() ? "" : logLines_.front());
        }
    }
}

TEST_F(DeepJsonTest, ThePropertyListReaderKeepsItsOwnLimit) {
    for (const char* tag : {"array", "dict"}) {
        SCOPED_TRACE(tag);
        std::string text = "<plist>";
        const std::string open =
            std::string("<") + tag + ">" + (tag[0] == 'd' ? "<key>k</key>" : "");
        // A dict needs a key before its nested value, so its opening piece carries one; an array
        // nests directly.
        for (std::size_t i = 0; i < kMillion; ++i) text += open;
        for (std::size_t i = 0; i < kMillion; ++i) text += std::string("</") + tag + ">";
        text += "</plist>";
        writeWritable("deep.plist", text);
        logLines_.clear();
        // The refusal shows as an empty map, and the log line has a wording of its own, with no
        // level count in it.
        EXPECT_TRUE(engine::plist::readMap(writable_.str() + "deep.plist").empty());
        EXPECT_EQ(logLines_.size(), 1u);
        EXPECT_EQ(linesWith("nesting too deep"), 1);
    }
}

}  // namespace

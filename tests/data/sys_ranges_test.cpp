// The tables' value ranges: the shipped tables lie inside them (so clamping never changes shipped
// play), every numeric field the shipped tables use has one, and the loader clamps what lies
// outside with one line per table and field.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "data/Sys.h"
#include "data/SysLoader.h"
#include "data/SysRanges.h"
#include "engine/base/Log.h"
#include "engine/io/Plist.h"

namespace {

using namespace datatest;

engine::ValueList shippedTable(const std::string& name) {
    return engine::plist::readList(std::string(BW_CONTENT_DIR) + "/data/" + name, engine::plist::Lookup::ExactPath);
}

// Returns null when the table has no range for the field, which the test below reports as a
// numeric field left uncovered.
const sysdata::FieldRange* rangeOf(const std::string& file, const std::string& field) {
    for (const sysdata::FieldRange& range : sysdata::fieldRanges(file))
        if (field == range.field) return &range;
    return nullptr;
}

TEST(SysRangesTest, ShippedTablesLieInsideRangesThatCoverEveryNumericFieldAndHoldZero) {
    for (const std::string& name : sysdata::dataFileNames()) {
        SCOPED_TRACE(name);
        const engine::ValueList rows = shippedTable(name);
        // An empty table would pass the loops below without a single check, so it ends the test
        // here.
        ASSERT_FALSE(rows.empty());
        for (const engine::Value& row : rows) {
            for (const auto& [field, value] : row.asMap()) {
                if (!value.isNumber()) continue;
                EXPECT_NE(rangeOf(name, field), nullptr) << field << " has no range";
            }
        }
        for (const sysdata::OutOfRange& bad : sysdata::findOutOfRange(name, rows))
            ADD_FAILURE() << bad.field << " " << bad.value << " in row " << bad.row;
        // A range must hold 0, its ends included: 0..100 passes, while 1..100 would fail.
        for (const sysdata::FieldRange& range : sysdata::fieldRanges(name))
            EXPECT_TRUE(range.low <= 0 && range.high >= 0) << range.field;
    }
}

struct ClampCase {
    const char* what;
    Value given;
    Value expected;
};

TEST(SysRangesTest, OutOfRangeValuesAreClampedKeepingTheirKind) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // hpBase has the range 0..1000000000. Integers and reals keep their kind when clamped, whereas
    // the text "1e12" comes back as the real number 1e9. Text that is no number stays as it is,
    // and NaN becomes 0.
    const ClampCase cases[] = {
        {"an integer above", Value(2147483600), Value(1000000000LL)},
        {"an integer below", Value(-5), Value(0LL)},
        {"a real above", Value(1e300), Value(1e9)},
        {"not a number", Value(nan), Value(0.0)},
        {"text above", Value("1e12"), Value(1e9)},
        {"in range", Value(1100), Value(1100)},
        {"text that is no number", Value("lots"), Value("lots")},
    };
    // Keeps the expected clamp messages out of the test output. The checks before the switch back
    // are EXPECT, which go on after a failure, so it is still reached.
    engine::setLogToStderr(false);
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.what);
        ValueList rows{Value(ValueMap{{"id", Value(1)}, {"hpBase", c.given}})};
        sysdata::clampToRanges("sys_heros.xml", rows);
        const Value& got = rows[0].asMap().at("hpBase");
        // The kind is compared apart from the text, since two values of different kinds can read
        // the same as strings.
        EXPECT_EQ(got.getType(), c.expected.getType());
        EXPECT_EQ(got.asString(), c.expected.asString());
    }
    engine::setLogToStderr(true);
}

TEST(SysRangesTest, TheLoaderLogsOneLinePerTableAndFieldNamingTheFirstRow) {
    std::vector<std::string> lines;
    engine::setLogToStderr(false);
    // The sink holds a reference to `lines`, so it has to be removed before the vector goes out of
    // scope.
    const int sink = engine::addLogSink([&lines](const std::string& line) { lines.push_back(line); });
    SysHandle sys = loadTables({
        {"sys_heros.xml",
         {Value(ValueMap{{"id", Value(1)}, {"hpBase", Value(100)}}),
          Value(ValueMap{{"id", Value(2)}, {"hpBase", Value(2147483600)}, {"rateCRI", Value(500)}}),
          Value(ValueMap{{"id", Value(3)}, {"hpBase", Value(-7)}})}},
        {"sys_teams.xml", {Value(ValueMap{{"id", Value(9)}, {"cnt", Value(2147483647)}, {"span", Value(-1)}})}},
    });
    engine::removeLogSink(sink);
    engine::setLogToStderr(true);

    EXPECT_EQ(sys->getHeroById(1)->hpBase, 100);
    EXPECT_EQ(sys->getHeroById(2)->hpBase, 1000000000);
    EXPECT_EQ(sys->getHeroById(2)->rateCRI, 100);
    // The value -7 lies below the range and is raised to its lower end, 0, while row 2 above was
    // cut to the upper end.
    EXPECT_EQ(sys->getHeroById(3)->hpBase, 0);
    ASSERT_EQ(sys->getSpawnList().size(), 1u);
    EXPECT_EQ(sys->getSpawnList()[0]->cnt, 1000.0f);
    EXPECT_EQ(sys->getSpawnList()[0]->span, 0.0f);
    // hpBase is out of range in rows 2 and 3, yet it gives one line: this names the value and id
    // of the first such row and counts both. The good value 100 in row 1 is not counted.
    const std::vector<std::string> expected = {
        "Sys: sys_heros.xml hpBase 2147483600 (id 2) is outside 0..1000000000; clamped in 2 row(s)",
        "Sys: sys_heros.xml rateCRI 500 (id 2) is outside 0..100; clamped in 1 row(s)",
        "Sys: sys_teams.xml cnt 2147483647 (id 9) is outside 0..1000; clamped in 1 row(s)",
        "Sys: sys_teams.xml span -1 (id 9) is outside 0..3600; clamped in 1 row(s)",
    };
    // Other messages of the loader are left out, so the comparison covers the text, number and
    // order of the clamp lines.
    std::vector<std::string> clampLines;
    for (const std::string& line : lines)
        if (line.find("is outside") != std::string::npos) clampLines.push_back(line);
    EXPECT_EQ(clampLines, expected);
}

}  // namespace

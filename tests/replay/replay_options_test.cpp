// The command line of recording and replaying: --record, --replay, --verify, --step, --battle,
// and the combinations refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Options.h"

namespace {

using host::ParsedOptions;

// Puts the program name in front as `argv[0]`, so the cases list only real arguments. The vector
// is a copy, which leaves the caller's list alone, and the array has no closing null pointer: the
// parser has to go by the count.
ParsedOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "blazewing");
    return host::parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(ReplayOptionsTest, ReadsTheReplayOptions) {
    // Covers both spellings of a value, `--step=0.0333333` and `--record r.rec`. "2003:hard" is
    // split into the level number and the hard flag.
    ParsedOptions recording =
        parse({"--headless", "--record", "r.rec", "--step=0.0333333", "--battle", "2003:hard"});
    ASSERT_EQ(recording.status, ParsedOptions::Status::Run) << recording.message;
    EXPECT_EQ(recording.options.recordFile, "r.rec");
    ASSERT_TRUE(recording.options.step.has_value());
    EXPECT_DOUBLE_EQ(*recording.options.step, 0.0333333);
    EXPECT_EQ(recording.options.battleLevel, 2003);
    EXPECT_TRUE(recording.options.battleHard);

    ParsedOptions replaying = parse({"--replay", "r.rec", "--verify", "--battle", "1001", "--writable", "R"});
    ASSERT_EQ(replaying.status, ParsedOptions::Status::Run) << replaying.message;
    EXPECT_EQ(replaying.options.replayFile, "r.rec");
    EXPECT_TRUE(replaying.options.verify);
    EXPECT_EQ(replaying.options.battleLevel, 1001);
    EXPECT_FALSE(replaying.options.battleHard);

    // With no arguments, 0 means that no battle was chosen, so `--battle 0` cannot be a level and
    // is refused below.
    ParsedOptions none = parse({});
    EXPECT_TRUE(none.options.recordFile.empty());
    EXPECT_TRUE(none.options.replayFile.empty());
    EXPECT_FALSE(none.options.step.has_value());
    EXPECT_EQ(none.options.battleLevel, 0);
}

TEST(ReplayOptionsTest, RefusesBadValuesAndCombinations) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // Where a case tests a value, the other needs are met: `--verify=1` comes with `--replay`, and
    // the bad steps with `--headless`. Recording together with replaying also lacks `--writable`,
    // yet the message must name the exclusion. A step of 1 is refused while 0.0333333 passes, so
    // steps have an upper limit too.
    const std::vector<Case> cases = {
        {{"--record"}, "--record needs a file"},
        {{"--replay="}, "--replay needs a file"},
        {{"--verify"}, "--verify needs --replay"},
        {{"--verify=1", "--replay", "r"}, "--verify takes no value"},
        {{"--replay", "r.rec"}, "--replay needs --writable"},
        {{"--record", "a", "--replay", "b"}, "exclude each other"},
        {{"--step", "0.02"}, "--step needs --headless"},
        {{"--headless", "--step", "0"}, "--step needs seconds above 0"},
        {{"--headless", "--step", "1"}, "--step needs seconds above 0"},
        {{"--headless", "--step", "fast"}, "--step needs seconds above 0"},
        {{"--battle"}, "--battle needs a level"},
        {{"--battle", "0"}, "--battle needs a level id"},
        {{"--battle", "1001:easy"}, "--battle needs a level id"},
        {{"--battle", "x:hard"}, "--battle needs a level id"},
    };
    for (const Case& c : cases) {
        ParsedOptions p = parse(c.args);
        EXPECT_EQ(p.status, ParsedOptions::Status::Error) << c.message;
        EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
    }
    // The help text must name each of these options along with the form of its value.
    const std::string usage = host::usage("blazewing");
    for (const char* option :
         {"--record FILE", "--replay FILE", "--verify", "--step SECONDS", "--battle LEVEL[:hard]"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace

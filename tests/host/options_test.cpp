/*
 * Feeds literal argument lists to the desktop command line parser and checks the status, options
 * and error message that come back. parse() puts a program name in front, so a test lists just the
 * arguments after it. Accepted lines are checked field by field once an ASSERT has confirmed the
 * status. Refused ones sit in one parameter table that pairs each with a text its message must
 * contain. The usage text and the README are held to the same option names.
 */
#include "host/Options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using host::ParsedOptions;

namespace {

// Takes the list by value so that the program name can go in as element 0, as in main's argv.
// Unlike argv, the array has no null pointer after its last element, so the parser has to go by
// the count.
ParsedOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "blazewing");
    return host::parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(HostOptions, DefaultsWithoutArguments) {
    ParsedOptions p = parse({});
    ASSERT_EQ(p.status, ParsedOptions::Status::Run);
    EXPECT_FALSE(p.options.headless);
    // 0 means that no count was given; the table of refusals below keeps "--frames 0" from
    // producing the same value.
    EXPECT_EQ(p.options.frames, 0);
    EXPECT_EQ(p.options.screenshotEvery, 60);
    EXPECT_TRUE(p.options.screenshotDir.empty());
    EXPECT_TRUE(p.options.writableDir.empty());
    EXPECT_TRUE(p.options.contentDir.empty());
    EXPECT_FALSE(p.options.engineDemo);
    EXPECT_FALSE(p.options.actorDemo);
}

// A value may follow as the next argument or after an equals sign. "c d" and "a b.wav" contain
// spaces to show that a value is kept whole.
TEST(HostOptions, ReadsEveryOptionInBothSpellings) {
    ParsedOptions p = parse({"--headless", "--frames", "120", "--screenshot-dir", "/tmp/shots",
                             "--screenshot-every=30", "--writable=/tmp/w", "--content", "c d",
                             "--engine-demo", "--actor-demo", "--audio-capture=a b.wav"});
    ASSERT_EQ(p.status, ParsedOptions::Status::Run) << p.message;
    EXPECT_EQ(p.options.audioCaptureFile, "a b.wav");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 120);
    EXPECT_EQ(p.options.screenshotDir, "/tmp/shots");
    EXPECT_EQ(p.options.screenshotEvery, 30);
    EXPECT_EQ(p.options.writableDir, "/tmp/w");
    EXPECT_EQ(p.options.contentDir, "c d");
    EXPECT_TRUE(p.options.engineDemo);
    EXPECT_TRUE(p.options.actorDemo);

    // 3000000000 is above 2147483647, so the count must not pass through a 32-bit int.
    ParsedOptions big = parse({"--frames=3000000000"});
    ASSERT_EQ(big.status, ParsedOptions::Status::Run);
    EXPECT_EQ(big.options.frames, 3000000000LL);
}

TEST(HostOptions, ClockIsAUnixTimeForHeadlessRuns) {
    ParsedOptions p = parse({"--headless", "--clock", "1767225600"});
    ASSERT_EQ(p.status, ParsedOptions::Status::Run) << p.message;
    EXPECT_EQ(p.options.clock, 1767225600);
    // Here the clock comes before --headless, so its need for --headless can be judged only after
    // all arguments are read. 0 is a valid time, which is why an absent clock is an empty optional
    // and not 0.
    EXPECT_EQ(parse({"--clock=0", "--headless"}).options.clock, 0);
    EXPECT_FALSE(parse({"--headless"}).options.clock.has_value());
}

// A given count wins over the caps, even a larger one: 400000 stays 400000 although autoplay's cap
// is 300000. A campaign also turns autoplay on, yet its row expects the campaign's own cap.
TEST(HostOptions, HeadlessRunsWithoutAFrameCountStopByThemselves) {
    struct Case {
        std::vector<const char*> args;
        int64_t limit;
    };
    const std::vector<Case> cases = {
        {{"--headless"}, host::kHeadlessFrameCap},
        {{"--headless", "--autoplay"}, host::kAutoplayFrameCap},
        {{"--headless", "--frames", "50"}, 50},
        {{"--headless", "--autoplay", "--frames", "400000"}, 400000},
        {{"--headless", "--campaign"}, host::kCampaignFrameCap},
        {{"--headless", "--campaign", "--frames", "50"}, 50},
    };
    for (const Case& c : cases) {
        ParsedOptions p = parse(c.args);
        ASSERT_EQ(p.status, ParsedOptions::Status::Run) << p.message;
        EXPECT_EQ(host::headlessFrameLimit(p.options), c.limit) << c.args.size();
    }
    // At 60 frames a second these are 10 minutes and 83 minutes 20 seconds of play.
    EXPECT_EQ(host::kHeadlessFrameCap, 36000);
    EXPECT_EQ(host::kAutoplayFrameCap, 300000);
}

TEST(HostOptions, UsageAndReadmeListEveryOption) {
    const std::string text = host::usage("blazewing");
    std::ifstream in(std::string(BW_SOURCE_DIR) + "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    // An unreadable README gives an empty string; stopping here avoids a misleading failure for
    // every option.
    ASSERT_FALSE(readme.empty());
    for (const char* option :
         {"--headless", "--frames", "--screenshot-dir", "--screenshot-every", "--writable",
          "--content", "--engine-demo", "--actor-demo", "--seed", "--autoplay", "--log", "--debug-cfg",
          "--account-server", "--clock", "--audio-capture", "--help", "--check-content", "--campaign"}) {
        // The newline and two spaces tie the match to the start of an option's line, so a mention
        // inside another option's description does not count.
        EXPECT_NE(text.find(std::string("\n  ") + option), std::string::npos)
            << option << " has no line of its own";
        EXPECT_NE(readme.find(std::string("| `") + option), std::string::npos)
            << option << " is not in the README";
    }
}

TEST(HostOptions, ACampaignIsAnAutoplayOfItsOwn) {
    ParsedOptions p = parse({"--headless", "--campaign", "--seed", "1"});
    ASSERT_EQ(p.status, ParsedOptions::Status::Run) << p.message;
    EXPECT_TRUE(p.options.campaign);
    EXPECT_TRUE(p.options.autoplay);
    EXPECT_FALSE(parse({"--headless", "--autoplay"}).options.campaign);
}

TEST(HostOptions, HelpStopsParsing) {
    EXPECT_EQ(parse({"--help"}).status, ParsedOptions::Status::Help);
    // "--bogus" would be an error if it were reached, so Help here shows that parsing ends at
    // "-h".
    EXPECT_EQ(parse({"--frames", "5", "-h", "--bogus"}).status, ParsedOptions::Status::Help);
    EXPECT_NE(host::usage("blazewing").find("--screenshot-every"), std::string::npos);
}

struct BadCase {
    std::vector<const char*> args;
    const char* mentions;  // the message names what was wrong
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    for (const char* a : c.args) *os << '[' << a << ']';
}

class HostOptionsRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(HostOptionsRefused, WithAMessage) {
    ParsedOptions p = parse(GetParam().args);
    EXPECT_EQ(p.status, ParsedOptions::Status::Error);
    EXPECT_NE(p.message.find(GetParam().mentions), std::string::npos) << p.message;
}

// A quoted text asks the message to repeat the refused value; the others ask for an option's name
// or a hint. 99999999999999999999 does not fit 64 bits, while 253402300800 does and is refused for
// its range. A lone --clock must be answered with the option it needs, --headless.
INSTANTIATE_TEST_SUITE_P(
    Table, HostOptionsRefused,
    ::testing::Values(BadCase{{"--frames", "0"}, "--frames"}, BadCase{{"--frames", "-5"}, "'-5'"},
                      BadCase{{"--frames", "ten"}, "'ten'"}, BadCase{{"--frames", "12x"}, "'12x'"},
                      BadCase{{"--frames", ""}, "--frames"}, BadCase{{"--frames"}, "--frames"},
                      BadCase{{"--frames", "99999999999999999999"}, "--frames"},
                      BadCase{{"--screenshot-every", "0"}, "--screenshot-every"},
                      BadCase{{"--screenshot-every=1.5"}, "'1.5'"},
                      BadCase{{"--screenshot-dir"}, "--screenshot-dir"},
                      BadCase{{"--writable="}, "--writable"}, BadCase{{"--content"}, "--content"},
                      BadCase{{"--audio-capture"}, "--audio-capture"}, BadCase{{"--audio-capture="}, "--audio-capture"},
                      BadCase{{"--headless=yes"}, "--headless"},
                      BadCase{{"--fullscreen"}, "'--fullscreen'"}, BadCase{{"frames"}, "'frames'"},
                      BadCase{{"--headless", "-x"}, "'-x'"},
                      BadCase{{"--clock", "1767225600"}, "--headless"},
                      BadCase{{"--headless", "--clock"}, "--clock"},
                      BadCase{{"--headless", "--clock", "-1"}, "'-1'"},
                      BadCase{{"--headless", "--clock", "2026-01-01"}, "'2026-01-01'"},
                      BadCase{{"--headless", "--clock=253402300800"}, "'253402300800'"},
                      BadCase{{"--headless", "--clock", "1.5"}, "'1.5'"},
                      BadCase{{"--account-server", "http://127.0.0.1:9/"}, "trailing \"/\""},
                      BadCase{{"--campaign=1"}, "--campaign"},
                      BadCase{{"--campaign", "--battle", "1001"}, "--battle"}));

}  // namespace

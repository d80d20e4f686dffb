#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "host/Options.h"

using host::ParsedOptions;

namespace {

ParsedOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "blazewing");
    return host::parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(HostOptions, DefaultsWithoutArguments) {
    ParsedOptions p = parse({});
    ASSERT_EQ(p.status, ParsedOptions::Status::Run);
    EXPECT_FALSE(p.options.headless);
    EXPECT_EQ(p.options.frames, 0);
    EXPECT_EQ(p.options.screenshotEvery, 60);
    EXPECT_TRUE(p.options.screenshotDir.empty());
    EXPECT_TRUE(p.options.writableDir.empty());
    EXPECT_TRUE(p.options.contentDir.empty());
    EXPECT_FALSE(p.options.engineDemo);
    EXPECT_FALSE(p.options.actorDemo);
}

TEST(HostOptions, ReadsEveryOptionInBothSpellings) {
    ParsedOptions p = parse({"--headless", "--frames", "120", "--screenshot-dir", "/tmp/shots",
                             "--screenshot-every=30", "--writable=/tmp/w", "--content", "c d",
                             "--engine-demo", "--actor-demo"});
    ASSERT_EQ(p.status, ParsedOptions::Status::Run) << p.message;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 120);
    EXPECT_EQ(p.options.screenshotDir, "/tmp/shots");
    EXPECT_EQ(p.options.screenshotEvery, 30);
    EXPECT_EQ(p.options.writableDir, "/tmp/w");
    EXPECT_EQ(p.options.contentDir, "c d");
    EXPECT_TRUE(p.options.engineDemo);
    EXPECT_TRUE(p.options.actorDemo);

    ParsedOptions big = parse({"--frames=3000000000"});
    ASSERT_EQ(big.status, ParsedOptions::Status::Run);
    EXPECT_EQ(big.options.frames, 3000000000LL);
}

TEST(HostOptions, HelpStopsParsing) {
    EXPECT_EQ(parse({"--help"}).status, ParsedOptions::Status::Help);
    EXPECT_EQ(parse({"--frames", "5", "-h", "--bogus"}).status, ParsedOptions::Status::Help);
    EXPECT_NE(host::usage("blazewing").find("--screenshot-every"), std::string::npos);
}

struct BadCase {
    std::vector<const char*> args;
    const char* mentions;  // the message names what was wrong
};

void PrintTo(const BadCase& c, std::ostream* os) {
    for (const char* a : c.args) *os << '[' << a << ']';
}

class HostOptionsRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(HostOptionsRefused, WithAMessage) {
    ParsedOptions p = parse(GetParam().args);
    EXPECT_EQ(p.status, ParsedOptions::Status::Error);
    EXPECT_NE(p.message.find(GetParam().mentions), std::string::npos) << p.message;
}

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
                      BadCase{{"--headless=yes"}, "--headless"}, BadCase{{"--fullscreen"}, "'--fullscreen'"},
                      BadCase{{"frames"}, "'frames'"}, BadCase{{"--headless", "-x"}, "'-x'"}));

}  // namespace

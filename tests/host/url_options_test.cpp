// The page's address as the desktop program's options: the four parameters the page knows,
// their spellings and escapes, and the refusals the desktop parser makes for them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/UrlOptions.h"

using host::ParsedOptions;

namespace {

// The address names no headless option; the clock parameter turns it on.
TEST(UrlOptions, AutoplayWithSeedClockAndFramesReadsAsTheHeadlessRun) {
    ParsedOptions p = host::parseUrlOptions("?autoplay=1&seed=5&clock=1767225600&frames=720");
    ASSERT_EQ(p.status, ParsedOptions::Status::Run) << p.message;
    EXPECT_TRUE(p.options.autoplay);
    // An ASSERT, because reading an empty optional on the next line would be undefined.
    ASSERT_TRUE(p.options.seed.has_value());
    EXPECT_EQ(*p.options.seed, 5u);
    ASSERT_TRUE(p.options.clock.has_value());
    EXPECT_EQ(*p.options.clock, 1767225600);
    EXPECT_EQ(p.options.frames, 720);
    // A clock steps frames at a fixed 1/60 s, as headless on the desktop.
    EXPECT_TRUE(p.options.headless);
}

// A lone question mark and the empty pieces between ampersands count as no parameter, not as a
// nameless one. With no clock given, headless stays off.
TEST(UrlOptions, EmptyAddressPlaysInRealTime) {
    for (const char* query : {"", "?", "?&&"}) {
        SCOPED_TRACE(query);
        ParsedOptions p = host::parseUrlOptions(query);
        ASSERT_EQ(p.status, ParsedOptions::Status::Run) << p.message;
        EXPECT_FALSE(p.options.autoplay);
        EXPECT_FALSE(p.options.headless);
        EXPECT_FALSE(p.options.seed.has_value());
        EXPECT_FALSE(p.options.clock.has_value());
        EXPECT_EQ(p.options.frames, 0);
    }
}

// A bare name or an empty value switches autoplay on, and "0" and "no" switch it off without an
// error. An empty seed, in contrast, is refused below.
TEST(UrlOptions, AutoplaySpellings) {
    struct Case {
        const char* query;
        bool autoplay;
    };
    for (const Case& c :
         {Case{"?autoplay", true}, Case{"?autoplay=", true}, Case{"?autoplay=true", true},
          Case{"?autoplay=yes", true}, Case{"?autoplay=1", true}, Case{"?autoplay=0", false},
          Case{"?autoplay=no", false}}) {
        SCOPED_TRACE(c.query);
        ParsedOptions p = host::parseUrlOptions(c.query);
        ASSERT_EQ(p.status, ParsedOptions::Status::Run) << p.message;
        EXPECT_EQ(p.options.autoplay, c.autoplay);
    }
}

// %34 and %32 are the characters 4 and 2, giving 42; "1%30" gives 10. The query also works without
// its leading question mark.
TEST(UrlOptions, EscapedValuesAreDecoded) {
    ParsedOptions p = host::parseUrlOptions("seed=%34%32&frames=1%30");
    ASSERT_EQ(p.status, ParsedOptions::Status::Run) << p.message;
    EXPECT_EQ(*p.options.seed, 42u);
    EXPECT_EQ(p.options.frames, 10);
}

// 4294967296 is 2 to the power 32, one more than a 32-bit unsigned seed can hold. "%zz" is not a
// hexadecimal escape.
TEST(UrlOptions, BadValuesAreRefusedAsOnTheCommandLine) {
    for (const char* query : {"?seed=abc", "?seed=", "?frames=0", "?frames=-3", "?clock=yesterday",
                              "?seed=4294967296", "?frames=%zz"}) {
        SCOPED_TRACE(query);
        ParsedOptions p = host::parseUrlOptions(query);
        EXPECT_EQ(p.status, ParsedOptions::Status::Error);
        EXPECT_FALSE(p.message.empty());
    }
}

// "headless" is refused as a parameter even though a clock sets that option.
TEST(UrlOptions, ParametersThePageDoesNotKnowAreRefusedByName) {
    // The desktop's folders and log file have no meaning in the page.
    for (const char* name : {"writable", "content", "log", "headless", "screenshot-dir", "zoom"}) {
        SCOPED_TRACE(name);
        // The valid autoplay in front leaves the second parameter as the sole cause of the error.
        ParsedOptions p = host::parseUrlOptions(std::string("?autoplay=1&") + name + "=x");
        EXPECT_EQ(p.status, ParsedOptions::Status::Error);
        EXPECT_NE(p.message.find(name), std::string::npos) << p.message;
    }
}

// The result has the shape of argv: the program name first, then each parameter as an option. A
// value becomes an argument of its own, but "autoplay=1" shrinks to the bare flag.
TEST(UrlOptions, ArgumentsKeepTheAddressOrder) {
    const std::vector<std::string> args = host::argumentsFromQuery("?frames=60&autoplay=1&seed=7");
    const std::vector<std::string> expected{"blazewing",  "--frames", "60",
                                            "--autoplay", "--seed",   "7"};
    EXPECT_EQ(args, expected);
}

}  // namespace

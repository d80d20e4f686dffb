// Saturating arithmetic on table values: what plain int arithmetic gives wherever that fits,
// the nearest end of the int range where it would overflow, and 0 for NaN.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "common/Saturate.h"

namespace {

TEST(SaturateTest, StatAtLevelIsPlainArithmeticUntilItWouldOverflow) {
    struct Case {
        int base, step, level, expected;
    };
    const Case cases[] = {
        {1100, 110, 1, 1100},           {1100, 110, 40, 1100 + 110 * 39},
        {9000, 1200, 28, 9000 + 1200 * 27}, {100, -3, 5, 88},
        {1000000000, 1000000000, 9999, INT_MAX}, {2147483600, 2147483647, 2, INT_MAX},
        {0, -1000000000, 9999, INT_MIN}, {INT_MAX, 1, 0, INT_MAX - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statAtLevel(c.base, c.step, c.level), c.expected) << c.base << " " << c.step << " " << c.level;
}

TEST(SaturateTest, RealsTruncateLikeACastInsideTheRangeAndSaturateOutside) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {{12.9, 12},        {-12.9, -12}, {2147483646.5, 2147483646}, {3e9, INT_MAX},
                          {-3e9, INT_MIN},   {inf, INT_MAX}, {-inf, INT_MIN},
                          {std::nan(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(saturateInt(c.value), c.expected) << c.value;
    // The float casts the battle arithmetic does give the same result through it.
    for (float f : {0.0f, 1.5f, 123456.7f, -98765.4f, 16777216.0f})
        EXPECT_EQ(saturateInt(f), static_cast<int>(f)) << f;
    EXPECT_EQ(saturatingSum(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(saturatingSum(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(saturatingSum(40, 2), 42);
    EXPECT_EQ(saturatingProduct(1 << 20, 1 << 20), INT_MAX);
    EXPECT_EQ(saturatingProduct(-(1 << 20), 1 << 20), INT_MIN);
    EXPECT_EQ(saturatingProduct(9999, 2), 19998);
}

}  // namespace

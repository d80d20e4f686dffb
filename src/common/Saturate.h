#pragma once
// Arithmetic on table and profile values that cannot overflow: sums and products are formed in
// 64 bits (in-range table values keep them far from its ends) and saturated where the result is
// stored in an int. For values whose result fits an int, each gives exactly what plain int
// arithmetic (or the float-to-int cast) gives.

#include <climits>
#include <cmath>
#include <cstdint>

// The nearest int to a 64-bit integer.
constexpr int saturateInt(int64_t value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// A real truncated toward zero, as static_cast<int> does, into the int range; NaN reads as 0.
inline int saturateInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}
inline int saturateInt(float value) { return saturateInt(static_cast<double>(value)); }

// a + b and a × b, saturated.
constexpr int saturatingSum(int a, int b) { return saturateInt(int64_t(a) + int64_t(b)); }
constexpr int saturatingProduct(int a, int b) { return saturateInt(int64_t(a) * int64_t(b)); }

// A table row's value at a level: base + step × (level − 1).
constexpr int statAtLevel(int base, int step, int level) {
    return saturateInt(int64_t(base) + int64_t(step) * (int64_t(level) - 1));
}

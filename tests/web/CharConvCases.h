#pragma once
// The numbers and texts the floating-point conversions are checked on, in the desktop tests
// (the fallback against the C++ library) and in the browser build (the fallback's output
// against the desktop program's): integers, fractions, exponents, the largest and smallest
// values, and texts that are partly or not at all numbers.

#include <cfloat>
#include <cmath>
#include <limits>

namespace charconv_cases {

inline const double kNumbers[] = {
    0.0, -0.0, 1.0, -1.0, 2.0, 10.0, 100.0, 1000.0, 123456.0, 1234567.0, -98765432.0,
    9007199254740992.0, 9007199254740993.0, 18446744073709551616.0, 1e15, 1e16, 1e21, 1e22, 1e23,
    0.5, 0.25, 0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0, -0.75, 3.14159265358979, 2.718281828459045,
    0.001, 0.0001, 0.00001, 1.5e-5, 123.456, 1334.0, 750.5, 0.016666666666666666, 59.94,
    1e100, 1.7976931348623157e308, -1.7976931348623157e308, 2.2250738585072014e-308,
    4.9406564584124654e-324, 1e-300, 1.2345678901234567e-200, 123456789012345680000.0,
    5e-324, 1e308, 0.1f, 3.4028234663852886e38, 1.1754943508222875e-38,
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
};

inline const char* const kTexts[] = {
    "0", "-0", "1", "-1", "42", "007", "3.5", "-2.25", ".5", "5.", "-.5", "1e3", "1E3", "1e+3",
    "1e-3", "2.5e10", "-7.25E-7", "1e", "1e+", "1e-x", "12abc", "1.5.5", "0x10", "1,5",
    "123456789012345678901234567890", "0.1000000000000000055511151231257827",
    "1.7976931348623157e308", "1.7976931348623159e308", "1e400", "-1e400", "1e-400",
    "4.9406564584124654e-324", "2.4703282292062328e-324", "2.2250738585072011e-308",
    "inf", "-inf", "Infinity", "INF", "nan", "NaN", "nan(123)", "infinit",
    "", "-", ".", "e5", " 1", "+1", "abc",
};

}  // namespace charconv_cases

#pragma once
// Floating-point text conversions for values, property lists and save files: the shortest
// text that reads back as the same double, and the reading of such text.
//
// Where the C++ library has the floating-point std::to_chars / std::from_chars they are used.
// The browser build's library lacks them; there a fallback on snprintf and strtod gives the
// same texts and the same values. The fallback is compiled into every build so that the
// desktop tests can hold it to the library's results.

#include <charconv>

namespace engine {

// As std::to_chars(first, last, value): the shortest text that reads back exactly, in plain
// or exponent form, whichever is shorter (plain on a tie); "inf", "-inf", "nan", "-nan".
std::to_chars_result toCharsShortest(char* first, char* last, double value);
// As std::from_chars(first, last, value) in the general format: an optional '-', digits with
// an optional point and exponent, or inf / infinity / nan; no leading blanks or '+'. A value
// beyond the range of double leaves `value` untouched and reports result_out_of_range.
std::from_chars_result fromCharsGeneral(const char* first, const char* last, double& value);

// True when the two functions above are the C++ library's own.
bool hasLibraryFloatCharConv();

namespace charconv_fallback {

std::to_chars_result toCharsShortest(char* first, char* last, double value);
std::from_chars_result fromCharsGeneral(const char* first, const char* last, double& value);

}  // namespace charconv_fallback

}  // namespace engine

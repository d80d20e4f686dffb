#include "engine/base/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// libstdc++ announces its floating-point conversions with this macro; libc++ 13 (the
// browser build's) has only the integer ones and does not define it.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define BW_LIBRARY_FLOAT_CHARCONV 1
#else
#define BW_LIBRARY_FLOAT_CHARCONV 0
#endif

namespace engine {

namespace charconv_fallback {

namespace {

std::to_chars_result copyOut(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Case-insensitive match of `word` at `p`.
bool startsWithWord(const char* p, const char* last, const char* word) {
    std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (lower(p[i]) != word[i]) return false;
    }
    return true;
}

// The end of the text from_chars would read as a number at `p` (after the sign), or `p` when
// nothing there is a number.
const char* scanNumber(const char* p, const char* last) {
    if (startsWithWord(p, last, "infinity")) return p + 8;
    if (startsWithWord(p, last, "inf")) return p + 3;
    if (startsWithWord(p, last, "nan")) {
        const char* q = p + 3;
        // "nan(chars)": letters, digits and underscores inside the brackets.
        if (q < last && *q == '(') {
            const char* r = q + 1;
            while (r < last && (isDigit(*r) || (lower(*r) >= 'a' && lower(*r) <= 'z') || *r == '_'))
                ++r;
            if (r < last && *r == ')') return r + 1;
        }
        return q;
    }
    const char* q = p;
    bool digits = false;
    while (q < last && isDigit(*q)) {
        ++q;
        digits = true;
    }
    if (q < last && *q == '.') {
        ++q;
        while (q < last && isDigit(*q)) {
            ++q;
            digits = true;
        }
    }
    if (!digits) return p;
    // The exponent counts only with at least one digit.
    if (q < last && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e < last && (*e == '+' || *e == '-')) ++e;
        if (e < last && isDigit(*e)) {
            while (e < last && isDigit(*e)) ++e;
            q = e;
        }
    }
    return q;
}

}  // namespace

std::to_chars_result toCharsShortest(char* first, char* last, double value) {
    if (std::isnan(value)) return copyOut(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return copyOut(first, last, value < 0 ? "-inf" : "inf");
    const bool negative = std::signbit(value);
    const std::string sign = negative ? "-" : "";
    if (value == 0) return copyOut(first, last, sign + "0");

    // The fewest significant digits that read back as the same value; correctly rounded by
    // printf, read back by strtod.
    char buf[40];
    int precision = 1;
    for (; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
        if (std::strtod(buf, nullptr) == std::fabs(value)) break;
    }
    // buf is "d.ddde+XX" (or "de+XX" with one digit).
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (isDigit(*p)) digits += *p;
    }
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int count = int(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    char expText[16];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += expText;

    std::string plain;
    if (exponent >= 0) {
        if (count <= exponent + 1) {
            // A whole number: the library writes its exact digits (as many as the shortest
            // digits padded with zeros would be).
            char whole[320];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
            plain = whole;
        } else {
            plain = digits.substr(0, std::size_t(exponent + 1)) + "." +
                    digits.substr(std::size_t(exponent + 1));
        }
    } else {
        plain = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    return copyOut(first, last, sign + (plain.size() <= scientific.size() ? plain : scientific));
}

std::from_chars_result fromCharsGeneral(const char* first, const char* last, double& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    const char* end = scanNumber(p, last);
    if (end == p) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const double parsed = std::strtod(text.c_str(), &stop);
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed)))
        return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace charconv_fallback

bool hasLibraryFloatCharConv() {
    return BW_LIBRARY_FLOAT_CHARCONV != 0;
}

std::to_chars_result toCharsShortest(char* first, char* last, double value) {
#if BW_LIBRARY_FLOAT_CHARCONV
    return std::to_chars(first, last, value);
#else
    return charconv_fallback::toCharsShortest(first, last, value);
#endif
}

std::from_chars_result fromCharsGeneral(const char* first, const char* last, double& value) {
#if BW_LIBRARY_FLOAT_CHARCONV
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    return charconv_fallback::fromCharsGeneral(first, last, value);
#endif
}

}  // namespace engine

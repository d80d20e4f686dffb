// Prints the floating-point conversions of the shared table of cases, one line each: the
// shortest text of each number, and for each text what is read (end offset, outcome, value
// bits). The desktop build prints the C++ library's results, the browser build its
// fallback's; the browser tests compare the two outputs line by line.

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/CharConv.h"
#include "web/CharConvCases.h"

namespace {

// std::bit_cast is missing from the browser build's library.
uint64_t bitsOf(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

const char* outcome(std::errc ec) {
    if (ec == std::errc()) return "ok";
    if (ec == std::errc::invalid_argument) return "invalid";
    if (ec == std::errc::result_out_of_range) return "out-of-range";
    return "other";
}

}  // namespace

int main() {
    std::printf("library %s\n", engine::hasLibraryFloatCharConv() ? "yes" : "no");
    for (double value : charconv_cases::kNumbers) {
        char buf[64];
        auto r = engine::toCharsShortest(buf, buf + sizeof buf, value);
        double back = 0;
        auto b = engine::fromCharsGeneral(buf, r.ptr, back);
        std::printf("write %016" PRIx64 " %.*s %s %s\n", bitsOf(value), int(r.ptr - buf), buf,
                    outcome(b.ec), bitsOf(back) == bitsOf(value) ? "same" : "differs");
    }
    for (const char* text : charconv_cases::kTexts) {
        const char* end = text + std::strlen(text);
        double value = -12.5;
        auto r = engine::fromCharsGeneral(text, end, value);
        // A not-a-number's payload bits are the library's business; its sign is not.
        uint64_t bits = std::isnan(value) ? (std::signbit(value) ? 1 : 0) : bitsOf(value);
        std::printf("read \"%s\" %d %s %016" PRIx64 "\n", text, int(r.ptr - text), outcome(r.ec),
                    bits);
    }
    return 0;
}

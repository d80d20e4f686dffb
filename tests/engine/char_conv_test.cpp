// The floating-point text conversions: the fallback (the browser build's) gives the texts and
// values of the C++ library's own std::to_chars and std::from_chars.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/base/CharConv.h"
#include "web/CharConvCases.h"

namespace {

// to_chars writes no terminating zero, so the text is cut at the returned pointer. 64 bytes are
// plenty, as the shortest form of a double takes at most 24 characters.
std::string fallbackText(double value) {
    char buf[64];
    auto r = engine::charconv_fallback::toCharsShortest(buf, buf + sizeof buf, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

std::string libraryText(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(CharConv, DesktopBuildUsesTheLibrary) {
    // Since the engine uses the library here, the other tests have to name charconv_fallback
    // directly to reach the fallback at all.
    EXPECT_TRUE(engine::hasLibraryFloatCharConv());
}

TEST(CharConv, FallbackWritesTheLibrarysShortestText) {
    for (double value : charconv_cases::kNumbers) {
        SCOPED_TRACE(libraryText(value));
        EXPECT_EQ(fallbackText(value), libraryText(value));
    }
}

TEST(CharConv, FallbackTextReadsBackAsTheSameValue) {
    for (double value : charconv_cases::kNumbers) {
        std::string text = fallbackText(value);
        SCOPED_TRACE(text);
        double back = 0;
        auto r = engine::charconv_fallback::fromCharsGeneral(text.data(), text.data() + text.size(),
                                                             back);
        ASSERT_EQ(r.ec, std::errc());
        // The whole text must be used up, or a reader that stopped early could still return a
        // close value.
        EXPECT_EQ(r.ptr, text.data() + text.size());
        // The bits are compared because == treats 0.0 and -0.0 as equal and finds a NaN unequal to
        // itself.
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(value));
    }
}

TEST(CharConv, FallbackReadsTextsAsTheLibraryDoes) {
    for (const char* text : charconv_cases::kTexts) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        const char* end = text + std::strlen(text);
        // Both start from the same unlikely value, so a fallback that writes its result on failure
        // differs from the library below.
        double ours = -12.5, theirs = -12.5;  // untouched on failure
        auto a = engine::charconv_fallback::fromCharsGeneral(text, end, ours);
        auto b = std::from_chars(text, end, theirs, std::chars_format::general);
        EXPECT_EQ(a.ec, b.ec);
        // How far each reader got is compared as an offset: for a text like "1.5x" both should
        // stop after 3 characters.
        EXPECT_EQ(a.ptr - text, b.ptr - text);
        // For a NaN only the sign has to agree; the rest of its bits may differ.
        if (std::isnan(theirs)) {
            EXPECT_TRUE(std::isnan(ours));
            EXPECT_EQ(std::signbit(ours), std::signbit(theirs));
        } else {
            EXPECT_EQ(std::bit_cast<uint64_t>(ours), std::bit_cast<uint64_t>(theirs))
                << ours << " vs " << theirs;
        }
    }
}

TEST(CharConv, NotANumberKeepsItsSign) {
    EXPECT_EQ(fallbackText(std::nan("")), libraryText(std::nan("")));
    EXPECT_EQ(fallbackText(-std::nan("")), libraryText(-std::nan("")));
}

TEST(CharConv, ShortBufferIsReportedAndNotOverrun) {
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // The text "123456" needs six characters but is offered four. The buffer really has eight, so
    // a write past the given end lands on an 'x' that the last check looks at.
    auto r = engine::charconv_fallback::toCharsShortest(buf, buf + 4, 123456.0);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + 4);
    EXPECT_EQ(buf[4], 'x');
}

}  // namespace

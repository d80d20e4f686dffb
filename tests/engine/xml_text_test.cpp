// Texts made safe for any XML 1.0 reader: malformed UTF-8 becomes U+FFFD, control characters
// other than tab and line feed go, valid text passes unchanged.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/XmlText.h"

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

struct Case {
    const char* what;
    std::string in;
    std::string out;
};

TEST(XmlTextTest, MendsEachKindOfBadInput) {
    // A cut-off sequence that could still have become a character yields one U+FFFD (E6 97 before
    // z), while bytes that can begin none are replaced one by one (ED A0 80 gives three). The row
    // with a NUL passes its length, 8, because the literal would otherwise end at the NUL; its
    // last c stands apart so that it is not read as part of the \x7F escape.
    const Case cases[] = {
        {"plain ASCII", "U1234 pilot", "U1234 pilot"},
        {"tab and line feed stay", "a\tb\nc", "a\tb\nc"},
        {"two-, three- and four-byte forms", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x9A\x80", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x9A\x80"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"U+FFFD itself", kFffd, kFffd},
        {"NUL, C0 controls, CR and DEL dropped", std::string("a\0b\x01\x1F\r\x7F" "c", 8), "abc"},
        {"C1 controls dropped", "x\xC2\x80\xC2\x9Fy", "xy"},
        {"U+00A0 kept", "\xC2\xA0", "\xC2\xA0"},
        {"stray continuation byte", "a\x80z", "a" + kFffd + "z"},
        {"lone 0xFF and 0xFE", "\xFF\xFE", kFffd + kFffd},
        {"overlong slash", "\xC0\xAF", kFffd + kFffd},
        {"overlong three-byte", "\xE0\x80\x80", kFffd + kFffd + kFffd},
        {"surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"lead byte 0xF5", "\xF5\x80", kFffd + kFffd},
        {"truncated three-byte form before ASCII", "\xE6\x97z", kFffd + "z"},
        {"truncated four-byte form at the end", "ok\xF0\x9F\x9A", "ok" + kFffd},
        {"non-characters U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", kFffd + kFffd},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::toXmlText(c.in), c.out) << c.what;
        // Text counts as valid exactly when mending leaves it unchanged.
        EXPECT_EQ(engine::isXmlText(c.in), c.in == c.out) << c.what;
        EXPECT_TRUE(engine::isXmlText(c.out)) << c.what;
    }
}

TEST(XmlTextTest, EveryByteStringComesOutValid) {
    // All two-byte strings: whatever goes in, what comes out is accepted and stable.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // The list form keeps zero bytes. Both orders of a pair occur: C3 A9 is one character,
            // A9 C3 a stray byte and a cut-off one.
            const std::string in{char(a), char(b)};
            const std::string out = engine::toXmlText(in);
            // Stops at the first bad pair instead of reporting up to 65536.
            ASSERT_TRUE(engine::isXmlText(out)) << a << " " << b;
            ASSERT_EQ(engine::toXmlText(out), out) << a << " " << b;
        }
    }
}

}  // namespace
